#include "app/window_runner.hpp"

#include "app/content_dir.hpp"
#include "app/game_scene.hpp"
#include "host/app_events.hpp"
#include "host/input.hpp"
#include "host/log.hpp"
#include "host/log_file.hpp"
#include "host/scene.hpp"
#include "host/sdl/event_pump.hpp"
#include "host/sdl/platform_folders.hpp"
#include "host/sdl/scene_renderer.hpp"
#include "host/sdl/sdl_audio.hpp"
#include "host/sdl/sdl_runtime.hpp"
#include "host/sdl/window.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <exception>
#include <memory>
#include <system_error>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace app {

namespace {

constexpr double kActiveFrameSeconds = 1.0 / 60.0;
// Nothing moved last frame: wake at this pace for timers, or at once for input.
constexpr double kIdleFrameSeconds = 1.0 / 20.0;
constexpr double kHiddenWaitSeconds = 0.25;
constexpr double kTicksPerSecond = 60.0;
constexpr int kMaxTicks = 6;  // kMaxFrameSeconds
// How often the memory the caches let go of is handed back to the system.
constexpr double kReleaseMemorySeconds = 5.0;

// The picture caches free what a level no longer draws (textures, rasters, texts), but the C
// library keeps freed pages for later: after a minute of play a third of the resident
// memory was pages it held free. Trimming costs well under a millisecond.
void ReleaseFreedMemory() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

void NoDisplay(const std::string& problem) {
    std::fprintf(stderr,
                 "match3: %s; without a display use 'match3 play --headless --level N' or "
                 "'match3 screenshot --out FILE.png'\n",
                 problem.c_str());
}

bool IsDirectory(const std::filesystem::path& path) {
    std::error_code ec;
    return std::filesystem::is_directory(path, ec);
}

std::filesystem::path DataFolder(const Options& options, std::string& error) {
    if (!options.dataDir.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(options.dataDir, ec);
        if (ec) error = "cannot create the data folder " + options.dataDir + ": " + ec.message();
        return options.dataDir;
    }
    return host::sdl::PreferenceFolder("Zarvo", "Match3", error);
}

// Waits and measures time around the frame's two halves; the frame itself is WindowFrames.
class FrameLoop {
  public:
    FrameLoop(host::sdl::Window& window, host::Scene& scene, host::sdl::SceneRenderer& renderer,
              bool logFirstFrame)
        : frames_(window, scene, renderer), logFirstFrame_(logFirstFrame) {}

    WindowFrames& frames() { return frames_; }

    void Run() {
        double last = host::sdl::MonotonicSeconds();
        double owed = 0.0;
        double release = last + kReleaseMemorySeconds;
        bool active = true;
        while (true) {
            const double frameStart = host::sdl::MonotonicSeconds();
            if (frameStart >= release) {
                ReleaseFreedMemory();
                release = frameStart + kReleaseMemorySeconds;
            }
            const double wait = frames_.hidden() ? kHiddenWaitSeconds
                                : active         ? 0.0
                                                 : kIdleFrameSeconds;
            const host::sdl::PumpResult events = frames_.TakeEvents(wait);
            if (events.quit) break;
            if (frames_.hidden()) {
                // Nothing shows: no steps, no draws; the first frame back is capped anyway.
                last = host::sdl::MonotonicSeconds();
                continue;
            }
            if (frames_.CanSkipStep()) {
                // A hint wobbling alone on a still board shows every other frame: the frame
                // between is not stepped at all, and the next step covers both.
                frames_.SkipStep();
                Pace(frameStart);
                continue;
            }
            const double now = host::sdl::MonotonicSeconds();
            owed += std::clamp(now - last, 0.0, static_cast<double>(kMaxFrameSeconds));
            last = now;
            // Steps come in whole sixtieths of a second: the game looks the same, and a
            // recording of it holds a few step lengths that repeat rather than one a frame.
            const int ticks =
                std::clamp(static_cast<int>(std::lround(owed * kTicksPerSecond)), 1, kMaxTicks);
            owed = std::clamp(owed - ticks / kTicksPerSecond, -1.0 / kTicksPerSecond,
                              static_cast<double>(kMaxFrameSeconds));
            const float delta = static_cast<float>(ticks) / static_cast<float>(kTicksPerSecond);
            const bool drew = frames_.StepAndDraw(delta);
            if (drew && logFirstFrame_ && frames_.framesDrawn() == 1) LogFirstFrame();
            // Work done a frame at a time (a board built cell by cell behind the loading
            // page) shows nothing until it is done; waiting like an idle frame would stretch
            // it twentyfold.
            active =
                drew || events.inputChanged || frames_.sceneChanged() || frames_.heldOrnaments();
            if (active) Pace(frameStart);
        }
    }

  private:
    // Keeps a busy game at about 60 frames a second without spinning.
    static void Pace(double frameStart) {
        const double spent = host::sdl::MonotonicSeconds() - frameStart;
        if (spent < kActiveFrameSeconds) host::sdl::SleepSeconds(kActiveFrameSeconds - spent);
    }

    // Wall-clock time, so a script that noted the launch time can tell the start-up's length.
    static void LogFirstFrame() {
        const auto since = std::chrono::system_clock::now().time_since_epoch();
        std::printf("first frame presented at %.6f\n",
                    std::chrono::duration<double>(since).count());
        std::fflush(stdout);
    }

    WindowFrames frames_;
    bool logFirstFrame_;
};

// A recording played back: `speed` of its steps a frame, each at the length it was played
// with, drawn once a frame; the viewer's pointer never reaches the game. Once the recording
// has no more steps the last picture stays until the window closes.
void RunReplay(WindowFrames& frames, const WindowRun& run) {
    host::Input viewer;
    frames.SetInputSink(&viewer);
    const auto done = [&run] { return run.replayDone && run.replayDone(); };
    // Up to the game worth watching without drawing (the map the player walked first).
    for (std::uint64_t step = 0; step < run.replaySkipTo && !done(); ++step)
        frames.StepOnly(kMaxFrameSeconds);
    while (true) {
        const double frameStart = host::sdl::MonotonicSeconds();
        const host::sdl::PumpResult events = frames.TakeEvents(done() ? kIdleFrameSeconds : 0.0);
        if (events.quit) break;
        if (frames.hidden() || done()) continue;
        for (int i = 1; i < run.replaySpeed && !done(); ++i)
            frames.StepOnly(kMaxFrameSeconds);
        if (!done()) frames.StepAndDraw(kMaxFrameSeconds);
        const double spent = host::sdl::MonotonicSeconds() - frameStart;
        if (spent < kActiveFrameSeconds) host::sdl::SleepSeconds(kActiveFrameSeconds - spent);
    }
}

}  // namespace

WindowFrames::WindowFrames(host::sdl::Window& window, host::Scene& scene,
                           host::sdl::SceneRenderer& renderer)
    : window_(window), scene_(scene), renderer_(renderer), pump_(&window) {
    // The software renderer draws into the window's own pixels, which stay put between
    // frames: a hint wobbling on a still board redraws and sends a few chips, not the screen.
    renderer_.partialRedraw = window.rendererName() == "software";
    // A wobbling hint or a breathing jelly alone on a still board is shown at half the frame
    // rate, which looks the same and halves the cost of idling.
    renderer_.ornamentInterval = 2;
}

host::sdl::PumpResult WindowFrames::TakeEvents(double waitSeconds) {
    const host::sdl::PumpResult events =
        pump_.Pump(sink_ ? *sink_ : host::Input::Get(), waitSeconds);
    if (events.deviceReset) renderer_.Reset();
    forceDraw_ = forceDraw_ || events.redraw;
    inputChanged_ = inputChanged_ || events.inputChanged;
    return events;
}

bool WindowFrames::StepAndDraw(float delta) {
    if (beforeStep) beforeStep(delta);
    const std::size_t components = scene_.componentCount();
    scene_.Step(delta);
    sceneChanged_ = scene_.componentCount() != components;
    int width = 0, height = 0;
    window_.OutputSize(width, height);
    // A hint wobbling alone is shown every other frame; the frame between need not even be
    // collected when nothing but time moved it.
    const bool skip = !forceDraw_ && !inputChanged_ && !sceneChanged_ && !stepsUndrawn_ &&
                      renderer_.WouldHoldOrnaments();
    bool drew = false;
    if (skip) {
        renderer_.HoldOrnaments();
    } else {
        drew = renderer_.Draw(scene_, width, height, forceDraw_);
    }
    if (drew) {
        if (renderer_.drewWhole()) {
            window_.Present();
        } else {
            window_.PresentParts(renderer_.changed());
        }
        ++framesDrawn_;
    }
    forceDraw_ = false;
    inputChanged_ = false;
    stepsUndrawn_ = false;
    host::Input::Get().EndFrame();
    if (afterStep) afterStep();
    return drew;
}

void WindowFrames::StepOnly(float delta) {
    if (beforeStep) beforeStep(delta);
    const std::size_t components = scene_.componentCount();
    scene_.Step(delta);
    sceneChanged_ = sceneChanged_ || scene_.componentCount() != components;
    stepsUndrawn_ = true;
    host::Input::Get().EndFrame();
    if (afterStep) afterStep();
}

bool WindowFrames::Frame(float delta) {
    if (TakeEvents(0.0).quit) return false;
    if (!hidden()) StepAndDraw(delta);
    return true;
}

bool WindowFrames::CanSkipStep() const {
    return !forceDraw_ && !inputChanged_ && !sceneChanged_ && renderer_.WouldHoldOrnaments();
}

void WindowFrames::SkipStep() {
    renderer_.HoldOrnaments();
}

bool WindowFrames::heldOrnaments() const {
    return renderer_.heldOrnaments();
}

bool WindowFrames::hidden() const {
    return pump_.hidden();
}

std::filesystem::path FindContentFolder(const Options& options) {
    return ResolveContentDir(options.content);
}

int RunWindow(const Options& options, const SceneBuilder& build) {
    return RunWindow(options, build, WindowRun{});
}

int RunWindow(const Options& options, const SceneBuilder& build, const WindowRun& run) {
    std::string error;
    auto runtime = host::sdl::SdlRuntime::Start(false, error);
    if (!runtime) {
        NoDisplay(error);
        return 1;
    }
    host::sdl::WindowOptions shape;
    if (run.fixedWidth > 0 && run.fixedHeight > 0) {
        shape.width = run.fixedWidth;
        shape.height = run.fixedHeight;
        shape.resizable = false;
    }
    auto window = host::sdl::Window::Open(shape, error);
    if (!window) {
        NoDisplay(error);
        return 1;
    }
    const std::filesystem::path content = FindContentFolder(options);
    if (!IsDirectory(content)) {
        std::fprintf(stderr, "match3: content folder %s does not exist\n",
                     content.string().c_str());
        return 1;
    }
    const std::filesystem::path data = DataFolder(options, error);
    if (data.empty() || !error.empty()) {
        std::fprintf(stderr, "match3: %s\n", error.c_str());
        return 1;
    }

    // Everything the game says also goes to a file a player can send with a bug report.
    host::FileLog logFile(data / kLogFileName);
    logFile.Attach();

    host::sdl::SdlAudio audio;
    host::Input& input = host::Input::Get();
    input.Reset();
    input.mobilePlatform = host::sdl::SdlRuntime::IsMobilePlatform();
    window->OutputSize(input.screenWidth, input.screenHeight);

    if (run.before && !run.before(data)) return 1;
    int status = 0;
    {
        host::Scene scene(run.seed.value_or(options.seed));
        const std::filesystem::path saves = run.saves.value_or(data);
        if (!build(scene, SceneServices{audio, content, saves, {}, run.seed, run.clock}, error)) {
            std::fprintf(stderr, "match3: %s\n", error.c_str());
            return 1;
        }
        host::sdl::SceneRenderer renderer(window->renderer(), content / "sprites",
                                          host::sdl::FindFonts(content));
        FrameLoop loop(*window, scene, renderer, options.logFirstFrame);
        if (run.attach) run.attach(loop.frames(), scene);
        try {
            if (run.replaySpeed > 0) {
                RunReplay(loop.frames(), run);
            } else {
                loop.Run();
            }
            if (run.closing) run.closing();
        } catch (const std::exception& fault) {
            // The game's own fault: say so, keep what reproduces it, and leave.
            host::Log::Error(std::string("internal fault: ") + fault.what());
            const std::string where = run.fault ? run.fault(fault.what()) : std::string();
            std::fprintf(stderr, "match3: internal fault: %s%s\n", fault.what(), where.c_str());
            status = 1;
        }
        host::AppEvents::Get().NotifyQuit();
    }
    host::AppEvents::Get().Reset();
    return status;
}

}  // namespace app
