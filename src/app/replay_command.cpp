/*
 * Plays a recorded game again and, without a window, checks that it ends in the state the
 * recording names. RunReplayCommand reads the file and goes by its 'mode': a "play" is set up
 * again from its header and run by PlayHeadless, while a "game" has its scene rebuilt and is
 * stepped with a GameReplayer, by PlayGameRecording or, in a window, by ReplayInWindow. In both of
 * these, BeforeStep prepares a step and AfterStep closes it. The input, app events, level registry
 * and current session are global, so the order of set-up, scene and resets matters.
 */
#include "app/replay_command.hpp"

#include "app/game_recording.hpp"
#include "app/game_scene.hpp"
#include "app/recording_files.hpp"
#include "app/window_runner.hpp"
#include "board/level.hpp"
#include "grid/level_profile.hpp"
#include "host/app_events.hpp"
#include "host/audio.hpp"
#include "host/input.hpp"
#include "host/log.hpp"
#include "host/replay.hpp"
#include "host/resources.hpp"
#include "host/scene.hpp"
#include "host/text_fields.hpp"
#include "session/game_state_hash.hpp"
#include "session/session_assistant.hpp"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <optional>

namespace app {

namespace {

using Zarvo::SessionAssistant;

// A headless playback says only what went wrong: the game's running commentary (the store's
// prices, the pages shown) belongs to the window's log.
class FaultsOnlyLog : public host::LogSink {
  public:
    // Takes the log over for as long as the object lives and puts the earlier sink back at the
    // end. A copy would put it back twice, so copying is off.
    FaultsOnlyLog() : previous_(host::Log::SetSink(this)) {}
    ~FaultsOnlyLog() override { host::Log::SetSink(previous_); }
    FaultsOnlyLog(const FaultsOnlyLog&) = delete;
    FaultsOnlyLog& operator=(const FaultsOnlyLog&) = delete;

    void Write(host::LogLevel level, std::string_view message) override {
        if (level == host::LogLevel::Info) return;
        // A string_view need not end in a zero, so its length is passed along, as the int that
        // %.*s wants.
        std::fprintf(stderr, "match3: %s: %.*s\n",
                     level == host::LogLevel::Warning ? "warning" : "error",
                     static_cast<int>(message.size()), message.data());
    }

  private:
    host::LogSink* previous_;
};

// The game's input as the recording's device had it, before the scene is built (the board's
// framing reads the screen then).
void SetUpInput(const GameSetup& setup) {
    host::Input& input = host::Input::Get();
    input.Reset();
    input.screenWidth = setup.screenWidth;
    input.screenHeight = setup.screenHeight;
    input.mobilePlatform = setup.mobile;
}

// How the recorded game stands once played back, as a play's result.
void Describe(const host::Replay& replay, HeadlessPlayResult& result, const host::Scene& scene) {
    const SessionAssistant* session = SessionAssistant::main;
    const Zarvo::LevelProfile* level = Zarvo::LevelProfile::main.get();
    result.frames = replay.end;
    result.end = replay.Get("result").empty() ? "unfinished" : replay.Get("result");
    // A recording can end with no game on. There is then no score to take, `result.level` stays as
    // the caller set it, and the hash is taken of whatever session there is, null included.
    if (!session || !level) {
        result.state = Zarvo::GameStateHashText(Zarvo::GameStateHash(session, scene.random()));
        return;
    }
    // The game's own outcome replaces the header's once a target or limitation routine is over and
    // play has stopped. Until then the header's 'result', or "unfinished", stands.
    if ((session->targetRoutineIsOver || session->limitationRoutineIsOver) && !session->isPlaying)
        result.end = session->reachedTheTarget ? "won" : "lost";
    result.level = level->level;
    TakeResult(result, *session, *level, scene.random());
}

// The header's level, else the one the scene started.
int RecordedLevel(const host::Replay& replay, const GameSetup& setup) {
    int level = 0;
    return host::ParseNumber(replay.Get("level"), level) ? level : setup.sceneLevel;
}

// How a bot's play was set up, from its recording's header; nothing, with `error` as
// "FILE:LINE: what", when a value is missing or wrong.
std::optional<HeadlessPlayOptions> PlayOptionsFrom(const host::Replay& replay,
                                                   const std::string& file, std::string& error) {
    auto fail = [&](std::string_view key, const std::string& what) {
        error = file + ":" + std::to_string(std::max(1, replay.LineOf(key))) + ": " + what;
        return std::nullopt;
    };
    HeadlessPlayOptions play;
    if (!host::ParseNumber(replay.Get("level"), play.level) || play.level < 1)
        return fail("level", "'level' needs a level number of 1 or more");
    if (!host::ParseNumber(replay.Get("seed"), play.seed))
        return fail("seed", "'seed' needs a whole number");
    play.bot = replay.Get("bot");
    if (play.bot != "greedy" && play.bot != "random")
        return fail("bot", "'bot' is greedy or random");
    const std::string startup = replay.Get("startup-boosters");
    // An empty list skips the loop. For "bombs,rainbow" the comma is at 5, so the first item is
    // "bombs" and `start` becomes 6. No further comma is found, min turns that into the size, 13,
    // and after "rainbow" `start` is 14, which ends the loop. A trailing comma leaves `start`
    // equal to the size, so an empty item is read and refused.
    for (std::size_t start = 0; !startup.empty() && start <= startup.size();) {
        const std::size_t comma = std::min(startup.find(',', start), startup.size());
        const std::string item = startup.substr(start, comma - start);
        if (item != "bombs" && item != "rainbow" && item != "ladybird")
            return fail("startup-boosters", "'" + item + "' is not a start-up booster");
        play.startupBoosters.push_back(item);
        start = comma + 1;
    }
    play.checkInvariants = replay.Get("check-invariants") == "1";
    return play;
}

// The callbacks below capture this function's locals by reference, and `run` points at the
// player's clock, so all of them have to stay alive until RunWindow returns.
int ReplayInWindow(const Options& options, const host::Replay& replay, const GameSetup& setup,
                   const std::filesystem::path& file) {
    std::optional<ScratchFolder> scratch;
    std::string error;
    if (!PrepareRecordedFiles(replay, scratch, error)) {
        std::fprintf(stderr, "match3: %s: %s\n", file.string().c_str(), error.c_str());
        return 1;
    }
    GameReplayer player(replay, setup);
    std::uint64_t skipTo = 0;
    host::ParseNumber(replay.Get("level-start"), skipTo);
    HeadlessPlayResult result;
    result.seed = setup.seed;
    result.bot = setup.bot.empty() ? "player" : setup.bot;
    result.level = RecordedLevel(replay, setup);
    bool told = false;
    std::string fault;
    const std::clock_t cpuStart = std::clock();

    WindowRun run;
    run.seed = setup.seed;
    run.clock = &player.clock();
    run.saves = scratch ? scratch->path() : std::filesystem::path();
    run.replaySpeed = options.speed;
    run.replaySkipTo = skipTo;
    run.fixedWidth = setup.screenWidth;
    run.fixedHeight = setup.screenHeight;
    // Compares the window's size with the recording's before SetUpInput overwrites it. A
    // difference is only told: the playback goes on with the recorded size.
    run.before = [&](const std::filesystem::path&) {
        int width = 0, height = 0;
        const host::Input& shown = host::Input::Get();
        width = shown.screenWidth;
        height = shown.screenHeight;
        if (width != setup.screenWidth || height != setup.screenHeight)
            std::fprintf(stderr,
                         "match3: %s: played on a %dx%d screen; this window is %dx%d, so the "
                         "picture is cut or framed\n",
                         file.string().c_str(), setup.screenWidth, setup.screenHeight, width,
                         height);
        SetUpInput(setup);
        return true;
    };
    run.attach = [&](WindowFrames& frames, host::Scene& scene) {
        frames.beforeStep = [&](float& delta) {
            // After the first fault BeforeStep is not called again, so the message is printed
            // once, and replayDone below reports the end.
            if (fault.empty() && !player.BeforeStep(host::Input::Get(), scene, delta, fault))
                std::fprintf(stderr, "match3: %s: %s\n", file.string().c_str(), fault.c_str());
        };
        frames.afterStep = [&] {
            player.AfterStep();
            // `told` keeps the result to one line even when more steps run after the end.
            if (player.done() && !told) {
                // The end of the recording: the same line as without a window.
                Describe(replay, result, scene);
                result.cpuSeconds = static_cast<double>(std::clock() - cpuStart) / CLOCKS_PER_SEC;
                std::printf("%s\n", result.ToJson().c_str());
                std::fflush(stdout);
                told = true;
            }
        };
    };
    run.replayDone = [&] { return player.done() || !fault.empty(); };
    const int status = RunWindow(options, GameSceneFor(setup, SceneUse::WindowPlayback), run);
    // The window's own failure status wins; otherwise a playback fault gives 1.
    return status != 0 ? status : fault.empty() ? 0 : 1;
}

}  // namespace

// Fills `result` from the header first, so a failed playback still names its seed, bot and level.
// An `error` left empty is how the caller knows that the playback got through.
HeadlessPlayResult PlayGameRecording(const host::Replay& replay, const GameSetup& setup,
                                     const std::filesystem::path& content, std::string& error) {
    HeadlessPlayResult result;
    result.seed = setup.seed;
    result.bot = setup.bot.empty() ? "player" : setup.bot;
    result.level = RecordedLevel(replay, setup);
    const std::clock_t cpuStart = std::clock();
    error.clear();
    std::optional<ScratchFolder> scratch;
    if (!PrepareRecordedFiles(replay, scratch, error)) return result;
    // What an earlier game in this process left in the global registries must not reach this one.
    // They are reset again after the scene for the same reason.
    Zarvo::Level::ResetRegistry();
    host::AppEvents::Get().Reset();
    SetUpInput(setup);
    // Declared before the scene, as are `scratch` and `audio`, so that the clock, the saves folder
    // and the sound outlive the scene that uses them.
    GameReplayer player(replay, setup);
    host::SilentAudio audio;
    // The builder owns the saves and the store the scene plays with: it outlives the scene.
    const SceneBuilder build = GameSceneFor(setup, SceneUse::Playback);
    {
        host::Scene scene(setup.seed);
        const SceneServices services{audio, content,    scratch ? scratch->path() : "",
                                     {},    setup.seed, &player.clock()};
        if (build(scene, services, error)) {
            host::Input& input = host::Input::Get();
            // The step's length comes from the player, not from a real clock. BeforeStep has to
            // run before Step, so the game sees that step's input, and EndFrame after it. A fault
            // stops the loop before the step is taken.
            while (!player.done()) {
                float delta = 0.0f;
                if (!player.BeforeStep(input, scene, delta, error)) break;
                scene.Step(delta);
                input.EndFrame();
                player.AfterStep();
            }
            if (error.empty()) Describe(replay, result, scene);
        }
        // Sent while the scene still exists, so its listeners can act on it; the resets follow
        // once the block has destroyed the scene.
        host::AppEvents::Get().NotifyQuit();
    }
    host::AppEvents::Get().Reset();
    host::Input::Get().Reset();
    Zarvo::Level::ResetRegistry();
    result.cpuSeconds = static_cast<double>(std::clock() - cpuStart) / CLOCKS_PER_SEC;
    return result;
}

int RunReplayCommand(const Options& options) {
    const std::filesystem::path folder = FindContentFolder(options);
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) {
        std::fprintf(stderr, "match3: content folder %s does not exist\n", folder.string().c_str());
        return 1;
    }
    const std::string file = options.replay;
    std::string error;
    const std::optional<host::Replay> replay = ReadRecording(file, folder, error);
    if (!replay) {
        std::fprintf(stderr, "match3: %s\n", error.c_str());
        return 1;
    }
    const std::string mode = replay->Get("mode");
    HeadlessPlayResult result;
    if (mode == "play") {
        if (!options.headless) {
            std::fprintf(stderr,
                         "match3: %s:%d: a play without a window was recorded; it plays back "
                         "with --headless (to watch a bot, 'match3 play --level N --bot greedy')\n",
                         file.c_str(), replay->LineOf("mode"));
            return 1;
        }
        std::optional<HeadlessPlayOptions> play = PlayOptionsFrom(*replay, file, error);
        if (!play) {
            std::fprintf(stderr, "match3: %s\n", error.c_str());
            return 1;
        }
        // Either the command line or the recording can turn the checks on; neither turns them off.
        play->checkInvariants = options.checkInvariants || play->checkInvariants;
        // Borrowed: it points into `replay` above, which outlives the call.
        play->replay = &*replay;
        result = PlayHeadless(*play, host::FolderResources(folder), error);
    } else if (mode == "game") {
        const std::optional<GameSetup> setup = GameSetup::ReadFrom(*replay, file, error);
        if (!setup) {
            std::fprintf(stderr, "match3: %s\n", error.c_str());
            return 1;
        }
        if (!options.headless) return ReplayInWindow(options, *replay, *setup, file);
        // Held until the end of this branch, so the earlier log sink is back before the results
        // are printed.
        const FaultsOnlyLog quiet;
        result = PlayGameRecording(*replay, *setup, folder, error);
    } else {
        std::fprintf(stderr, "match3: %s:%d: 'mode' is play (without a window) or game\n",
                     file.c_str(), std::max(1, replay->LineOf("mode")));
        return 1;
    }
    if (!error.empty()) {
        std::fprintf(stderr, "match3: %s: %s", file.c_str(), error.c_str());
        if (!error.ends_with('\n')) std::fputc('\n', stderr);
        return 1;
    }
    // The result goes to stdout and the remarks to stderr, so a program reading the output gets
    // the JSON line alone.
    std::printf("%s\n", result.ToJson().c_str());
    if (result.unplayed > 0)
        std::fprintf(stderr,
                     "match3: %s: the game ended at frame %llu; the %zu recorded actions after it "
                     "were not played\n",
                     file.c_str(), static_cast<unsigned long long>(result.frames), result.unplayed);
    const std::string recorded = replay->Get("state");
    // A recording without a 'state' is not compared. Otherwise a different hash means this playing
    // parted from the recorded game.
    if (!recorded.empty() && recorded != result.state) {
        std::fprintf(stderr,
                     "match3: %s:%d: this build played the recording to state %s; the game "
                     "recorded ended on %s\n",
                     file.c_str(), replay->LineOf("state"), result.state.c_str(), recorded.c_str());
        return 1;
    }
    // A lost or unfinished game still exits 0: the status tells how the playback went, not the
    // game.
    return result.end == "stalled" || result.end == "broken" ? 1 : 0;
}

}  // namespace app
