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

    /// Has the frames' masks show the frame of the screen's orientation, then places the
    /// parts after it; false when no frame shows. Runs when shown and at every resize.
    bool Apply();

    void Awake() override;
    void OnEnable() override { Apply(); }
    void OnDestroy() override;

  private:
    int resizeListener_ = 0;
};

}  // namespace Zarvo
