#pragma once

#include "chips/i_block.hpp"
#include "host/routine.hpp"

#include <cstdint>
#include <string>
#include <vector>

namespace host {
class Animation;
}

namespace Zarvo {

/// A growth that fills its cell and spreads: every player move in which no weed was
/// destroyed owes one growth into a free neighbouring cell. One counted hit destroys it for
/// 10 points and cancels the growth of the current move.
class Weed : public IBlock {
  public:
    /// Every live weed, in the order they appeared.
    static std::vector<Weed*> all;
    /// Growths owed.
    static std::int32_t seed;
    /// The session's `swapEvent` at the last weed destruction.
    static std::int32_t lastWeedCrush;

    /// The event of the last counted hit; the event it appeared in at first.
    std::int32_t eventCountBorn = 0;
    /// Being destroyed: further hits are ignored; it still fills its cell until it is gone.
    bool destroying = false;
    host::Animation* anim = nullptr;
    /// Content pool item shown where it is destroyed.
    std::string crush_effect;

    /// Destroys it unless this event already hit it (or `force`): 10 points, no growth for
    /// this move, "WeedCrush" sound and the "JellyDestroy" clip; once the clip has played
    /// the cell is freed, shadows are recomputed and the object goes.
    void BlockCrush(bool force) override;
    bool CanBeCrushedByNearSlot() const override { return true; }
    /// Stamps the current event and joins `all`.
    void Initialize() override;
    bool CanItContainChip() const override { return false; }
    std::int32_t GetLevels() const override { return 1; }

    /// Spends the owed growths: each goes into a cell picked at random (game randomness)
    /// among the free straight neighbours of every weed, a cell next to several weeds being
    /// proportionally more likely. A free neighbour is a cell with no blocker and no sugar
    /// drop; its chip is hidden (no points, no jam, no colour count). A cell gets at most one
    /// weed per call; growths with no free cell left stay owed.
    static void Grow();

    void Awake() override;
    void OnDestroy() override;

  private:
    host::Routine DestroyRoutine();
};

}  // namespace Zarvo
