#pragma once

#include "app/command_line.hpp"
#include "host/sdl/event_pump.hpp"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace host {
class Audio;
class Clock;
class Input;
class Scene;
}  // namespace host

namespace host::sdl {
class SceneRenderer;
class Window;
}  // namespace host::sdl

namespace app {

/// What a scene is assembled with.
struct SceneServices {
    host::Audio& audio;
    std::filesystem::path content;  ///< the content folder
    /// Where saves live; empty: keep them in memory (screenshots never touch a player's saves).
    std::filesystem::path dataDir;
    /// Called after the saves in `dataDir` were written (the browser build copies them to the
    /// page's lasting storage); may be empty.
    std::function<void()> saved = {};
    /// The seed the game plays; none: the builder picks (a window's every game a new one).
    std::optional<std::uint64_t> seed = {};
    /// The wall clock the game reads; null: the system's.
    const host::Clock* clock = nullptr;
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
/// steps the scene by the measured real time (in whole sixtieths of a second, capped, so a
/// stall never becomes a leap), draws only when the picture changed, and clears the input's
/// per-frame edges. While idle it sleeps in the event wait instead of spinning; while minimised it
/// neither steps nor draws. Returns the process exit status; without a display it prints one line
/// naming the problem and the commands that need none.
int RunWindow(const Options& options, const SceneBuilder& build);

class WindowFrames;

/// What a window's run adds to the plain frame loop of RunWindow.
struct WindowRun {
    /// The seed and the clock the scene is built with (see SceneServices).
    std::optional<std::uint64_t> seed;
    const host::Clock* clock = nullptr;
    /// Called with the window's data folder before the scene is built (the content is
    /// checked, a recorder reads the saves as they stand); false ends the run, which then
    /// exits 1 (it said why).
    std::function<bool(const std::filesystem::path& dataDir)> before;
    /// Where the game keeps its saves: none, the data folder; an empty path, in memory (a
    /// bot's game must never become the player's); else that folder (a recording's copy).
    /// The log and the recordings go to the data folder either way.
    std::optional<std::filesystem::path> saves;
    /// Called once the scene is built, before the first frame: sets the frames' hooks.
    std::function<void(WindowFrames& frames, host::Scene& scene)> attach;
    /// Called as the window closes, the scene still there.
    std::function<void()> closing;
    /// Called when a frame threw (an internal fault), the scene still there: returns what
    /// to tell the player (where the recording that reproduces it went).
    std::function<std::string(const std::string& what)> fault;
    /// Playing a recording back: the steps shown per frame (1: as fast as it was played), the
    /// steps made before the first frame shows (up to the game worth watching), and whether
    /// it has no more steps. 0: the game is played, at the pace of real time.
    int replaySpeed = 0;
    std::uint64_t replaySkipTo = 0;
    std::function<bool()> replayDone;
    /// The window's size in points, fixed (a recording is shown at the size it was played
    /// at); 0: the usual size, which the player may change.
    int fixedWidth = 0;
    int fixedHeight = 0;
};

/// RunWindow with `run`'s additions.
int RunWindow(const Options& options, const SceneBuilder& build, const WindowRun& run);

/// Longest real-time step one frame may take, in seconds.
inline constexpr float kMaxFrameSeconds = 0.1f;

/// The windowed game's frame, in its two halves: the loop of RunWindow waits and measures
/// time between them; tests push SDL events and call Frame with a fixed step.
class WindowFrames {
  public:
    /// All three must outlive this.
    WindowFrames(host::sdl::Window& window, host::Scene& scene, host::sdl::SceneRenderer& renderer);
    WindowFrames(const WindowFrames&) = delete;
    WindowFrames& operator=(const WindowFrames&) = delete;

    /// Takes the queued SDL events into host::Input, waiting up to `waitSeconds` for a first
    /// one (0: no wait). A lost renderer is reset here.
    host::sdl::PumpResult TakeEvents(double waitSeconds);
    /// Steps the scene by `delta` seconds of real time, draws and presents when the picture
    /// changed (or the window asked for a redraw), then clears the input's per-frame edges.
    /// True when it drew.
    bool StepAndDraw(float delta);
    /// Nothing but ornaments changed in the last frame drawn, and nothing has happened since
    /// (no input, no redraw asked for): the next frame would only be held back, so the loop
    /// may call SkipStep instead of stepping and leave the time to the step after.
    bool CanSkipStep() const;
    void SkipStep();
    /// Both halves without waiting; a hidden window neither steps nor draws. False once the
    /// window was closed.
    bool Frame(float delta);
    /// A step that draws nothing (a recording played faster than it was made draws once every
    /// few steps); the next draw then never holds back.
    void StepOnly(float delta);

    /// Called before each step with its length, which it may change (a recording plays at
    /// its own), and after each step once the input's edges are cleared.
    std::function<void(float& delta)> beforeStep;
    std::function<void()> afterStep;
    /// Where the window's input goes (default: host::Input::Get()). A recording played back
    /// keeps the viewer's own pointer, and the window going to the background, out of the
    /// game this way.
    void SetInputSink(host::Input* sink) {
        sink_ = sink;
        pump_.FollowAppEvents(sink == nullptr);
    }

    /// The window is minimised or the app is in the background.
    bool hidden() const;
    /// Frames drawn and presented so far.
    int framesDrawn() const { return framesDrawn_; }
    /// The last step created or removed components: the scene is at work even when the
    /// picture stays the same.
    bool sceneChanged() const { return sceneChanged_; }
    /// The last step changed only ornaments and their drawing was held back to the next
    /// frame (see SceneRenderer::ornamentInterval).
    bool heldOrnaments() const;

  private:
    host::sdl::Window& window_;
    host::Scene& scene_;
    host::sdl::SceneRenderer& renderer_;
    host::sdl::EventPump pump_;
    bool forceDraw_ = true;
    int framesDrawn_ = 0;
    bool sceneChanged_ = false;
    bool inputChanged_ = false;  ///< since the last step
    bool stepsUndrawn_ = false;  ///< steps were made since the last draw
    host::Input* sink_ = nullptr;
};

}  // namespace app
