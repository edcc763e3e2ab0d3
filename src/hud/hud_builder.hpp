#pragma once

namespace host {
class Node;
}

namespace Zarvo {

/// The plain head-up display of a level, on the panel node `hud` (which fills the screen):
/// a top row with the level number and the pause button, and below it a panel with the moves
/// or time left, the score with a bar of three stars, and the target with what is left of
/// it. Every value follows the session each frame.
void BuildHud(host::Node& hud);

/// The part of the screen the board is framed in while the HUD shows: below the HUD, with a
/// margin to the bottom edge. On the node `area` (a child of the canvas root).
void PlaceFieldArea(host::Node& area);

}  // namespace Zarvo
