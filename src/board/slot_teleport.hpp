#pragma once

#include "grid/int2.hpp"
#include "host/component.hpp"
#include "host/weak.hpp"

namespace Zarvo {

class Slot;

/// Passes a chip resting on its cell to a distant target cell with a shrink-and-grow, at
/// most once per `delay`; lets chips fall through gaps in the board.
class SlotTeleport : public host::Component {
  public:
    /// The receiving cell, resolved by Initialize.
    host::Weak<Slot> target;
    Slot* slot = nullptr;
    /// Coordinate of the receiving cell, from the level.
    Utils::int2 target_postion = Utils::int2::Null;
    /// Seconds of game time of the last send.
    float lastTime = -10.0f;
    /// Least seconds of game time between two sends.
    float delay = 0.15f;

    /// Resolves `target`; without a cell there the teleport removes itself from its cell.
    /// Nothing while the component is disabled.
    void Initialize();
    /// Takes the component off its cell at once (its cell no longer sees it) and destroys it.
    void Remove();

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
};

}  // namespace Zarvo
