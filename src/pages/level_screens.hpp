#pragma once

namespace host {
class Node;
}

namespace Zarvo {

// The screens of a level in play and of its end. Each fills its panel node, a full-screen
// child of the interface root.

/// A small "Loading" line at the top while the board assembles under it.
void BuildLoading(host::Node& panel);
/// The dimming layer under popups over the board.
void BuildDim(host::Node& panel);
/// Paused play: resume, restart, quit (the two leaves ask first when they cost a life, see
/// QuitConfirm), music and effect volumes, music on or off.
void BuildPause(host::Node& panel);
/// "Target reached!" over the board, before the bonus phase.
void BuildTargetBanner(host::Node& panel);
/// The limit ran out: take 5 more moves (or 15 s) for an item, or give up.
void BuildNoMoreMoves(host::Node& panel);
/// A won level ("YouWin", "YouWinBestScore"): stars, score, next level or the list.
void BuildWin(host::Node& panel);
/// A lost level: score, retry or the list.
void BuildLose(host::Node& panel);

}  // namespace Zarvo
