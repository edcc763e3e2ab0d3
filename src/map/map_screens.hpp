#pragma once

namespace host {
class Node;
}

namespace Zarvo {

struct MapChapters;

// The screens around the board, before a level starts. Each fills its panel node, a
// full-screen child of the interface root.

/// The level map of `table` (see LevelMap), under every page that shows it.
void BuildMap(host::Node& panel, const MapChapters& table);
/// Over the map: lives and coins on top, the wheel and the store in the bottom corners.
void BuildLevelList(host::Node& panel);
/// The selected level's start page: its number, best stars, goal and limit, and "Play".
void BuildLevelSelectedPopup(host::Node& panel);
/// No life left to open a level: when the next one comes, and back to the list.
void BuildNotEnoughLifes(host::Node& panel);

}  // namespace Zarvo
