#pragma once

#include "host/weak.hpp"

namespace host {
class Node;
class UIRect;
}  // namespace host

namespace Zarvo {
class UIAssistant;
}

namespace app {

/// The plain screens of the game, built under the interface root `root` (the node with the
/// canvas and `ui`): one panel per screen part and the pages that show them, by the names
/// the game shows them by ("LevelList", "LevelSelectedPopup", "NotEnoughLifes", "Loading",
/// "Field", "Pause", "TargetIsReached", "NoMoreMoves", "YouWin", "YouWinBestScore",
/// "YouLose"). "LevelList" is the default page; the list pages play the "map" music and
/// "Field" the "level" music; "Pause" freezes game time.
class PagesBuilder {
  public:
    struct Result {
        /// Where the board is framed while it shows (below the head-up display).
        host::Weak<host::UIRect> fieldArea;
    };

    static Result Build(host::Node& root, Zarvo::UIAssistant& ui);
};

}  // namespace app
