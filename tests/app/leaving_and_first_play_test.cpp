#include "app/game_harness.hpp"
#include "app/game_scene.hpp"
#include "board/level.hpp"
#include "board/slot.hpp"
#include "grid/level_profile.hpp"
#include "host/audio.hpp"
#include "host/clock.hpp"
#include "host/headless_loop.hpp"
#include "host/input.hpp"
#include "host/key_value_store.hpp"
#include "host/node.hpp"
#include "host/platform.hpp"
#include "host/render.hpp"
#include "host/resources.hpp"
#include "host/sandbox_billing.hpp"
#include "host/scene.hpp"
#include "host/time.hpp"
#include "host/ui_button.hpp"
#include "host/ui_image.hpp"
#include "input/control_assistant.hpp"
#include "pages/first_play_guide.hpp"
#include "profile/profile_assistant.hpp"
#include "profile/user_profile.hpp"
#include "profile/user_profile_utils.hpp"
#include "session/session_assistant.hpp"
#include "ui/cpanel.hpp"
#include "ui/game_camera.hpp"
#include "ui/ui_assistant.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace app {
namespace {

using host::InputEvent;
using Kind = InputEvent::Kind;
using Zarvo::LevelProfile;
using Zarvo::SessionAssistant;
using Zarvo::UIAssistant;

// The whole game on a phone-shaped screen, pressed as a player presses it.
class LeavingAndFirstPlayTest : public ::testing::Test, protected GameHarness {
  protected:
    void SetUp() override { host::Input::Get().Reset(); }
    void TearDown() override { EndScene(); }

    // `level` 0: the game's own start (a first run plays level 1).
    void Build(int level) { ASSERT_TRUE(GameHarness::Build({level, false, {}}).empty()); }

    static int Lives() { return Zarvo::ProfileAssistant::main->local_profile->Get("life"); }
    // Playing `level`, the board at rest in its frame.
    void PlayUntilAtRest(int level) {
        ASSERT_TRUE(RunUntil([&] {
            return Page() == "Field" && SessionAssistant::main->isPlaying &&
                   LevelProfile::main->level == level && SessionAssistant::main->CanIWait() &&
                   BoardInView();
        }));
    }

    // A swipe on the board that the game takes as a move.
    void MakeAMove() {
        const auto moves = SessionAssistant::main->FindMoves();
        ASSERT_FALSE(moves.empty());
        Press(CellOnScreen(moves.front().from), CellOnScreen(moves.front().to));
        ASSERT_TRUE(RunUntil([] { return SessionAssistant::main->swapEvent == 1; }, 120));
    }

    bool GoalShown() const { return Shown("FirstPlayGuide/Goal"); }
    bool HandShown() const { return Shown("FirstPlayGuide/Hand"); }
    // Where the hand's fingertip is drawn, as of the last layout.
    host::Vector2 Fingertip() const {
        const host::Rect r = Find("FirstPlayGuide/Hand")->GetComponent<host::UIImage>()->screenRect;
        return {r.x + r.width * Zarvo::FirstPlayGuide::kFingertip.x,
                r.y + r.height * Zarvo::FirstPlayGuide::kFingertip.y};
    }
    // Whether the guide stays away for `frames` frames.
    bool GuideStaysAway(int frames) {
        for (int i = 0; i < frames; ++i) {
            loop->Step();
            if (GoalShown() || HandShown()) return false;
        }
        return true;
    }
};

// Leaving from the pause page costs a life once the player has moved: the press asks first,
// and only the answer "leave anyway" spends it. Leaving before any move is free and at once.
TEST_F(LeavingAndFirstPlayTest, LeavingAfterAMoveAsksFirstAndOnlyTheConfirmSpendsTheLife) {
    enum class Answer { None, Back, BackKey, Leave };
    struct Case {
        const char* leave;  // the pause page's button
        bool moved;
        Answer answer;
        const char* page;  // where the player ends up
        int spent;
    };
    const std::vector<Case> cases = {
        {"Quit", false, Answer::None, "LevelList", 0},
        {"Restart", false, Answer::None, "LevelSelectedPopup", 0},
        {"Quit", true, Answer::Back, "Pause", 0},
        {"Restart", true, Answer::BackKey, "Pause", 0},
        {"Quit", true, Answer::Leave, "LevelList", 1},
        {"Restart", true, Answer::Leave, "LevelSelectedPopup", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.leave) + (c.moved ? " after a move" : " before any move"));
        Build(2);
        PlayUntilAtRest(2);
        if (c.moved) MakeAMove();
        ASSERT_TRUE(RunUntil([] { return SessionAssistant::main->CanIWait(); }, 600));
        const int lives = Lives();
        Click("HUD/TopRow/PauseButton");
        Click("PausePopup/Card/" + std::string(c.leave));

        if (c.moved) {
            ASSERT_TRUE(RunUntil([&] { return Page() == "QuitConfirm"; }, 30));
            ASSERT_TRUE(RunUntil([] { return Zarvo::CPanel::uiAnimation == 0; }, 120));
            EXPECT_EQ(host::Time::timeScale(), 0.0f) << "play stays frozen while it asks";
            EXPECT_TRUE(SessionAssistant::main->isPlaying);
            EXPECT_EQ(Lives(), lives) << "nothing is spent by asking";
            // The question names the leave that was pressed.
            const std::string other = std::string(c.leave) == "Quit" ? "Restart" : "Quit";
            EXPECT_TRUE(Shown("QuitConfirmPopup/Card/Titles/" + std::string(c.leave)));
            EXPECT_FALSE(Shown("QuitConfirmPopup/Card/Titles/" + other));
            EXPECT_EQ(Button("QuitConfirmPopup/Card/Leave/" + other), nullptr);
            switch (c.answer) {
                case Answer::Back:
                    Click("QuitConfirmPopup/Card/Back");
                    break;
                case Answer::BackKey:
                    loop->QueueNow(Kind::Back, {});
                    loop->Step();
                    break;
                case Answer::Leave:
                    Click("QuitConfirmPopup/Card/Leave/" + std::string(c.leave));
                    break;
                case Answer::None:
                    break;
            }
        } else {
            loop->Step();
            EXPECT_NE(Page(), "QuitConfirm") << "a free leave does not ask";
        }
        ASSERT_TRUE(RunUntil([&] { return Page() == c.page; }, 600)) << "on " << Page();
        loop->Run(30);
        EXPECT_EQ(Page(), c.page) << "one back key press goes back one page only";
        EXPECT_EQ(Lives(), lives - c.spent);
        if (std::string(c.page) == "Pause") {
            EXPECT_TRUE(SessionAssistant::main->isPlaying);
            EXPECT_EQ(host::Time::timeScale(), 0.0f);
        } else if (std::string(c.page) == "LevelSelectedPopup") {
            EXPECT_EQ(LevelProfile::main->level, 2);
        }
        EndScene();
    }
}

// A new player's first play of level 1: the goal over the board, gone at a press; then the
// hand swiping a move the board has, which the player's own swipe goes through; after the
// first move never again, also in the next game on the same saves.
TEST_F(LeavingAndFirstPlayTest, TheFirstPlayOfLevelOneShowsTheGoalThenTheHandUntilTheFirstMove) {
    Build(0);
    PlayUntilAtRest(1);
    ASSERT_TRUE(RunUntil([&] { return GoalShown(); }, 120));
    EXPECT_FALSE(HandShown()) << "the goal comes first";
    loop->Run(30);
    ASSERT_TRUE(GoalShown());
    // A press anywhere sends the goal away, long before it would go by itself. (The second
    // tap drops the chip a tap may pick.)
    const host::Vector2 middle = CellOnScreen({3, 3});
    Press(middle, middle);
    ASSERT_TRUE(RunUntil([&] { return !GoalShown(); }, 20));
    Press(middle, middle);
    EXPECT_EQ(SessionAssistant::main->swapEvent, 0);

    // One whole swipe of the hand: where it presses and where it lets go.
    ASSERT_TRUE(RunUntil([&] { return HandShown(); }, 240));
    loop->Run(3);
    const host::Vector2 pressed = Fingertip();
    host::Vector2 released = pressed;
    while (HandShown()) {
        released = Fingertip();
        loop->Step();
    }
    std::optional<SessionAssistant::Move> shown;
    const auto near = [](host::Vector2 a, host::Vector2 b) { return (a - b).magnitude() < 3.0f; };
    for (const SessionAssistant::Move& move : SessionAssistant::main->FindMoves()) {
        if (near(pressed, CellOnScreen(move.from)) && near(released, CellOnScreen(move.to)))
            shown = move;
    }
    ASSERT_TRUE(shown) << "the hand swipes from one chip to its neighbour of a listed move";
    // And again, while the player does nothing.
    ASSERT_TRUE(RunUntil([&] { return HandShown(); }, 120));

    // The pause page hides it; back on the board it swipes on.
    Click("HUD/TopRow/PauseButton");
    ASSERT_TRUE(RunUntil([&] { return Page() == "Pause"; }, 30));
    EXPECT_FALSE(HandShown());
    Click("PausePopup/Card/Resume");
    ASSERT_TRUE(RunUntil([&] { return HandShown(); }, 300));

    // The player's swipe over the hand is a move; the hand goes for good.
    Press(CellOnScreen(shown->from), CellOnScreen(shown->to));
    ASSERT_TRUE(RunUntil([] { return SessionAssistant::main->swapEvent == 1; }, 120));
    EXPECT_TRUE(GuideStaysAway(900));
    EXPECT_EQ(store.GetInt(Zarvo::ProfileAssistant::kFirstMoveKey), 1);

    // Level 1 not won, so the next game opens it again: with no guide.
    EndScene();
    Build(0);
    PlayUntilAtRest(1);
    EXPECT_TRUE(GuideStaysAway(600));
}

// Leaving level 1 before any move leaves the lesson unlearned: the next play shows it again.
// The goal goes away by itself when nothing is pressed, and a swipe through it is a move.
TEST_F(LeavingAndFirstPlayTest, LevelOneLeftBeforeAnyMoveShowsTheGuideAgain) {
    Build(0);
    PlayUntilAtRest(1);
    ASSERT_TRUE(RunUntil([&] { return GoalShown(); }, 120));
    const int seconds = static_cast<int>(Zarvo::FirstPlayGuide::kGoalSeconds) + 1;
    EXPECT_TRUE(RunUntil([&] { return !GoalShown(); }, seconds * 60));
    EXPECT_TRUE(RunUntil([&] { return HandShown(); }, 240));
    const int lives = Lives();
    Click("HUD/TopRow/PauseButton");
    Click("PausePopup/Card/Restart");
    ASSERT_TRUE(RunUntil([&] { return Page() == "LevelSelectedPopup"; }, 600));
    EXPECT_EQ(Lives(), lives);
    EXPECT_FALSE(store.HasKey(Zarvo::ProfileAssistant::kFirstMoveKey));

    Click("LevelSelectedPopup/Card/Play");
    PlayUntilAtRest(1);
    ASSERT_TRUE(RunUntil([&] { return GoalShown(); }, 120));
    MakeAMove();
    EXPECT_TRUE(GuideStaysAway(600));
    EXPECT_EQ(store.GetInt(Zarvo::ProfileAssistant::kFirstMoveKey), 1);
}

// Only a new player's level 1 has the guide.
TEST_F(LeavingAndFirstPlayTest, LevelTwoAndAReturningPlayerNeverShowTheGuide) {
    struct Case {
        const char* who;
        bool returning;
        int level;
    };
    for (const Case& c : {Case{"a new player's level 2", false, 2},
                          Case{"a returning player's level 1", true, 1}}) {
        SCOPED_TRACE(c.who);
        if (c.returning) ReturningPlayer(3);
        Build(c.level);
        PlayUntilAtRest(c.level);
        EXPECT_TRUE(GuideStaysAway(900));
        EndScene();
    }
}

}  // namespace
}  // namespace app
