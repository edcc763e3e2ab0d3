#pragma once

#include "app/command_line.hpp"

namespace app {

/// The player's game in the window (RunWindow), recorded as it is played: each game of a
/// level that ends is kept in the data folder's recordings (the last few per level), and
/// with --record written to that file too. An internal fault writes the recording that
/// reproduces it next to the log and names it.
int RunGameWindow(const Options& options);

/// `match3 play --level N --bot greedy|random` without --headless: the bot plays level N in
/// the window while the player watches, at the game's own pace. Its saves stay in memory
/// (unless --data-dir names a folder), so the bot never plays for the player; with --record
/// its game is written there.
int RunBotWindow(const Options& options);

}  // namespace app
