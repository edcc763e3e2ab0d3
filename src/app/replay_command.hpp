#pragma once

#include "app/command_line.hpp"
#include "app/headless_play.hpp"

#include <filesystem>
#include <string>

namespace host {
struct Replay;
}

namespace app {

struct GameSetup;

/// A window game's recording played back without a window: the scene built as the window
/// built it, each step fed what the recording says happened then, up to its last step. The
/// result is a play's: the level the recording ends with, its score and moves, how it ended,
/// and the state hash.
HeadlessPlayResult PlayGameRecording(const host::Replay& replay, const GameSetup& setup,
                                     const std::filesystem::path& content, std::string& error);

/// `match3 play --replay FILE [--headless] [--speed N]`: reads the recording (refused, with
/// its line named, when damaged or made on other content) and plays it back: headless it
/// prints the play's JSON line; in the window it shows the game as it was played, N steps a
/// frame. A recording whose game ended on a different state than this build's playing of it
/// exits 1 and says so.
int RunReplayCommand(const Options& options);

}  // namespace app
