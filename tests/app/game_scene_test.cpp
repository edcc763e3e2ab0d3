/*
 * Builds the whole game on a headless loop and plays it through pointer events, checking page
 * changes, board state and layout after a number of frames. A test first sets the screen and the
 * stored profile, then calls Build, then alternates between waiting with RunUntil and pressing.
 * The order matters because the managers it inspects are global pointers that exist once a build
 * has succeeded. Tests that try several screens tear the scene down themselves between rounds.
 */
#include "app/game_scene.hpp"

#include "app/game_harness.hpp"
#include "board/field_assistant.hpp"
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
#include "host/ui_canvas.hpp"
#include "host/ui_label.hpp"
#include "input/control_assistant.hpp"
#include "map/level_button.hpp"
#include "map/level_map.hpp"
#include "profile/profile_assistant.hpp"
#include "profile/user_profile.hpp"
#include "profile/user_profile_utils.hpp"
#include "services/audio_assistant.hpp"
#include "session/session_assistant.hpp"
#include "ui/cpanel.hpp"
#include "ui/game_camera.hpp"
#include "ui/ui_assistant.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace app {
namespace {

using Zarvo::LevelProfile;
using Zarvo::SessionAssistant;
using Zarvo::UIAssistant;

// The real content with some files replaced.
class PatchedContent : public host::Resources {
  public:
    explicit PatchedContent(std::map<std::string, std::string> patches)
        : base_(MATCH3_SOURCE_CONTENT), patches_(std::move(patches)) {}

    // A patched path wins and anything else comes from the real content. ListFiles is not patched,
    // so a patch can replace a file that exists, but a new path would not show up in a listing.
    std::optional<std::string> LoadText(std::string_view path) const override {
        if (auto it = patches_.find(std::string(path)); it != patches_.end()) return it->second;
        return base_.LoadText(path);
    }
    std::string Refusal(std::string_view path) const override { return base_.Refusal(path); }
    std::vector<std::string> ListFiles(std::string_view folder,
                                       std::string_view extension) const override {
        return base_.ListFiles(folder, extension);
    }

  private:
    host::FolderResources base_;
    std::map<std::string, std::string> patches_;
};

// The whole game on a phone-shaped screen, driven through the pointer as a player would.
class GameSceneTest : public ::testing::Test, protected GameHarness {
  protected:
    // The screen is set before a test calls Build, so the scene is laid out for a portrait phone
    // from its first frame.
    void SetUp() override { Screen(720, 1280); }
    void TearDown() override { EndScene(); }

    // The page is tested first because Page() copes with an interface that does not exist yet, and
    // the short-circuit then keeps the session pointer from being read before the game is up.
    bool Playing(int level) const {
        return Page() == "Field" && SessionAssistant::main->isPlaying && LevelProfile::main &&
               LevelProfile::main->level == level;
    }
    // The button of `level` on the map, when its chapter exists now.
    Zarvo::LevelButton* MapButton(int level) const {
        // Looks through the buttons afresh on each call, so a test gets the ones that exist at
        // that moment and should not keep the pointer across a change of scene.
        for (Zarvo::LevelButton* button : scene->FindAll<Zarvo::LevelButton>()) {
            if (button->level == level) return button;
        }
        return nullptr;
    }
};

TEST_F(GameSceneTest, AFirstRunPlaysLevelOneAtOnceAndADragOnTheBoardSwaps) {
    // Sounds are switched on here, unlike in the other tests, because the music clip is checked
    // below.
    ASSERT_TRUE(Build({0, true, {}}).empty());
    for (auto* main : std::initializer_list<const void*>{
             Zarvo::ProfileAssistant::main, Zarvo::AudioAssistant::main, UIAssistant::main,
             SessionAssistant::main, Zarvo::FieldAssistant::main, Zarvo::ControlAssistant::main})
        EXPECT_NE(main, nullptr);
    ASSERT_TRUE(RunUntil([&] { return Playing(1); }));
    ASSERT_TRUE(RunUntil([&] { return audio.musicClip == "level"; }, 120));
    // The board has to be at rest and the camera in place before a cell is turned into a screen
    // point. During the slide the same cell would be elsewhere by the time the press arrives.
    ASSERT_TRUE(RunUntil([&] { return SessionAssistant::main->CanIWait() && BoardInView(); }));

    const auto moves = SessionAssistant::main->FindMoves();
    ASSERT_FALSE(moves.empty());
    // Read before the press, as the swap itself takes one move off.
    const std::int32_t movesLeft = SessionAssistant::main->movesCount;
    // The pair comes from the game's own list of moves, so the drag is a swap that it must accept
    // and count.
    Press(CellOnScreen(moves.front().from), CellOnScreen(moves.front().to));
    EXPECT_TRUE(RunUntil([&] { return SessionAssistant::main->swapEvent == 1; }, 120));
    EXPECT_EQ(SessionAssistant::main->movesCount, movesLeft - 1);
}

TEST_F(GameSceneTest, PauseFreezesPlayAndQuitLeadsToTheLevelList) {
    ASSERT_TRUE(Build().empty());
    // Waiting for CanIWait as well lets the board settle, so the pause falls in a quiet moment and
    // not in the middle of a fall.
    ASSERT_TRUE(RunUntil([&] { return Playing(1) && SessionAssistant::main->CanIWait(); }));
    // The pause button sits over the top of the screen, never over the board: its press is
    // not a gesture.
    Click("HUD/TopRow/PauseButton");
    ASSERT_TRUE(RunUntil([&] { return Page() == "Pause"; }, 30));
    // Time stands still from here, yet the next Click goes through the same interface, so the
    // menus have to work at a time scale of zero. RunUntil counts frames, not game time, and is
    // not held up by it.
    EXPECT_EQ(host::Time::timeScale(), 0.0f);
    EXPECT_EQ(Zarvo::ControlAssistant::main->pressedSlot.get(), nullptr);

    Click("PausePopup/Card/Resume");
    ASSERT_TRUE(RunUntil([&] { return Page() == "Field"; }, 60));
    EXPECT_EQ(host::Time::timeScale(), 1.0f);

    Click("HUD/TopRow/PauseButton");
    Click("PausePopup/Card/Quit");
    ASSERT_TRUE(RunUntil([&] { return Page() == "LevelList"; }, 120));
    // The page name is seen first; the board's folder is checked one frame later.
    loop->Step();
    EXPECT_FALSE(Zarvo::Slot::folder) << "the board is gone";
}

TEST_F(GameSceneTest, ALaterRunOpensTheMapAtTheOpenLevelAndPlaysThePickedOne) {
    // The profile has to be in the store before Build, or the game would start as a first run and
    // open level 1.
    ReturningPlayer(3);
    ASSERT_TRUE(Build().empty());
    ASSERT_TRUE(RunUntil([&] { return Page() == "LevelList"; }, 10));
    loop->Run(5);
    EXPECT_EQ(Zarvo::AudioAssistant::main->currentTrack, "map");
    EXPECT_FALSE(SessionAssistant::main->isPlaying);
    Zarvo::LevelButton* two = MapButton(2);
    ASSERT_NE(two, nullptr);
    ASSERT_NE(MapButton(4), nullptr);
    EXPECT_FALSE(MapButton(3)->IsLocked());
    EXPECT_TRUE(MapButton(4)->IsLocked()) << "level 4 is not open yet";

    // A turned screen: the zoom limits follow, and the map shows its whole width again.
    Zarvo::LevelMap& map = *Zarvo::LevelMap::main;
    // Kept so that turning the screen back can be compared with it: the limits must depend on the
    // current shape and not pile up from one turn to the next.
    const float portrait = map.camSizeMax;
    host::Input::Get().screenWidth = 1280;
    host::Input::Get().screenHeight = 720;
    loop->Run(2);
    EXPECT_LT(map.camSizeMin, 3.5f) << "in landscape the map's width already fills the screen";
    EXPECT_LT(map.camSizeMax, portrait);
    EXPECT_FLOAT_EQ(map.mapCamera->orthographicSize, map.camSizeMax);
    host::Input::Get().screenWidth = 720;
    host::Input::Get().screenHeight = 1280;
    loop->Run(2);
    EXPECT_FLOAT_EQ(map.camSizeMax, portrait);

    // Taken after the screen is upright again, because the projection depends on the screen size
    // and the camera zoom at this moment.
    const host::Vector2 at = map.mapCamera->WorldToScreenPoint(two->node().position());
    // Press and release share one point, which makes it a tap; a distance between them would make
    // it a drag on the map.
    Press(at, at);
    ASSERT_TRUE(RunUntil([&] { return Page() == "LevelSelectedPopup"; }, 30));
    // The picked level is already current while the popup is open, before Play is pressed.
    EXPECT_EQ(LevelProfile::main->level, 2);
    Click("LevelSelectedPopup/Card/Play");
    EXPECT_TRUE(RunUntil([&] { return Playing(2); }));
}

TEST_F(GameSceneTest, ALevelAskedForByNumberIsPlayedPastTheMenusEvenOnAFirstRun) {
    ASSERT_TRUE(Build({3, false, {}}).empty());
    ASSERT_TRUE(RunUntil([&] { return Playing(3); }));
    // Two seconds' worth of frames at 60 a second give a late first-run step the chance to open
    // another level, which the next check would notice.
    loop->Run(120);
    EXPECT_EQ(LevelProfile::main->level, 3) << "the first run did not open level 1 over it";
    // The first run's gifts still came.
    EXPECT_GT(Zarvo::ProfileAssistant::main->local_profile->Get("life"), 0);
}

TEST_F(GameSceneTest, BrokenContentIsReportedAndNothingOfTheGameStarts) {
    // The object is never closed, so this one level fails to parse while the rest of the content
    // stays as it is.
    const PatchedContent broken(
        std::map<std::string, std::string>{{"levels/002.json", "{\"board\": [\". x\"]\n"}});
    const auto faults = Build({}, &broken);
    ASSERT_FALSE(faults.empty());
    const std::string text = DescribeFaults(faults, "content");
    EXPECT_NE(text.find("content/levels/002.json:"), std::string::npos) << text;
    EXPECT_NE(text.find("check-content"), std::string::npos);
    // The managers stay null, so the content has to be checked before any of them is created.
    EXPECT_EQ(UIAssistant::main, nullptr);
    EXPECT_EQ(Zarvo::ControlAssistant::main, nullptr);
    EXPECT_EQ(Zarvo::ProfileAssistant::main, nullptr);
}

// Presses are comfortable on phones of several shapes, and the counters readable there and on
// a landscape window.
TEST_F(GameSceneTest, TouchTargetsAndHudNumbersKeepTheirSizeOnEveryScreenShape) {
    for (auto [width, height] : {std::pair{720, 1280}, {1080, 2400}, {1280, 720}}) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        Screen(width, height);
        // A fresh build for each shape tests the layout made at start, not one adapted after a
        // resize.
        ASSERT_TRUE(Build({1, false, {}}).empty());
        ASSERT_TRUE(RunUntil([&] { return Playing(1); }));
        loop->Step();
        const bool portrait = height > width;
        for (const char* value : {"Limit/Value", "Score/Value", "Target/Count"}) {
            const auto* label = scene->Find("UI")
                                    ->Find(std::string("HUD/Panel/") + value)
                                    ->GetComponent<host::UILabel>();
            // The limit is 5 % of the screen height, less half a pixel for rounding: at 1280 high
            // that is 64, so 63.5 passes, and at 720 high it is 36.
            EXPECT_GE(label->pixelFontSize(), 0.05f * static_cast<float>(height) - 0.5f) << value;
        }
        for (const std::string page : {"Field", "Pause", "LevelList", "LevelSelectedPopup",
                                       "NotEnoughLifes", "YouWin", "YouLose", "NoMoreMoves"}) {
            UIAssistant::main->ShowPage(page, true);
            loop->Step();
            for (auto* button : scene->FindAll<host::UISelectable>()) {
                // The shorter side counts, so a wide but flat button does not pass on its width.
                const float side = std::min(button->screenRect.width, button->screenRect.height);
                // In portrait the limit is 7 % of the width: 50.4 pixels at 720 and 75.6 at 1080.
                // In landscape it drops to zero, so the size rule applies to the phone shapes.
                EXPECT_GE(side, (portrait ? 0.07f * static_cast<float>(width) : 0.0f) - 0.5f)
                    << page << ": " << button->node().name;
            }
        }
        // The next round builds a new scene, so this one has to go first. The fixture calls
        // TearDown once more at the end, when the loop and scene are already empty.
        TearDown();
    }
}

// A colour order of three, or of every colour, keeps its counters inside the target's
// column on a phone and on a landscape window.
TEST_F(GameSceneTest, EveryColourCounterStaysInsideTheTargetColumn) {
    struct Order {
        const char* counts;
        int colours;
    };
    // The zeros in the first order stand for colours that are not asked for, so three of six
    // counters should show; the second order asks for all six and is the tightest fit.
    for (const auto [counts, colours] :
         {Order{"[10, 12, 14, 0, 0, 0]", 3}, Order{"[5, 6, 7, 8, 9, 10]", 6}}) {
        for (auto [width, height] : {std::pair{720, 1280}, {1280, 720}}) {
            SCOPED_TRACE(std::string(counts) + " " + std::to_string(width) + "x" +
                         std::to_string(height));
            const PatchedContent level(std::map<std::string, std::string>{
                {"levels/001.json",
                 std::string(R"({"levelID": 1, "colorCount": 6, "target": "Color",
  "limitation": "Moves", "limit": 20, "countOfEachTargetCount": )") +
                     counts + R"(,
  "firstStarScore": 100, "secondStarScore": 200, "thirdStarScore": 300,
  "board": ["+ + + + + + +", ". . . . . . .", ". . . . . . .", ". . . . . . .",
            ". . . . . . .", ". . . . . . .", ". . . . . . ."]})"}});
            Screen(width, height);
            ASSERT_TRUE(Build({1, false, {}}, &level).empty());
            ASSERT_TRUE(RunUntil([&] { return Playing(1); }));
            loop->Step();
            const host::Node* column = scene->Find("UI")->Find("HUD/Panel/Target");
            ASSERT_NE(column, nullptr);
            const host::Rect inside = column->GetComponent<host::UIRect>()->screenRect;
            int shown = 0;
            for (const auto& child : column->FindChild("Colors")->children()) {
                // Inactive counters are passed over, since their rectangles say nothing about what
                // the player sees.
                if (!child->activeSelf()) continue;
                ++shown;
                const host::Rect item = child->GetComponent<host::UIRect>()->screenRect;
                EXPECT_GE(item.x, inside.x - 0.5f) << child->name;
                EXPECT_LE(item.xMax(), inside.xMax() + 0.5f) << child->name;
                EXPECT_GE(item.y, inside.y - 0.5f) << child->name;
            }
            // Also keeps the loop above from passing on an empty column, where no counter would
            // have been measured.
            EXPECT_EQ(shown, colours);
            TearDown();
        }
    }
}

}  // namespace
}  // namespace app
