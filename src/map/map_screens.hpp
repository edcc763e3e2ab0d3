#pragma once

namespace host {
class Node;
}

namespace Zarvo {

// The screens around the board, before a level starts. Each fills its panel node, a
// full-screen child of the interface root.

/// The picture behind the list pages; it stops the pointer.
void BuildMapBackground(host::Node& panel);
/// Lives and coins on top, the grid of open levels (see LevelListView) below.
void BuildLevelList(host::Node& panel);
/// The selected level's start page: its number, best stars, goal and limit, and "Play".
void BuildLevelSelectedPopup(host::Node& panel);
/// No life left to open a level: when the next one comes, and back to the list.
void BuildNotEnoughLifes(host::Node& panel);

}  // namespace Zarvo
