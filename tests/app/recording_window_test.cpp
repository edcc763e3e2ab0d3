/*
 * Plays the game in a real window through SDL events or a bot, records it, then plays the
 * recording back and compares score, moves and a hash of the game state. The fixture wires a
 * recorder around each step of the window's frames: one hook runs before the step and one after
 * it. Playback builds its own game, and the game's objects are reached through globals such as
 * SessionAssistant::main, so results are read from the window before its scene is destroyed. The
 * last tests leave the window out and check which recordings a folder keeps and how damaged ones
 * are refused.
 */
#include "app/content_version.hpp"
#include "app/game_recording.hpp"
#include "app/game_scene.hpp"
#include "app/recording_files.hpp"
#include "app/replay_command.hpp"
#include "app/window_harness.hpp"
#include "app/window_runner.hpp"
#include "board/level.hpp"
#include "board/slot.hpp"
#include "host/input.hpp"
#include "host/scene.hpp"
#include "input/control_assistant.hpp"
#include "session/game_state_hash.hpp"
#include "session/session_assistant.hpp"
#include "support/temp_dir.hpp"
#include "ui/game_camera.hpp"
#include "ui/ui_assistant.hpp"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace app {
namespace {

using Zarvo::SessionAssistant;
using Zarvo::Slot;

const std::filesystem::path kContent(MATCH3_SOURCE_CONTENT);

// The window's game with its recorder, as RunGameWindow assembles them, driven by SDL events.
class RecordingWindowTest : public ::testing::Test, protected WindowHarness {
  protected:
    void SetUp() override { ASSERT_TRUE(Start()); }
    void TearDown() override {
        // The frames were built on references to the scene and the harness's window, so they go
        // first, then the scene, and the harness stops last.
        frames.reset();
        scene.reset();
        Stop();
    }

    // The window's size goes into the setup before anything else, because the recorder and the
    // scene are both made from it. Recorder and scene also get the same clock and the same data
    // folder.
    void BuildRecorded(GameSetup setup) {
        const host::Input& input = host::Input::Get();
        setup.screenWidth = input.screenWidth;
        setup.screenHeight = input.screenHeight;
        recorder = std::make_unique<GameRecorder>(setup, ContentVersion(kContent), "", clock);
        recorder->Begin(data.path(), true, input);
        build = GameSceneFor(setup, SceneUse::Playback);
        // The level registry is global, so levels left by an earlier scene are dropped before this
        // one loads its own.
        Zarvo::Level::ResetRegistry();
        scene = std::make_unique<host::Scene>(setup.seed);
        std::string error;
        ASSERT_TRUE(build(
            *scene, SceneServices{audio, kContent, data.path(), {}, setup.seed, &clock}, error))
            << error;
        frames = std::make_unique<WindowFrames>(*window, *scene, *renderer);
        // The recorder sees the input and the step's length before the scene steps. It takes delta
        // by reference, as the hook does, so the value it leaves there is the one the frame goes
        // on with.
        frames->beforeStep = [this](float& delta) {
            recorder->BeforeStep(host::Input::Get(), delta);
        };
        frames->afterStep = [this] { recorder->AfterStep(*scene); };
    }

    // True when a drag can be taken as a move: a level is being played, nothing is falling or
    // swapping, the field page is open and the camera has arrived. The distance is compared
    // squared, so 1e-6 means within 0.001 units of the target.
    static bool BoardAtRestInView() {
        const SessionAssistant* session = SessionAssistant::main;
        const Zarvo::GameCamera* camera = Zarvo::GameCamera::main;
        return session && session->isPlaying && session->CanIWait() && !session->swaping &&
               Zarvo::UIAssistant::main->currentPage == "Field" && camera && camera->playing &&
               (camera->node().localPosition - camera->targetPosition).sqrMagnitude() < 1e-6f;
    }

    // The position depends on where the camera is now, so ask only once the board is at rest in
    // view. The cell must hold a slot, as the result of GetSlot is used unchecked.
    host::Vector2 CellOnScreen(Zarvo::Utils::int2 c) const {
        const auto* camera = Zarvo::ControlAssistant::main->controlCamera.get();
        return camera->WorldToScreenPoint(Slot::GetSlot(c)->node().position());
    }

    // What the window shows of the game now, and the recording played back without one.
    struct Seen {
        int score = 0;
        int moves = 0;
        std::string state;
    };
    // Reads the session through its global, so the scene must still be alive. The hash takes in
    // the scene's random generator too: two games that look alike but would draw different numbers
    // next do not match.
    static Seen Now(const host::Scene& scene) {
        const SessionAssistant& s = *SessionAssistant::main;
        return {s.score, s.swapEvent,
                Zarvo::GameStateHashText(Zarvo::GameStateHash(&s, scene.random()))};
    }
    // Destroys the window's game before playing the file, so Now() must be called earlier. It
    // returns a value, which rules out ASSERT_ macros; a file that cannot be read therefore fails
    // an EXPECT_ and gives back a default result.
    HeadlessPlayResult PlayBack(const std::filesystem::path& file) {
        frames.reset();
        scene.reset();
        std::string error;
        const std::optional<host::Replay> replay = ReadRecording(file, kContent, error);
        EXPECT_TRUE(replay) << error;
        if (!replay) return {};
        const std::optional<GameSetup> setup = GameSetup::ReadFrom(*replay, file.string(), error);
        EXPECT_TRUE(setup) << error;
        if (!setup) return {};
        HeadlessPlayResult result = PlayGameRecording(*replay, *setup, kContent, error);
        EXPECT_EQ(error, "");
        return result;
    }

    // Holds the saves and the recordings folder of one test.
    test::TempDir data;
    std::unique_ptr<GameRecorder> recorder;
    SceneBuilder build;
};

TEST_F(RecordingWindowTest, AGamePlayedByMouseDragsPlaysBackHeadlessToTheSameScoreMovesAndState) {
    GameSetup setup;
    setup.seed = 21;
    BuildRecorded(setup);  // a first run: straight into level 1
    for (int move = 0; move < 3; ++move) {
        ASSERT_TRUE(FramesUntil(BoardAtRestInView, 1800)) << "move " << move;
        // Frames with no input between moves, so the recording also has to keep stretches of
        // waiting.
        for (int rest = 0; rest < 20; ++rest)
            frames->Frame(kFrame);
        const auto moves = SessionAssistant::main->FindMoves();
        ASSERT_FALSE(moves.empty());
        DragWith(false, CellOnScreen(moves.front().from), CellOnScreen(moves.front().to));
        // swapEvent counts the swaps made: after the first drag (move 0) it must reach 1, after
        // the third 3. Waiting for it proves the drag was taken as a move.
        ASSERT_TRUE(
            FramesUntil([&] { return SessionAssistant::main->swapEvent == move + 1; }, 120));
    }
    ASSERT_TRUE(FramesUntil(BoardAtRestInView, 1800));
    // A drag that is not a move, and a click on the board, are part of the game too.
    DragWith(false, CellOnScreen({0, 0}), CellOnScreen({0, 0}) + host::Vector2{3.0f, 2.0f});
    // The drag above covers only 3 by 2 pixels and this click has no drag at all, so swapEvent
    // must still be 3 below.
    Click(CellOnScreen({1, 1}));
    for (int i = 0; i < 30; ++i)
        frames->Frame(kFrame);
    // Taken before saving and playing back, since PlayBack destroys this scene.
    const Seen shown = Now(*scene);
    ASSERT_EQ(shown.moves, 3);
    ASSERT_GT(shown.score, 0);

    std::string error;
    const std::filesystem::path file = recorder->SaveNow("closed", error);
    ASSERT_FALSE(file.empty()) << error;
    EXPECT_EQ(file.parent_path(), data.path() / kRecordingsFolder);

    // scripts/record-replays.sh keeps this game as one of the shipped recordings.
    if (const char* keep = std::getenv("MATCH3_KEEP_RECORDING")) {
        std::filesystem::copy_file(file, keep, std::filesystem::copy_options::overwrite_existing);
    }

    const HeadlessPlayResult played = PlayBack(file);
    EXPECT_EQ(played.level, 1);
    EXPECT_EQ(played.score, shown.score);
    EXPECT_EQ(played.movesMade, shown.moves);
    EXPECT_EQ(played.state, shown.state);
    EXPECT_EQ(played.end, "closed");
}

TEST_F(RecordingWindowTest, ABotsLevelInTheWindowIsKeptAtItsEndAndPlaysBackToIt) {
    GameSetup setup;
    setup.seed = 4;
    setup.sceneLevel = 2;
    setup.mapOffers = false;
    setup.bot = "greedy";
    BuildRecorded(setup);
    // The limit of 36000 frames is ten minutes at 60 frames a second; the wait ends as soon as the
    // recorder has kept a finished level.
    ASSERT_TRUE(FramesUntil([&] { return recorder->lastKept().has_value(); }, 60 * 60 * 10));
    // A copy, so the values to compare with stay put while the game is torn down and played again.
    const RecordedEnd kept = *recorder->lastKept();
    EXPECT_EQ(kept.level, 2);
    EXPECT_TRUE(kept.result == "won" || kept.result == "lost") << kept.result;
    // Must come before any further frame, which could move the scene on from the state that was
    // kept.
    EXPECT_EQ(kept.state, Now(*scene).state) << "kept on the frame the level ended";
    ASSERT_TRUE(std::filesystem::exists(kept.file));

    const HeadlessPlayResult played = PlayBack(kept.file);
    EXPECT_EQ(played.end, kept.result);
    EXPECT_EQ(played.score, kept.score);
    EXPECT_EQ(played.movesMade, kept.movesMade);
    EXPECT_EQ(played.state, kept.state);
}

TEST_F(RecordingWindowTest, AWindowShowsARecordingFourStepsAFrameAndTheViewersDragsNeverReachIt) {
    const std::filesystem::path file =
        std::filesystem::path(MATCH3_SOURCE_REPLAYS) / "window-level-01-mouse.replay";
    std::string error;
    const std::optional<host::Replay> replay = ReadRecording(file, kContent, error);
    ASSERT_TRUE(replay) << error;
    const std::optional<GameSetup> setup = GameSetup::ReadFrom(*replay, file.string(), error);
    ASSERT_TRUE(setup) << error;
    // Declared ahead of the services that use its path, and kept to the end of the test so the
    // folder outlives the game's use of it. It stays empty when the recording needs no files.
    std::optional<ScratchFolder> saves;
    ASSERT_TRUE(PrepareRecordedFiles(*replay, saves, error)) << error;

    GameReplayer player(*replay, *setup);
    host::Input& input = host::Input::Get();
    input.Reset();
    // The recording's own screen size, not the window's: recorded pointer positions only hit the
    // same cells at the size they were made for.
    input.screenWidth = setup->screenWidth;
    input.screenHeight = setup->screenHeight;
    build = GameSceneFor(*setup, SceneUse::WindowPlayback);
    Zarvo::Level::ResetRegistry();
    scene = std::make_unique<host::Scene>(setup->seed);
    const std::filesystem::path savesDir = saves ? saves->path() : std::filesystem::path();
    ASSERT_TRUE(build(
        *scene, SceneServices{audio, kContent, savesDir, {}, setup->seed, &player.clock()}, error))
        << error;
    frames = std::make_unique<WindowFrames>(*window, *scene, *renderer);
    host::Input viewer;
    // Window events go to this separate input, while the player below writes to the one the game
    // reads. Without the sink the viewer's drags would mix with the recorded ones.
    frames->SetInputSink(&viewer);
    frames->beforeStep = [&](float& delta) {
        ASSERT_TRUE(player.BeforeStep(host::Input::Get(), *scene, delta, error)) << error;
    };
    frames->afterStep = [&] { player.AfterStep(); };

    int shown = 0;
    while (!player.done()) {
        // The viewer drags across the board, as a swap would, all through the game.
        const host::Vector2 at{static_cast<float>(60 + (shown / 3 * 53) % 300),
                               static_cast<float>(250 + (shown / 3 * 71) % 300)};
        // Each drag lasts three frames: press, move, release. Drag 0 starts at (60, 250) and goes
        // 60 pixels along x; drag 1 starts at (113, 321) and goes 60 back along y, and so on by
        // turns.
        const host::Vector2 by{shown / 3 % 2 ? 0.0f : 60.0f, shown / 3 % 2 ? -60.0f : 0.0f};
        switch (shown % 3) {
            case 0:
                PushMouse(SDL_MOUSEBUTTONDOWN, at);
                break;
            case 1:
                PushMouse(SDL_MOUSEMOTION, at + by);
                break;
            default:
                PushMouse(SDL_MOUSEBUTTONUP, at + by);
                break;
        }
        frames->TakeEvents(0.0);
        // Three steps without drawing and one with it make four a frame. The recording may end at
        // any of them, so done() is asked before each.
        for (int step = 1; step < 4 && !player.done(); ++step)
            frames->StepOnly(kFrame);
        if (!player.done()) frames->StepAndDraw(kFrame);
        ++shown;
    }
    // The values in the file were written when the game was recorded, so a single drag of the
    // viewer reaching the game would show up here.
    EXPECT_EQ(Now(*scene).state, replay->Get("state"));
    EXPECT_EQ(std::to_string(SessionAssistant::main->score), replay->Get("score"));
    // The extra one allows for a last, partly filled frame: 10 steps take frames of 4, 4 and 2,
    // which is 10 / 4 + 1 = 3.
    EXPECT_LE(static_cast<std::uint64_t>(shown), replay->end / 4 + 1) << "four steps a frame";
    EXPECT_GT(frames->framesDrawn(), 0);
}

TEST(KeptRecordings, OnlyTheNewestFewOfEachLevelStay) {
    test::TempDir data;
    host::Replay replay;
    std::string error;
    // Two more than the limit, so recordings 1 and 2 of level 7 must go and 3 to 5 stay. Numbers
    // are not used again after a removal.
    for (int i = 0; i < kRecordingsKeptPerLevel + 2; ++i)
        ASSERT_FALSE(KeepRecording(data.path(), 7, replay, error).empty()) << error;
    // Another level has its own numbering and its own limit, so this one removes nothing of level
    // 7.
    ASSERT_FALSE(KeepRecording(data.path(), 8, replay, error).empty());
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(data.path() / kRecordingsFolder))
        names.push_back(entry.path().filename().string());
    // A directory is listed in no particular order.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"level-007-3.replay", "level-007-4.replay",
                                               "level-007-5.replay", "level-008-1.replay"}));
}

TEST(ReadRecording, DamageAndOtherContentAreRefusedWithTheFileAndLine) {
    test::TempDir folder;
    const std::filesystem::path file = folder.path() / "r.replay";
    auto write = [&](const std::string& text) { std::ofstream(file, std::ios::binary) << text; };
    const std::string content = ContentVersion(kContent);
    struct Case {
        std::string text;
        std::string error;
    };
    const Case cases[] = {
        {"match3-replay 2\ncontent " + content + "\nevents\n1 delta x\nend 3\n",
         ":4: a step's delta"},
        {"match3-replay 2\ncontent " + content + "\nevents\n", ":4: the recording stops"},
        {"match3-replay 9\n", ":1: recorded by a newer match3 (format 9)"},
        {"match3-replay 2\nseed 1\ncontent 0123456789abcdef\nevents\nend 0\n",
         ":3: recorded on other content"},
        {"match3-replay 2\nevents\nend 0\n", ":1: the recording does not say which content"},
        {"match3-replay 2\ncontent " + content +
             "\nfile ../../etc/passwd\nend-file\nevents\nend 0\n",
         ":1: the recording carries a file '../../etc/passwd'"},
    };
    for (const Case& c : cases) {
        write(c.text);
        std::string error;
        EXPECT_FALSE(ReadRecording(file, kContent, error)) << c.text;
        // Finding the text at position 0 means the message starts with it; more words may follow.
        EXPECT_EQ(error.rfind(file.string() + c.error, 0), 0u) << error;
    }
}

}  // namespace
}  // namespace app
