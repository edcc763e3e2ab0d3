#pragma once

#include "chips/i_block.hpp"
#include "host/routine.hpp"

#include <cstdint>
#include <string>
#include <vector>

namespace host {
class Animation;
class SpriteRenderer;
}  // namespace host

namespace Zarvo {

/// A crate of up to three layers that fills its cell: no chip can be in it or pass through
/// it. Hit from its own cell or from a neighbouring one, one layer per board event; the last
/// layer scores 10 points and reopens the cell (gravity shadows are recomputed at once).
class Block : public IBlock {
  public:
    /// Sprite name per layer count: sprites[level - 1] is shown.
    std::vector<std::string> sprites;
    host::SpriteRenderer* sr = nullptr;
    /// The event of the last counted hit; 0 at first, so the first hit always counts.
    std::int32_t eventCountBorn = 0;
    host::Animation* anim = nullptr;
    /// The last layer broke; further hits are ignored.
    bool destroying = false;
    /// Content pool item shown where it breaks.
    std::string crush_effect;

    /// Takes one layer ("BlockCrush" clip, "BlockHit" sound), or breaks it at the last:
    /// 10 points, the cell's block cleared, shadows recomputed, then "BlockDestroy" plays
    /// (sound "BlockCrush") before the object goes. Ignored while breaking and, unless
    /// `force`, for a second hit in the same event.
    void BlockCrush(bool force) override;
    bool CanBeCrushedByNearSlot() const override { return true; }
    /// Finds the sprite renderer and shows the current layer.
    void Initialize() override;
    bool CanItContainChip() const override { return false; }
    std::int32_t GetLevels() const override { return 3; }

    void Awake() override;

  private:
    void ShowLevel();
    host::Routine DestroyRoutine();
};

}  // namespace Zarvo
