/*
 * Runs the game in a window while a recorder takes it down, for the player and for a bot alike.
 * Both entry points fill a GameSetup and pass it to one routine, which adds the clock's start and
 * gives RunWindow a scene builder with a set of callbacks. The `before` callback creates the
 * recorder, and the others use it without a check, so they rely on `before` having returned true.
 */
#include "app/game_window.hpp"

#include "app/check_content.hpp"
#include "app/content_version.hpp"
#include "app/crash_recording.hpp"
#include "app/game_recording.hpp"
#include "app/game_scene.hpp"
#include "app/window_runner.hpp"
#include "host/clock.hpp"
#include "host/input.hpp"
#include "host/log.hpp"
#include "host/sdl/sdl_platform.hpp"

#include <iostream>
#include <memory>
#include <random>

namespace app {

namespace {

int RunRecordedWindow(const Options& options, GameSetup setup, bool memorySaves) {
    const host::SystemClock wall;
    // The offset is asked for this same reading, so the recorded time and its offset from UTC
    // belong to one instant.
    const host::DateTime now = wall.UtcNow();
    setup.clockTicks = now.ticks;
    setup.clockOffset = wall.UtcOffsetSeconds(now);
    auto clock = std::make_shared<host::FakeClock>();
    // Stays empty until `before` runs, because it needs the device's answers. The callbacks
    // capture it by reference, which holds since RunWindow is called within this function.
    std::unique_ptr<GameRecorder> recorder;
    // Declared after the recorder: it reads the recorder until it goes.
    std::unique_ptr<CrashRecording> crash;
    const std::string version = ContentVersion(FindContentFolder(options));

    WindowRun run;
    run.seed = setup.seed;
    run.clock = clock.get();
    if (memorySaves) run.saves = std::filesystem::path();
    run.before = [&](const std::filesystem::path& data) {
        if (RefuseBrokenContent(FindContentFolder(options).string(), std::cerr,
                                data / kContentCheckedName, version) != 0)
            return false;
        // The device is asked once SDL runs; the game reads the same answers again from the
        // recording when it is played back.
        const host::sdl::SdlPlatform device;
        setup.platformLanguages = device.PreferredLanguages();
        setup.platformKind = device.Kind();
        const host::Input& input = host::Input::Get();
        setup.screenWidth = input.screenWidth;
        setup.screenHeight = input.screenHeight;
        setup.mobile = input.mobilePlatform;
        recorder = std::make_unique<GameRecorder>(setup, version, options.record, *clock);
        recorder->Begin(data, !memorySaves, input);
        // The file is chosen now, but the text is made only when the callback runs, so it covers
        // the game up to that moment.
        crash = std::make_unique<CrashRecording>(recorder->FaultFile("crash"), [&recorder] {
            return recorder->Ended("crash").ToText();
        });
        return true;
    };
    // The delta is passed by reference, so the recorder sees and can change the very value the
    // step uses.
    run.attach = [&](WindowFrames& frames, host::Scene& scene) {
        frames.beforeStep = [&](float& delta) { recorder->BeforeStep(host::Input::Get(), delta); };
        frames.afterStep = [&recorder, &scene] { recorder->AfterStep(scene); };
    };
    run.closing = [&] {
        std::string error;
        const std::filesystem::path file = recorder->SaveNow("closed", error);
        if (!error.empty()) host::Log::Warning(error);
        if (!file.empty())
            std::printf("match3: the game left unfinished is recorded in %s\n",
                        file.string().c_str());
    };
    run.fault = [&](const std::string& what) -> std::string {
        std::string error;
        const std::filesystem::path file = recorder->SaveNow("fault", error);
        if (file.empty()) return "; its recording could not be written: " + error;
        host::Log::Error("the recording that reproduces it: " + file.string() + " (" + what + ")");
        return "; the recording that reproduces it: " + file.string();
    };
    return RunWindow(options, GameSceneFor(setup, SceneUse::Window), run);
}

}  // namespace

int RunGameWindow(const Options& options) {
    GameSetup setup = WindowGameSetup(options);
    // A player's every game is a new one.
    setup.seed = (std::uint64_t{std::random_device{}()} << 32) ^ std::random_device{}();
    host::Log::Info("game seed " + std::to_string(setup.seed));
    return RunRecordedWindow(options, setup, false);
}

int RunBotWindow(const Options& options) {
    GameSetup setup = WindowGameSetup(options);
    setup.seed = options.seed;
    setup.sceneLevel = options.level;
    setup.mapOffers = false;
    setup.bot = options.bot;
    // Without a data folder the bot's saves stay in memory.
    return RunRecordedWindow(options, setup, options.dataDir.empty());
}

}  // namespace app
