/*
 * Builds levels on a fixture board, drives the session frame by frame and checks how it judges
 * targets, spends moves and time, ends by win, loss or quit, and changes the profile. Outside the
 * target tests, a SessionRig holds the state: Play registers and builds a level, RunUntil steps
 * the board until a condition holds or its frames run out, and the test then reads the session and
 * the local profile. Tests steer by writing session fields such as movesCount, score and swapEvent
 * instead of making swaps. Level::all, Slot::folder, the time scale and AppEvents sit outside any
 * one rig.
 */
#include "board/board_fixture.hpp"
#include "chips/i_block.hpp"
#include "chips/jelly.hpp"
#include "host/app_events.hpp"
#include "host/clock.hpp"
#include "host/key_value_store.hpp"
#include "host/node.hpp"
#include "host/time.hpp"
#include "profile/profile_assistant.hpp"
#include "session/session_assistant.hpp"
#include "ui/game_camera.hpp"
#include "ui/ui_assistant.hpp"

#include <gtest/gtest.h>

#include <functional>

namespace Zarvo {
namespace {

using testing::BoardFixture;
using testing::BoardSpec;

// A board with one move and generators on top, so play can go on after matches.
const std::vector<std::string> kPlayable{"+ + + +", "R G R R", "G B G Y", "B Y B G"};

// A whole session on the fixture board, with a profile kept in memory.
struct SessionRig {
    // The store and the clock are declared before the board, so they are destroyed after it. The
    // ProfileAssistant living in the board's scene is handed both and must not outlive them.
    host::MemoryKeyValueStore store;
    host::FakeClock clock;
    BoardFixture board;
    ProfileAssistant* profiles = nullptr;

    SessionRig() {
        store.SetInt(ProfileAssistant::kFirstPassKey, 1);  // no first-pass start of level 1
        profiles = board.scene()
                       .CreateNode("ProfileAssistant")
                       ->AddComponent<ProfileAssistant>(store, clock);
        // A frame passes before local_profile is dereferenced. Setting the lives last makes 3 the
        // number that later expectations count from: 2 after a loss, 4 after a win.
        board.Step();
        profiles->local_profile->Set(ProfileAssistant::kLife, 3);
    }

    // Level 1 of two registered levels, built and playing.
    bool Play(nlohmann::json level, std::vector<std::string> rows = kPlayable) {
        // A null profile means the board could not be described; nothing is registered or built
        // then, and the callers assert on the returned false.
        auto profile = board.MakeProfile(BoardSpec{std::move(rows), std::move(level)});
        if (!profile) return false;
        // Set after the JSON has been read, so the level number is 1 whatever a test passes. The
        // scores below are looked up under that number.
        profile->level = 1;
        Level::all[1] = profile;
        // Level 2 exists so that a win has somewhere to move current_level to. It is a separate
        // object, but a copy taken after the line above: its own level field still says 1 and only
        // the map key differs.
        Level::all[2] = std::make_shared<LevelProfile>(*profile);
        return board.Build(profile);
    }

    SessionAssistant& session() { return *board.session; }
    UserProfile& user() { return *profiles->local_profile; }
    int lives() { return user().Get(ProfileAssistant::kLife); }

    // The budget counts frames at 60 a second, so 10.0f allows 600 steps. The condition is asked
    // before each step, so one that already holds costs no frame, and once more at the end, so one
    // met by the last step still counts.
    bool RunUntil(const std::function<bool()>& done, float seconds) {
        for (int f = 0; f < static_cast<int>(seconds * 60.0f); ++f) {
            if (done()) return true;
            board.Step();
        }
        return done();
    }
};

// One row of the success table: the board to build, a change made to it afterwards, and the answer
// expected then. A null change leaves the board as built and also skips the frame that follows a
// change.
struct SuccessCase {
    const char* name;
    const char* target;
    BoardSpec spec;
    std::function<void(BoardFixture&)> change;
    bool expected;
};

TEST(SessionTargets, EachGoalHasItsSuccessTest) {
    // The boards in the jam rows are one row high and two cells wide, so x = 0 and x = 1 cover
    // them and x = 0 alone leaves a gap.
    auto jamAt = [](int x) { return nlohmann::json{{"at", {x, 0}}, {"jam", "Jam A"}}; };
    const nlohmann::json emptyExit = {{"at", {0, 0}}, {"chip", ""}};
    // The array is captured by value because the returned function runs long after this call has
    // ended.
    auto owed = [](std::array<std::int32_t, 6> left) {
        return [left](BoardFixture& b) { b.session->countOfEachTargetCount = left; };
    };
    auto collected = [](std::int32_t drops) {
        return [drops](BoardFixture& b) { b.session->targetSugarDropsCount = drops; };
    };
    // The goal asks for 3 of entry 1, while countOfEachTargetCount holds what is still owed. One
    // left fails, and -2 passes, so the test must accept a count that went below zero.
    const nlohmann::json colour = {{"countOfEachTargetCount", {0, 3}}};
    const std::vector<SuccessCase> cases{
        {"none", "None", {{"R G"}}, nullptr, true},
        {"jelly left", "Jelly", {{"J R"}}, nullptr, false},
        {"jelly cleared",
         "Jelly",
         {{"J R"}},
         [](BoardFixture& b) { b.SlotAt(0, 0)->jelly->node().Destroy(); },
         true},
        {"block left", "Block", {{"X R"}}, nullptr, false},
        {"block broken",
         "Block",
         {{"X R"}},
         [](BoardFixture& b) { b.SlotAt(0, 0)->block->node().Destroy(); },
         true},
        {"colour still owed", "Color", {{"R G"}, colour}, owed({0, 1, 0, 0, 0, 0}), false},
        {"colour overshot", "Color", {{"R G"}, colour}, owed({0, -2, 0, 0, 0, 0}), true},
        {"drop still on the board",
         "SugarDrop",
         {{"D R", "_ G", "E B"}, {{"targetSugarDropsCount", 1}, {"cells", {emptyExit}}}},
         collected(1),
         false},
        {"drops all down",
         "SugarDrop",
         {{"R G", "E B"}, {{"targetSugarDropsCount", 1}, {"cells", {emptyExit}}}},
         collected(1),
         true},
        {"too few drops",
         "SugarDrop",
         {{"R G", "E B"}, {{"targetSugarDropsCount", 2}, {"cells", {emptyExit}}}},
         collected(1),
         false},
        {"jam everywhere", "Jam", {{"R G"}, {{"cells", {jamAt(0), jamAt(1)}}}}, nullptr, true},
        {"a cell without jam", "Jam", {{"R G"}, {{"cells", {jamAt(0)}}}}, nullptr, false},
    };
    // A fresh board for each row keeps a jelly or block destroyed in one case from reaching the
    // next.
    for (const SuccessCase& c : cases) {
        SCOPED_TRACE(c.name);
        BoardFixture board;
        BoardSpec spec = c.spec;
        spec.level["target"] = c.target;
        ASSERT_TRUE(board.Build(spec));
        if (c.change) {
            c.change(board);
            // Gives a destroyed node a frame to go before the success function looks at the board.
            board.Step();
        }
        const std::function<bool()> success =
            board.session->SuccessTest(LevelProfile::main->target);
        // Calling an empty std::function throws, so the table stops here if a goal has no test.
        ASSERT_TRUE(success);
        EXPECT_EQ(success(), c.expected);
    }
    BoardFixture board;
    // No row above uses the value 9. It has to give an empty std::function, which reads as false,
    // not a callable that answers false.
    EXPECT_FALSE(board.session->SuccessTest(static_cast<FieldTarget>(9)));
}

TEST(SessionTargets, StarsFollowTheThresholds) {
    LevelProfile level;
    level.firstStarScore = 100;
    level.secondStarScore = 200;
    level.thirdStarScore = 300;
    // The thresholds are inclusive: 99 gives no star and 100 gives one. Beyond the third threshold
    // the count stays at 3.
    const std::vector<std::pair<int, int>> table{{0, 0},   {99, 0},  {100, 1}, {199, 1},
                                                 {200, 2}, {300, 3}, {5000, 3}};
    for (auto [score, stars] : table)
        EXPECT_EQ(SessionAssistant::StarsFor(level, score), stars) << score;
}

TEST(SessionLimits, LastMoveLeadsToTheOfferThenDeclinedToTheLoss) {
    SessionRig rig;
    // Star scores this far out of reach keep the target from being met, so the limit alone decides
    // how the level ends.
    ASSERT_TRUE(rig.Play({{"limit", 2},
                          {"firstStarScore", 100000},
                          {"secondStarScore", 100001},
                          {"thirdStarScore", 100002}}));
    SessionAssistant& s = rig.session();
    // Writing 0 stands in for the swaps. The session notices on a later frame, and wait turning
    // true shows that the offer is up.
    s.movesCount = 0;
    ASSERT_TRUE(rig.RunUntil([&] { return s.wait; }, 10.0f));
    // While the offer is open the level is not over yet; both flags change only after it has been
    // declined.
    EXPECT_TRUE(s.isPlaying);
    EXPECT_FALSE(s.limitationRoutineIsOver);
    // The offer waits for an answer however long it takes.
    rig.board.StepSeconds(3.0f);
    EXPECT_TRUE(s.wait);
    // Continue without extra moves is the refusal. The loss follows over later frames, hence the
    // second RunUntil, and costs one life: 3 becomes 2.
    s.Continue();
    ASSERT_TRUE(rig.RunUntil([&] { return !s.isPlaying; }, 10.0f));
    EXPECT_TRUE(s.outOfLimit);
    EXPECT_TRUE(s.limitationRoutineIsOver);
    EXPECT_FALSE(s.reachedTheTarget);
    EXPECT_EQ(rig.lives(), 2);
}

TEST(SessionLimits, ExtraMovesNeedAnItemAndLetPlayGoOn) {
    SessionRig rig;
    ASSERT_TRUE(rig.Play({{"limit", 2},
                          {"firstStarScore", 100000},
                          {"secondStarScore", 100001},
                          {"thirdStarScore", 100002}}));
    SessionAssistant& s = rig.session();
    s.movesCount = 0;
    ASSERT_TRUE(rig.RunUntil([&] { return s.wait; }, 10.0f));
    s.AddExtraMoves();  // owns none: the offer stays
    EXPECT_TRUE(s.wait);
    EXPECT_EQ(s.movesCount, 0);
    // One of the two items is used up and buys five moves, so "move" goes from 2 to 1 and
    // movesCount from 0 to 5. The offer closes within the same call, with no frame in between.
    rig.user().Set("move", 2);
    s.AddExtraMoves();
    EXPECT_FALSE(s.wait);
    EXPECT_EQ(s.movesCount, 5);
    EXPECT_EQ(rig.user().Get("move"), 1);
    // Three more seconds show that the session went back to play instead of carrying on to the
    // loss.
    rig.board.StepSeconds(3.0f);
    EXPECT_TRUE(s.isPlaying);
    EXPECT_FALSE(s.limitationRoutineIsOver);
    EXPECT_FALSE(s.wait);
}

TEST(SessionLimits, TimeTakesTheFirstSecondAtOnceAndNoneAtAnotherSpeed) {
    SessionRig rig;
    ASSERT_TRUE(rig.Play({{"limitation", "Time"},
                          {"limit", 60},
                          {"firstStarScore", 100000},
                          {"secondStarScore", 100001},
                          {"thirdStarScore", 100002}}));
    SessionAssistant& s = rig.session();
    // Play has already taken the first second, 60 to 59, before the test steps the board itself.
    EXPECT_FLOAT_EQ(s.timeLeft, 59.0f);
    // The extra 0.05 s puts the check safely past the next tick instead of right on it.
    rig.board.StepSeconds(1.05f);
    EXPECT_FLOAT_EQ(s.timeLeft, 58.0f);
    // At half speed 4.1 s would be enough for two ticks of game time, yet the count stays at 58:
    // the countdown is skipped, not merely slowed.
    host::Time::SetTimeScale(0.5f);
    rig.board.StepSeconds(4.1f);  // two seconds of game time
    EXPECT_FLOAT_EQ(s.timeLeft, 58.0f);
    // The time scale is shared, so it has to go back to 1 for the last tick and for later tests.
    // The skipped time is not made up: one second takes 58 to 57.
    host::Time::SetTimeScale(1.0f);
    rig.board.StepSeconds(1.0f);
    EXPECT_FLOAT_EQ(s.timeLeft, 57.0f);
}

TEST(SessionEnd, AReachedTargetWinsThroughTheBonusPhaseAndUpdatesTheProfile) {
    SessionRig rig;
    ASSERT_TRUE(rig.Play(
        {{"limit", 11}, {"firstStarScore", 10}, {"secondStarScore", 20}, {"thirdStarScore", 30}}));
    SessionAssistant& s = rig.session();
    // 30 meets all three thresholds with the 11 moves unspent, and those moves are what the bonus
    // phase has to use up.
    s.score = 30;
    // The target is recognised first, with input already off; the level ends later, after the
    // bonus phase, which gets a far longer budget.
    ASSERT_TRUE(rig.RunUntil([&] { return s.targetRoutineIsOver; }, 2.0f));
    EXPECT_TRUE(s.reachedTheTarget);
    EXPECT_FALSE(s.iteraction);
    ASSERT_TRUE(rig.RunUntil([&] { return !s.isPlaying; }, 60.0f));
    // Every move left went into the bonus, whether or not it found a chip to become.
    EXPECT_EQ(s.movesCount, 0);
    EXPECT_LE(s.bonusBombs, 11);
    // The best score is compared with s.score, not with 30, because the bonus may have added
    // points. The win also gives a life on top of the 3.
    EXPECT_EQ(rig.user().current_level, 2);
    EXPECT_EQ(rig.user().GetScore(1), s.score);
    EXPECT_GE(s.score, 30);
    EXPECT_EQ(rig.lives(), 4);
    EXPECT_EQ(rig.store.GetInt(ProfileAssistant::kFirstPassKey), 1);
    EXPECT_FALSE(Slot::folder);
}

TEST(SessionEnd, ReplayingWithALowerScoreKeepsTheBestAndTheLevel) {
    SessionRig rig;
    // Set before Play, so the session meets a profile that has already finished level 1 and gone
    // on to level 3.
    rig.user().SetScore(1, 5000);
    rig.user().current_level = 3;
    ASSERT_TRUE(rig.Play(
        {{"limit", 1}, {"firstStarScore", 10}, {"secondStarScore", 20}, {"thirdStarScore", 30}}));
    // A single move left keeps the bonus small, so 40 points cannot grow to the 5000 on record.
    rig.session().score = 40;
    ASSERT_TRUE(rig.RunUntil([&] { return !rig.session().isPlaying; }, 60.0f));
    EXPECT_EQ(rig.user().GetScore(1), 5000);
    EXPECT_EQ(rig.user().current_level, 3);
}

TEST(SessionLeaving, QuitAfterAMoveCostsALifeBeforeAMoveNot) {
    // The number serves twice, as swaps made and as lives expected to be lost: 0 leaves 3 and 1
    // leaves 2.
    for (int moves : {0, 1}) {
        SCOPED_TRACE(moves);
        SessionRig rig;
        ASSERT_TRUE(rig.Play({{"limit", 5},
                              {"firstStarScore", 100000},
                              {"secondStarScore", 100001},
                              {"thirdStarScore", 100002}}));
        rig.session().swapEvent = moves;
        // Play ends and the life is settled inside Quit, so both are checked before the next
        // frame. The slot folder gets a second to go.
        rig.session().Quit();
        EXPECT_FALSE(rig.session().isPlaying);
        EXPECT_EQ(rig.lives(), 3 - moves);
        rig.board.StepSeconds(1.0f);
        EXPECT_FALSE(Slot::folder);
        // Every session Routine was stopped: nothing ends the level afterwards.
        rig.board.StepSeconds(5.0f);
        EXPECT_FALSE(rig.session().limitationRoutineIsOver);
        EXPECT_EQ(rig.lives(), 3 - moves);
    }
}

TEST(SessionLeaving, TheCameraSlidesTheBoardInAndOut) {
    SessionRig rig;
    host::Node* node = rig.board.scene().CreateNode("GameCamera");
    // The camera has to exist before Play, since its playing flag is expected to be on as soon as
    // the level is built.
    GameCamera* camera = node->AddComponent<GameCamera>();
    ASSERT_TRUE(rig.Play({{"limit", 5},
                          {"firstStarScore", 100000},
                          {"secondStarScore", 100001},
                          {"thirdStarScore", 100002}}));
    EXPECT_TRUE(camera->playing);
    // The flag flips at once but the slide takes time, so the position is compared after two
    // seconds in both directions.
    rig.board.StepSeconds(2.0f);
    EXPECT_FLOAT_EQ(node->localPosition.y, camera->targetPosition.y);
    rig.session().Quit();
    EXPECT_FALSE(camera->playing);
    rig.board.StepSeconds(2.0f);
    EXPECT_FLOAT_EQ(node->localPosition.y, GameCamera::kParkedPosition.y);
}

}  // namespace
}  // namespace Zarvo

namespace Zarvo {
namespace {

TEST(SessionLeaving, PausingTheApplicationShowsThePausePageOnlyDuringPlay) {
    // AppEvents is one object for the whole process. It is reset before the rig is built, so
    // anything subscribed during the build stays.
    host::AppEvents::Get().Reset();
    SessionRig rig;
    auto* ui = rig.board.scene().CreateNode("UI")->AddComponent<UIAssistant>();
    for (const char* name : {"LevelList", "Field", "Pause", "Loading", "YouLose"}) {
        UIAssistant::Page page;
        page.name = name;
        page.setTimeScale = false;
        ui->pages.push_back(page);
    }
    // push_back stored copies, so the default is marked on the stored page, "LevelList", not on
    // the local one.
    ui->pages[0].default_page = true;
    rig.board.Step();
    host::AppEvents::Get().NotifyPause(true);
    host::AppEvents::Get().NotifyPause(false);
    EXPECT_NE(ui->currentPage, "Pause");

    ASSERT_TRUE(rig.Play({{"limit", 5},
                          {"firstStarScore", 100000},
                          {"secondStarScore", 100001},
                          {"thirdStarScore", 100002}}));
    EXPECT_EQ(ui->currentPage, "Field");
    // The page changes inside the notification itself; no frame is needed.
    host::AppEvents::Get().NotifyPause(true);
    EXPECT_EQ(ui->currentPage, "Pause");
    host::AppEvents::Get().NotifyPause(false);
    host::AppEvents::Get().Reset();
}

}  // namespace
}  // namespace Zarvo
