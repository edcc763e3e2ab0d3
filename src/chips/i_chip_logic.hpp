#pragma once

#include "host/routine.hpp"

#include <cstdint>
#include <string>
#include <vector>

namespace Zarvo {

class Chip;

/// What kind of piece a chip is. Implemented by exactly one component on every chip object,
/// beside its Chip.
class IChipLogic {
  public:
    virtual ~IChipLogic() = default;

    /// The death sequence of this kind; run by the chip's destruction Routine.
    virtual host::Routine Destroying() = 0;
    /// The chip type text ("SimpleChip", "Stone", ...).
    virtual std::string GetChipType() const = 0;
    /// Appends every chip that destroying this one would destroy (itself included) to
    /// `stack` and returns it.
    virtual std::vector<Chip*>& GetDangeredChips(std::vector<Chip*>& stack) = 0;
    virtual bool IsMatchable() const = 0;
    /// The kind's own usefulness score.
    virtual std::int32_t GetPotencial() const = 0;
    /// The Chip of the same object.
    virtual Chip* chip() = 0;
};

/// Components that play clips name them here (a tooling aid; no game rule reads it).
class IAnimateChip {
  public:
    virtual ~IAnimateChip() = default;
    virtual std::vector<std::string> GetClipNames() const = 0;
};

}  // namespace Zarvo
