#pragma once

#include "host/component.hpp"
#include "host/weak.hpp"

#include <cstdint>

namespace Zarvo {

class Slot;

/// A blocker that sits in a cell's `block` place (a crate, a cage, weed).
class IBlock : public host::Component {
  public:
    /// The cell it sits on.
    host::Weak<Slot> slot;
    /// Layers left.
    std::int32_t level = 1;

    /// One hit; `force` bypasses the once-per-event rule.
    virtual void BlockCrush(bool force) = 0;
    /// Whether a match or hit in a neighbouring cell damages it.
    virtual bool CanBeCrushedByNearSlot() const = 0;
    /// Called by the board builder once `slot` and `level` are set.
    virtual void Initialize() = 0;
    /// Whether its cell can hold a chip while it is there.
    virtual bool CanItContainChip() const = 0;
    /// Most layers the kind can have.
    virtual std::int32_t GetLevels() const = 0;
};

}  // namespace Zarvo
