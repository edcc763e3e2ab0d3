#pragma once

#include "host/component.hpp"
#include "host/math.hpp"
#include "host/routine.hpp"
#include "host/weak.hpp"

namespace Zarvo {

class Chip;
class Slot;

/// Board animations that outlive a single chip's own motion. Reached through `main`.
class AnimationAssistant : public host::Component {
  public:
    static AnimationAssistant* main;

    /// Moves `chip` into `target` with a shrink where it is and a grow at the target.
    void TeleportChip(Chip* chip, Slot* target);
    /// The teleport: nothing when the chip has left its cell, is being destroyed, or the
    /// target now holds a chip or a blocker. Otherwise the chip is bound to the target and
    /// busy while its scale goes to zero (20 per second), jumps to the target's centre and
    /// grows back. Ends early when the chip disappears.
    host::Routine TeleportChipRoutine(host::Weak<Chip> chip, host::Weak<Slot> target);
    /// Pushes every chip of the scene within `radius` (world units) of `center` away from it:
    /// impulse += (p - center) x `force` x ((radius - distance) / radius)^2. The chips spring
    /// back to their cells on their own.
    void Explode(host::Vector3 center, float radius, float force);

    void Awake() override;
    void OnDestroy() override;
};

}  // namespace Zarvo
