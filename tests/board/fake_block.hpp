#pragma once

#include "board/slot.hpp"
#include "board/slot_gravity.hpp"
#include "chips/i_block.hpp"
#include "host/node.hpp"

#include <string>

namespace Zarvo::testing {

/// A blocker for tests of what the board does around blockers: it counts its hits and
/// breaks when its layers are gone, reopening the cell.
class FakeBlock : public IBlock {
  public:
    bool holdsChip = false;
    bool nearHits = true;
    int hits = 0;

    void BlockCrush(bool) override {
        ++hits;
        if (--level > 0) return;
        if (Slot* cell = slot.get()) cell->block = nullptr;
        SlotGravity::Reshading();
        node().Destroy();
    }
    bool CanBeCrushedByNearSlot() const override { return nearHits; }
    void Initialize() override {}
    bool CanItContainChip() const override { return holdsChip; }
    std::int32_t GetLevels() const override { return 3; }

    /// Puts a new fake blocker with `layers` on `cell`.
    static FakeBlock* On(Slot& cell, int layers = 1, bool holdsChip = false) {
        host::Node* node = cell.node().CreateChild("FakeBlock");
        auto* block = node->AddComponent<FakeBlock>();
        block->slot = &cell;
        block->level = layers;
        block->holdsChip = holdsChip;
        cell.block = block;
        return block;
    }
};

}  // namespace Zarvo::testing
