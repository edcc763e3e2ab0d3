#pragma once

#include "chips/i_block.hpp"
#include "host/weak.hpp"

#include <cstdint>

namespace Zarvo {

class SlotGravity;

/// A cage around the chip of its cell: the chip cannot fall out (the cell's gravity is off
/// while the cage stands) and nothing falls in. One counted hit breaks it, for 10 points;
/// the chip inside survives that hit and is free to fall again.
class Branch : public IBlock {
  public:
    /// The event of the last counted hit; the building event at first.
    std::int32_t eventCountBorn = 0;
    /// Never set: the cage goes in one piece.
    bool destroying = false;
    /// Its cell's gravity, switched off while the cage stands.
    host::Weak<SlotGravity> gravity;

    /// Breaks the cage unless this event already hit it (or `force`): effect "BranchCrush",
    /// 10 points, the cell's block cleared, shadows recomputed, gravity back on.
    void BlockCrush(bool force) override;
    bool CanBeCrushedByNearSlot() const override { return false; }
    /// Switches the cell's gravity off and stamps the current event.
    void Initialize() override;
    bool CanItContainChip() const override { return true; }
    std::int32_t GetLevels() const override { return 1; }

    /// Turns to a random angle (a cosmetic draw, not the game's).
    void Awake() override;
    void OnDestroy() override;

  private:
    void ReleaseGravity();

    // Broken, with the object going at the end of the frame: later hits are ignored.
    bool broken_ = false;
};

}  // namespace Zarvo
