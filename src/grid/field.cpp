#include "grid/field.hpp"

#include "grid/utils.hpp"
#include "host/scene.hpp"

#include <algorithm>
#include <numeric>
#include <utility>

namespace Zarvo {

Field::Field(const LevelProfile& profile)
    : width(profile.width), height(profile.height), colorCount(profile.colorCount) {
    for (const SlotSettings& s : profile.slots) {
        if (index_.contains(s.position)) continue;  // the first record for a cell defines it
        index_.emplace(s.position, slots.size());
        slots.push_back(s.GetClone());
    }
    wall_horizontal = profile.wall_horizontal;
    wall_vertical = profile.wall_vertical;
    FirstChipGeneration();
}

SlotSettings* Field::GetSlot(Utils::int2 pos) {
    auto it = index_.find(pos);
    return it == index_.end() ? nullptr : &slots[it->second];
}

const SlotSettings* Field::GetSlot(Utils::int2 pos) const {
    auto it = index_.find(pos);
    return it == index_.end() ? nullptr : &slots[it->second];
}

std::int32_t Field::NewRandomChip(Utils::int2 coord) const {
    std::vector<std::int32_t> candidates(static_cast<std::size_t>(std::max(colorCount, 0)));
    std::iota(candidates.begin(), candidates.end(), 1);
    for (Utils::Side side : Utils::Utils::straightSides) {
        if (const SlotSettings* near = GetSlot(coord + side))
            std::erase(candidates, near->color_id);
    }
    if (!candidates.empty()) return Utils::Utils::GetRandom(candidates);
    return host::RandomSource::Range(0, colorCount);
}

void Field::FirstChipGeneration() {
    // Later cells see the colours given to earlier ones, so no two game-chosen neighbours
    // end up alike.
    for (SlotSettings& s : slots) {
        if (s.color_id == 0) s.color_id = NewRandomChip(s.position);
    }
    for (SlotSettings& s : slots) {
        if (s.color_id > 0) s.color_id -= 1;
    }
    // Sattolo's shuffle: j is drawn below i, never i itself, so the result is one cycle
    // through all colours and no colour keeps its index.
    std::array<std::int32_t, kColorTableSize> a{};
    std::iota(a.begin(), a.end(), 0);
    for (std::int32_t i = kColorTableSize - 1; i >= 1; --i) {
        const std::int32_t j = host::RandomSource::Range(0, i);
        std::swap(a[static_cast<std::size_t>(i)], a[static_cast<std::size_t>(j)]);
    }
    colorMask = a;
    for (SlotSettings& s : slots) {
        if (s.color_id >= 0 && s.color_id < kColorTableSize)
            s.color_id = a[static_cast<std::size_t>(s.color_id)];
    }
}

}  // namespace Zarvo
