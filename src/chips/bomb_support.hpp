#pragma once

#include "host/math.hpp"

#include <cstdint>
#include <string>
#include <string_view>

namespace host {
class Node;
}

namespace Zarvo {

class Chip;

/// What every power-up shares around its life: the birth rule, the event counter, the
/// statistics and the crush effects.
class BombSupport {
  public:
    BombSupport() = delete;

    /// The session's event count now (0 without a session).
    static std::int32_t Now();
    /// Whether a bomb born at `birth` was created during the current event, and so must not
    /// go off now.
    static bool BornThisEvent(std::int32_t birth);
    /// Advances the session's event counter, so bombs created before can go off.
    static void NextEvent();
    /// Counts a new power-up of `kind` for the play's statistics, while the session plays.
    static void Count(std::string_view kind);
    /// The content item `name` at `at` (world) under the board folder, playing its clip of the
    /// same name when it has one; nullptr when the pool lacks it.
    static host::Node* Effect(std::string_view name, host::Vector3 at);
    /// A power-up's hit on `chip`: `score` (as Chip::SetScore), the hitter's `jamType` and
    /// DestroyChip. A chip already being destroyed was scored by whatever set it going, so
    /// overlapping explosions leave it alone; false then, and for no chip.
    static bool Strike(Chip* chip, float score, const std::string& jamType);
};

}  // namespace Zarvo
