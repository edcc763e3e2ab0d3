#pragma once

#include "host/component.hpp"
#include "host/weak.hpp"

#include <array>

namespace host {
class Node;
class UIRect;
}  // namespace host

namespace Zarvo {

/// Lays the head-up display out for the screen's shape. The layouts are frames of empty
/// slots, one per orientation, each under a ScreenOrientationMask: whichever frame shows
/// gives its slots' places to the real panel, booster bar and board area. A portrait phone
/// has the panel over the board and the boosters under it; a landscape window puts the panel
/// and the boosters in a column beside the board, which then has the rest of the screen.
class HudLayout : public host::Component {
  public:
    /// The parts placed, and the same-named slots of each frame ("Panel", "Boosters",
    /// "Field").
    host::Weak<host::UIRect> panel;
    host::Weak<host::UIRect> boosters;
    host::Weak<host::UIRect> field;
    /// Over the board's area, as "Field" places it.
    host::Weak<host::UIRect> combo;
    std::array<host::Weak<host::Node>, 2> frames;

    /// Whether a frame is showing now (false before the masks have run).
    bool Apply();

    void Update() override { Apply(); }
};

}  // namespace Zarvo
