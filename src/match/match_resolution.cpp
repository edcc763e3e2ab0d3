#include "board/field_assistant.hpp"
#include "board/slot.hpp"
#include "chips/chip.hpp"
#include "chips/jam.hpp"
#include "chips/jelly.hpp"
#include "grid/level_profile.hpp"
#include "grid/portable_sort.hpp"
#include "grid/utils.hpp"
#include "host/node.hpp"
#include "session/session_assistant.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

namespace Zarvo {

namespace {

using Solution = SessionAssistant::Solution;
using Combinations = SessionAssistant::Combinations;

// Which cells of the board are still free to be matched in this pass.
class OccupancyMask {
  public:
    OccupancyMask(std::int32_t width, std::int32_t height)
        : width_(std::max(width, 0)),
          height_(std::max(height, 0)),
          flags_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), false) {
        for (const Slot* s : Slot::all) {
            if (s->chip() && Inside(s->coord)) flags_[Index(s->coord)] = true;
        }
    }

    // Every chip of `s` lies on a free cell; a chip off the board never does.
    bool Free(const Solution& s) const {
        return std::all_of(s.chips.begin(), s.chips.end(), [this](const Chip* c) {
            const Slot* cell = c->slot.get();
            return cell && Inside(cell->coord) && flags_[Index(cell->coord)];
        });
    }

    void Take(const Solution& s) {
        for (const Chip* c : s.chips)
            flags_[Index(c->slot->coord)] = false;
    }

  private:
    bool Inside(Utils::int2 c) const {
        return c.x >= 0 && c.y >= 0 && c.x < width_ && c.y < height_;
    }
    std::size_t Index(Utils::int2 c) const {
        return static_cast<std::size_t>(c.y) * static_cast<std::size_t>(width_) +
               static_cast<std::size_t>(c.x);
    }

    std::int32_t width_;
    std::int32_t height_;
    std::vector<bool> flags_;
};

bool Fits(const Combinations& row, const Solution& s) {
    if (row.square) return s.q;
    return (!row.horizontal || s.h) && (!row.vertical || s.v) && s.count >= row.minCount;
}

// The points weight of each chip of a match of `count`: 2^(count - 3) / count, in single
// precision as the score table is defined.
float ChipWeight(std::int32_t count) {
    return std::pow(2.0f, static_cast<float>(count - 3)) / static_cast<float>(count);
}

}  // namespace

void SessionAssistant::MatchSolutions(std::vector<Solution>& found) {
    if (!isPlaying) return;
    const LevelProfile* level = LevelProfile::main.get();
    if (!level) return;
    // Unstable on purpose: equal potentials have no defined order.
    Utils::PortableSort(found.begin(), found.end(), [](const Solution& a, const Solution& b) {
        return a.potential > b.potential;
    });

    OccupancyMask mask(level->width, level->height);
    std::vector<const Solution*> taken;
    for (const Solution& s : found) {
        if (!mask.Free(s)) continue;
        mask.Take(s);
        taken.push_back(&s);
    }

    for (const Solution* taken_solution : taken) {
        // Copied: the chips are re-sorted below, and the list may be the caller's.
        Solution s = *taken_solution;
        EventCounter();

        std::string jam;
        if (level->target == FieldTarget::Jam) {
            const bool onJamA = std::any_of(s.chips.begin(), s.chips.end(), [](const Chip* c) {
                return Jam::GetType(c->slot.get()) == "Jam A";
            });
            if (onJamA) jam = "Jam A";
        }

        // An earlier match's power-up may already be tearing into this one: the rest of the
        // pass waits for the next analysis.
        if (!std::all_of(s.chips.begin(), s.chips.end(),
                         [](const Chip* c) { return c->IsMatcheble(); }))
            return;

        const float weight = ChipWeight(s.count);
        for (Chip* chip : s.chips) {
            if (chip->id != s.id && chip->id != Chip::universalColorId) continue;
            Slot* cell = chip->slot.get();
            if (!cell) continue;
            chip->SetScore(weight);
            if (!cell->block && FieldAssistant::main)
                FieldAssistant::main->BlockCrush(cell->coord, true, false);
            chip->jamType = jam;
            chip->DestroyChip();
            if (Jelly* jelly = cell->jelly.get()) jelly->JellyCrush();
        }

        // Unstable on purpose, like the original ordering of equal stamps.
        Utils::PortableSort(s.chips.begin(), s.chips.end(), [](const Chip* a, const Chip* b) {
            return a->movementID > b->movementID;
        });
        for (const Combinations& row : combinations) {
            if (!Fits(row, s)) continue;
            const auto simple = std::find_if(s.chips.begin(), s.chips.end(), [](const Chip* c) {
                return c->chipType == "SimpleChip" && c->slot;
            });
            if (simple == s.chips.end()) continue;
            Slot* cell = (*simple)->slot.get();
            if (FieldAssistant::main)
                FieldAssistant::main->GetNewBomb(cell->coord, row.chip, cell->node().position(),
                                                 s.id);
            break;
        }
    }
}

host::Routine SessionAssistant::FindingSolutionsRoutine() {
    analysedMovementId = 0;
    for (;;) {
        if (!isPlaying) {
            co_await host::NextFrame();
            continue;
        }
        co_await Utils::WaitFor([this] { return analysedMovementId < lastMovementId; }, 0.2f);
        analysedMovementId = lastMovementId;
        std::vector<Solution> found = FindSolutions();
        if (!found.empty()) {
            matchCount += 1;
            MatchSolutions(found);
            continue;
        }
        co_await Utils::WaitFor([] { return Chip::busyList.empty(); }, 0.1f);
    }
}

}  // namespace Zarvo
