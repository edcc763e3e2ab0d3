#pragma once

#include "boosters/i_booster_logic.hpp"
#include "grid/side.hpp"

namespace host {
class Node;
}

namespace Zarvo {

class Chip;

/// The spoon: a tapped cell loses its chip (not a sugar drop), and its blocker and jelly take
/// one hit. Once the spoon is shown it cannot be interrupted.
class BoosterCut : public IBoosterLogic {
  public:
    /// The spoon's picture on the board, with its clip.
    host::Weak<host::Node> spoon;
    host::Routine Logic() override;
};

/// The magic finger: a tapped ordinary chip becomes a power-up of its colour (35 % bomb,
/// 35 % cross bomb, 20 % colour bomb, 10 % rainbow heart).
class BoosterFinger : public IBoosterLogic {
  public:
    host::Weak<host::Node> finger;
    host::Routine Logic() override;
    /// The power-up kind a draw `r` in [0, 1] gives.
    static const char* PowerupFor(float r);
};

/// The hand: the player's next swipe exchanges the two chips whatever they make, and costs
/// no move. It reads the swipe, so the swipe control stays on.
class BoosterSwitch : public IBoosterLogic {
  public:
    BoosterSwitch() { turnOffController = false; }
    host::Weak<host::Node> hand;
    /// Gives the swipe back its normal swap.
    void Disable() override;
    host::Routine Logic() override;

  private:
    host::Weak<Chip> chipA_;
    host::Weak<Chip> chipB_;
    Utils::Side side_ = Utils::Side::Null;
};

}  // namespace Zarvo
