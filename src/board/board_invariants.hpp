#pragma once

#include <string>
#include <vector>

namespace Zarvo {

/// The board's bookkeeping that must hold in every frame, checked on demand: the bots of the
/// headless runs and the tests switch it on, the game does not pay for it.
class BoardInvariants {
  public:
    BoardInvariants() = delete;

    /// Faults in the links between cells and chips: a chip bound to two cells, a cell whose
    /// chip names another cell as its own, a chip listed twice as busy or as holding gravity,
    /// or listed against its own flag. Empty when all is well.
    static std::vector<std::string> Check();
    /// Check(), plus the faults of a board that has come to rest: no chip may still be busy
    /// or hold gravity once every sequence has ended.
    static std::vector<std::string> CheckAtRest();
};

}  // namespace Zarvo
