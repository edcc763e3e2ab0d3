/*
 * Keeps the same cells in a lookup by coordinate and in a vector of registration order.
 * Coordinates from 0 to 11 on both axes use the flat table, all others the hash map. Add and
 * Remove settle the lookup first and touch the vector only when that succeeded.
 */
#include "board/slot_registry.hpp"

#include <algorithm>

namespace Zarvo {

Slot* SlotRegistry::Get(Utils::int2 c) const {
    // Row by row: {3, 2} is entry 2 * 12 + 3 = 27.
    if (IsDense(c)) return dense_[static_cast<std::size_t>(c.y * kDense + c.x)];
    auto it = index_.find(c);
    return it == index_.end() ? nullptr : it->second;
}

bool SlotRegistry::Add(Utils::int2 c, Slot* slot) {
    if (!slot) return false;
    if (IsDense(c)) {
        Slot*& cell = DenseCell(c);
        if (cell) return false;
        cell = slot;
    } else if (!index_.emplace(c, slot).second) {
        return false;
    }
    order_.push_back(slot);
    return true;
}

void SlotRegistry::Remove(Utils::int2 c, const Slot* slot) {
    if (IsDense(c)) {
        Slot*& cell = DenseCell(c);
        if (cell != slot || !slot) return;
        cell = nullptr;
    } else {
        auto it = index_.find(c);
        if (it == index_.end() || it->second != slot) return;
        index_.erase(it);
    }
    std::erase(order_, slot);
}

void SlotRegistry::Clear() {
    order_.clear();
    dense_.fill(nullptr);
    index_.clear();
}

}  // namespace Zarvo
