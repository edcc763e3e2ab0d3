#pragma once

#include "app/command_line.hpp"

#include <filesystem>
#include <functional>
#include <string>

namespace host {
class Audio;
class Scene;
}  // namespace host

namespace app {

/// What a scene is assembled with.
struct SceneServices {
    host::Audio& audio;
    std::filesystem::path content;  ///< the content folder
    /// Where saves live; empty: keep them in memory (screenshots never touch a player's saves).
    std::filesystem::path dataDir;
};

/// Fills a fresh scene with the game (or a demo). False, with a one-line reason naming the
/// file and the fault, when it cannot.
using SceneBuilder =
    std::function<bool(host::Scene& scene, const SceneServices& services, std::string& error)>;

/// The content folder: `--content`, else content/ beside the executable, else the one in the
/// source tree.
std::filesystem::path FindContentFolder(const Options& options);

/// The windowed game: opens the window (see host::sdl::Window), builds the scene and runs
/// the frame loop until the window closes. Each frame takes the events into host::Input,
/// steps the scene by the measured real time (capped, so a stall never becomes a leap),
/// draws only when the picture changed, and clears the input's per-frame edges. While idle
/// it sleeps in the event wait instead of spinning; while minimised it neither steps nor
/// draws. Returns the process exit status; without a display it prints one line naming the
/// problem and the commands that need none.
int RunWindow(const Options& options, const SceneBuilder& build);

/// Longest real-time step one frame may take, in seconds.
inline constexpr float kMaxFrameSeconds = 0.1f;

}  // namespace app
