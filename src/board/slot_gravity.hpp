#pragma once

#include "grid/side.hpp"
#include "host/component.hpp"

#include <array>
#include <optional>

namespace Zarvo {

class Chip;
class Slot;

/// Moves the cell's chip on to the next cell in the cell's gravity direction when that cell
/// is free, or lets it slide diagonally into a shadow cell when the way ahead is taken.
class SlotGravity : public host::Component {
  public:
    /// The cell this component belongs to.
    Slot* slot = nullptr;
    /// Direction in which this cell passes its chip on.
    Utils::Side gravityDirection = Utils::Side::Bottom;
    /// Side from which chips arrive; Null when no neighbour points here.
    Utils::Side fallingDirection = Utils::Side::Null;
    /// No generator can feed this cell by straight falling (see Reshading).
    bool shadow = false;

    /// One gravity step for the cell's chip, when the session plays, nothing holds gravity,
    /// the chip rests on the cell and the next cell is there without a blocker: the chip
    /// moves on to a free next cell, or tries the two diagonal slides in random order.
    void GravityReaction();
    /// Slide into the diagonal cell one eighth of a turn clockwise from the gravity
    /// direction (BottomLeft for Bottom), through an open corner, when that cell is an empty
    /// shadow cell no chip is already heading for. True when the chip moved.
    bool SlideLeft();
    /// The same one eighth of a turn the other way (BottomRight for Bottom).
    bool SlideRight();

    /// Recomputes `shadow` for every cell: a cell is lit when a chain of gravity directions
    /// (and teleports) leads to it from a generator without crossing a blocker.
    static void Reshading();

    void Awake() override;
    void Update() override;

  private:
    /// The gravity step once the cell's chip is known.
    void React(Chip& chip);
    bool Slide(Chip& chip, int turn);

    struct SlideSides {
        Utils::Side target = Utils::Side::Null;
        Utils::Side path = Utils::Side::Null;
    };
    /// Diagonal and corner side of the two slides (clockwise first), worked out once per
    /// gravity direction.
    std::array<SlideSides, 2> slideSides_{};
    std::optional<Utils::Side> slideSidesFor_;
};

}  // namespace Zarvo
