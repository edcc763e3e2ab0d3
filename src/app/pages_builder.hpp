#pragma once

#include "host/weak.hpp"

#include <string_view>

namespace host {
class HouseAds;
class Node;
class UIRect;
}  // namespace host

namespace Zarvo {
class UIAssistant;
struct MapChapters;
}  // namespace Zarvo

namespace app {

/// The plain screens of the game, built under the interface root `root` (the node with the
/// canvas and `ui`): one panel per screen part and the pages that show them, by the names
/// the game shows them by ("LevelList", "LevelSelectedPopup", "NotEnoughLifes", "Loading",
/// "Field", "Pause", "QuitConfirm", "TargetIsReached", "NoMoreMoves", "YouWin",
/// "YouWinBestScore", "YouLose"), and over the board the first-play guide's layer, which is
/// on no page. "LevelList" is the default page; it and the pages opened from it show the
/// level map of `map` and play the "map" music; "Field" plays the "level" music; "Pause" and
/// "QuitConfirm" freeze game time. "RateIt" asks for a rating over the map; the panel
/// "NewVersion" is on no page (the services show it). Over everything, on no page: our own
/// advertisements when `houseAds` is given, and on top the debug panel when one exists.
class PagesBuilder {
  public:
    struct Result {
        /// Where the board is framed while it shows (below the head-up display).
        host::Weak<host::UIRect> fieldArea;
    };

    static Result Build(host::Node& root, Zarvo::UIAssistant& ui, const Zarvo::MapChapters& map,
                        host::HouseAds* houseAds = nullptr);
    /// Whether the page `name` shows the level map.
    static bool ShowsMap(std::string_view name);
};

}  // namespace app
