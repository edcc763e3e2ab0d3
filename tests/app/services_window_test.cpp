/*
 * Plays the whole game in a window with a dummy video driver and checks what surrounds the board:
 * the map's offers, the debug panel and the house advertisements. A test writes a profile into the
 * harness's memory store, builds the scene on it, waits for a page to settle and then presses
 * widgets found by their path. Results are read from the game's singletons, the store, the fixed
 * platform and the advertisement service. The profile and `ads` have to be ready before the build,
 * which hands both to the game. Waits are counted in frames of 1/60 s, not in real time.
 */
#include "ads/house_ads_view.hpp"
#include "app/window_harness.hpp"
#include "debug/debug_panel_view.hpp"
#include "host/ads.hpp"
#include "host/log.hpp"
#include "host/ui_button.hpp"
#include "host/ui_label.hpp"
#include "map/level_button.hpp"
#include "map/level_map.hpp"
#include "profile/profile_assistant.hpp"
#include "profile/user_profile_utils.hpp"
#include "services/ad_mob_ui_manager.hpp"
#include "services/debug_panel.hpp"
#include "services/service_assistant.hpp"
#include "session/session_assistant.hpp"
#include "ui/ui_assistant.hpp"

#include <gtest/gtest.h>

#include <string>

namespace app {
namespace {

using Zarvo::DebugPanel;
using Zarvo::ProfileAssistant;
using Zarvo::ServiceAssistant;
using Zarvo::UIAssistant;

// The services around the game in the window: the map's offers, the debug panel and our
// own advertisements, pressed through SDL's mouse events.
class ServicesWindowTest : public ::testing::Test, protected WindowHarness {
  protected:
    void SetUp() override { ASSERT_TRUE(Start()); }
    void TearDown() override { Stop(); }

    // A returning player with levels 1 to `open` open; the day's free spin already taken
    // unless `spinDue`.
    void SavePlayer(int open, bool spinDue) {
        Zarvo::UserProfile profile;
        profile.current_level = open;
        profile.Set("life", 5);
        profile.Set("seed", 40);
        profile.next_life_time = clock.LocalNow().AddSeconds(600.0);
        // "Due" is measured against the harness's own clock: 60 seconds in the past makes the spin
        // available at once, 86400 seconds puts it a whole day ahead.
        profile.daily_raward =
            spinDue ? clock.LocalNow().AddSeconds(-60.0) : clock.LocalNow().AddSeconds(86400.0);
        // Written to the same store that OpenGame builds on, so a call made after the build would
        // come too late for that run.
        Zarvo::UserProfileUtils::WriteProfileOnDevice(profile, store, clock);
        store.SetInt("FirstPass", 1);
    }
    void OpenGame(GameSceneOptions options) {
        // Build drops the former scene but keeps the store, so a second call within one test acts
        // as a restart of the program. A failed assertion leaves only this helper, which is why
        // callers go on to check the page with Settled.
        Build(store, options);
        ASSERT_TRUE(FramesUntil([] { return UIAssistant::main->currentPage != ""; }));
    }
    static std::string Page() { return UIAssistant::main->currentPage; }
    bool Settled(const std::string& page) {
        // Both conditions must hold in the same frame: the right page with a panel still moving
        // does not count as settled. 600 frames are ten seconds of game time.
        return FramesUntil([&] { return Page() == page && Zarvo::CPanel::uiAnimation == 0; }, 600);
    }
    // Presses the button at `path` with the mouse; false when it is not on screen.
    bool Press(const std::string& path) {
        // Widget waits for the interface to stop moving and runs one more frame, so the rectangle
        // clicked is the laid-out one. It also gives null for a hidden button, and that ends in
        // the failure below.
        auto* button = Widget<host::UIButton>(path);
        if (!button) {
            ADD_FAILURE() << path << " is not shown";
            return false;
        }
        Click(button->screenRect.center());
        // True says that the click was sent, not that it had an effect; callers check the page or
        // the state themselves.
        return true;
    }
    // From the map to the wheel and back: one more return to the map.
    bool ReturnToTheMap() {
        if (!Press("LevelList/Bottom/WheelButton") || !Settled("SpinWheel")) {
            ADD_FAILURE() << "page " << Page();
            return false;
        }
        return Press("SpinWheel/Close") && Settled("LevelList");
    }
    // `returns` returns to the map, and the map stays as it is after each.
    void ExpectNoOfferIn(int returns) {
        for (int i = 0; i < returns; ++i) {
            ASSERT_TRUE(ReturnToTheMap());
            // Six more frames leave room for an offer that opens just after the map has settled.
            for (int f = 0; f < 6; ++f)
                frames->Frame(kFrame);
            ASSERT_EQ(Page(), "LevelList") << "return " << i + 1;
        }
    }
    std::int32_t Seeds() const { return ProfileAssistant::main->local_profile->Get("seed"); }
};

// Level 4 lies below the level at which players are asked to rate, so the wheel is the only offer
// this test has to reckon with. It must open by itself once and then stay away for three trips,
// though the trips pass through the wheel's own page.
TEST_F(ServicesWindowTest, TheDueFreeSpinIsOfferedOnTheFirstReturnToTheMapOnly) {
    SavePlayer(4, true);
    OpenGame({0, false, {}, true});
    ASSERT_TRUE(Settled("SpinWheel")) << "the map opened with the free spin due";
    EXPECT_TRUE(ServiceAssistant::main->daily_reward_showed);
    ASSERT_TRUE(Press("SpinWheel/Close"));
    ASSERT_TRUE(Settled("LevelList"));
    ExpectNoOfferIn(3);
}

// Level 12 with a due spin qualifies for the rating request as well as the wheel, so only the last
// scene option, false here, keeps the map quiet.
TEST_F(ServicesWindowTest, AQuietMapWhenTheSceneLeavesTheOffersOff) {
    SavePlayer(12, true);
    OpenGame({0, false, {}, false});
    ASSERT_TRUE(Settled("LevelList"));
    for (int i = 0; i < 60; ++i)
        frames->Frame(kFrame);
    EXPECT_EQ(Page(), "LevelList");
}

TEST_F(ServicesWindowTest, PlayersFromLevelTenAreAskedToRateUntilTheyAnswerForGood) {
    // Level 9: never asked.
    SavePlayer(9, false);
    OpenGame({0, false, {}, true});
    ASSERT_TRUE(Settled("LevelList"));
    // At three returns in ten, twelve quiet ones in a row would be luck in about 1.4% of runs (0.7
    // to the power of 12), so the silence says something about the level limit.
    ExpectNoOfferIn(12);

    // Level 10: about three returns in ten ask.
    SavePlayer(10, false);
    OpenGame({0, false, {}, true});
    ASSERT_TRUE(Settled("LevelList"));
    // The map shown at the start counts as a return too.
    int returns = 1;
    // The condition runs first, so the map shown at the start gets its ten frames before any trip
    // is made. The limit of 40 ends the loop if the question never comes; at three in ten the
    // chance of that is below one in a million.
    while (!FramesUntil([] { return Page() == "RateIt"; }, 10) && returns < 40) {
        ASSERT_TRUE(ReturnToTheMap());
        ++returns;
    }
    ASSERT_EQ(Page(), "RateIt") << "not asked in " << returns << " returns";
    ASSERT_TRUE(Settled("RateIt"));
    ASSERT_TRUE(Press("RateItPopup/Card/RateIt"));
    EXPECT_EQ(platform.openedLinks, (std::vector<std::string>{"https://zarvo.games/match3"}));
    // This key is what the rebuild below has to go by: the scene is made anew and the store stays.
    EXPECT_EQ(store.GetInt(ServiceAssistant::kRatedKey), 1);
    EXPECT_TRUE(Settled("LevelList"));

    // The next run remembers.
    OpenGame({0, false, {}, true});
    ASSERT_TRUE(Settled("LevelList"));
    ExpectNoOfferIn(12);
}

TEST_F(ServicesWindowTest, ANewerVersionInTheStoresIsAnnouncedOnceAndLinksToIt) {
    SavePlayer(3, true);
    Build(store, {0, false, {}, true});
    // Set between the build and the first frame the test runs, which is why this test calls Build
    // itself and not OpenGame, whose wait already runs frames.
    ServiceAssistant::main->settings.latestVersion = "999.0";
    ASSERT_TRUE(Settled("LevelList"));
    frames->Frame(kFrame);
    ASSERT_NE(Widget<host::UIButton>("NewVersion/Card/Download"), nullptr);
    EXPECT_EQ(Page(), "LevelList") << "the announcement holds back the day's offer";
    ASSERT_TRUE(Press("NewVersion/Card/Download"));
    EXPECT_EQ(platform.openedLinks, (std::vector<std::string>{"https://zarvo.games/match3"}));
    // Looks the node up directly because Widget would run frames of its own inside the wait and
    // answers null for a hidden panel. The panel gets two seconds to go.
    EXPECT_TRUE(FramesUntil(
        [&] {
            const host::Node* panel = scene->Find("UI")->Find("NewVersion");
            return !panel->activeSelf();
        },
        120));
    ASSERT_TRUE(ReturnToTheMap());
    EXPECT_EQ(Widget<host::UIButton>("NewVersion/Card/Download"), nullptr) << "once a run";
}

TEST_F(ServicesWindowTest, TheExitButtonAsksTheDeviceToQuit) {
    SavePlayer(3, false);
    OpenGame({0, false, {}, true});
    ASSERT_TRUE(Settled("LevelList"));
    ASSERT_TRUE(Press("LevelList/Bottom/ExitButton"));
    // The platform object counts the request and the process lives on, so the test can read the
    // number.
    EXPECT_EQ(platform.quitRequests, 1);
}

TEST_F(ServicesWindowTest, TheDebugPanelUnlocksShowsLogLinesAndRunsItsCommandsOncePerPress) {
    SavePlayer(3, false);
    GameSceneOptions options{0, false, {}};
    options.debugPanel = true;
    OpenGame(options);
    ASSERT_TRUE(Settled("LevelList"));
    ASSERT_NE(DebugPanel::main, nullptr);
    EXPECT_TRUE(DebugPanel::main->locked) << "locked at start";
    EXPECT_EQ(Widget<host::UIButton>("Debug/Sheet/ControlPanel/Lock"), nullptr);
    ASSERT_TRUE(Press("Debug/UnlockPanel/Unlock"));
    EXPECT_FALSE(DebugPanel::main->locked);
    // A category made from now on starts hidden: "All" shows every one there is.
    host::Log::Warning("a warning for the panel");
    ASSERT_TRUE(Press("Debug/Sheet/ControlPanel/ShowAll"));
    bool shown = false;
    // The warning may stand on any line of the panel, so all of them are searched; Text gives an
    // empty string for a line that is not shown.
    for (int i = 0; i < Zarvo::DebugPanelView::kLines; ++i) {
        const std::string text = Text("Debug/Sheet/LogContent/Line" + std::to_string(i));
        shown = shown || text.find("a warning for the panel") != std::string::npos;
    }
    EXPECT_TRUE(shown) << "the host's log line is on the panel";

    const std::int32_t seeds = Seeds();
    ASSERT_TRUE(Press("Debug/Sheet/CommandContent/Command_Add some seeds"));
    ASSERT_TRUE(Press("Debug/Sheet/CommandContent/Command_Add some seeds"));
    // Two presses must add 200 in all: a lost press or one counted twice would end on another
    // total.
    ASSERT_TRUE(FramesUntil([&] { return Seeds() == seeds + 200; }, 600));
    ASSERT_TRUE(Press("Debug/Sheet/CommandContent/Command_Unlock all levels"));
    ASSERT_TRUE(Press("Debug/Sheet/CommandContent/Command_Unlock all levels"));
    const Zarvo::UserProfile& profile = *ProfileAssistant::main->local_profile;
    EXPECT_EQ(profile.current_level, 9999);
    EXPECT_EQ(profile.Get("seed"), seeds + 200) << "unlocking keeps what was bought";
    // What is stored reads back as what is shown.
    EXPECT_TRUE(Zarvo::UserProfileUtils::ReadProfileFromDevice(store, clock, 10) == profile);

    ASSERT_TRUE(Press("Debug/Sheet/CommandContent/Command_Clear Data"));
    ASSERT_TRUE(Press("Debug/Sheet/CommandContent/Command_Clear Data"));
    // The profile is fetched from the assistant again, so the check holds whether the command
    // resets the object or puts a new one in its place.
    EXPECT_EQ(ProfileAssistant::main->local_profile->current_level, 1);
    EXPECT_TRUE(Zarvo::UserProfileUtils::ReadProfileFromDevice(store, clock, 10) ==
                *ProfileAssistant::main->local_profile);

    ASSERT_TRUE(Press("Debug/Sheet/ControlPanel/Lock"));
    EXPECT_TRUE(DebugPanel::main->locked);
    ASSERT_TRUE(Press("Debug/UnlockPanel/Unlock"));
    ASSERT_TRUE(Press("Debug/Sheet/ControlPanel/Close"));
    frames->Frame(kFrame);
    EXPECT_EQ(DebugPanel::main, nullptr);
    EXPECT_FALSE(DebugPanel::Press("Clear Data")) << "commands end with the panel";
}

TEST_F(ServicesWindowTest, AHouseInterstitialFollowsTheLevelEndAndClosesAtOnce) {
    SavePlayer(3, false);
    // Must come before OpenGame, as the build passes this pointer on to the game's services.
    ads = &houseAds;
    GameSceneOptions options{0, false, {}};
    options.debugPanel = true;
    OpenGame(options);
    ASSERT_TRUE(Settled("LevelList"));
    EXPECT_TRUE(houseAds.bannerShown()) << "the banner shows from the start";
    const host::Rect banner = Widget<host::UIRect>("HouseAds/Banner")->screenRect;
    ASSERT_GT(banner.height, 20.0f);
    // Screen y grows upwards, so the button's lower edge has to lie above the banner's upper edge.
    EXPECT_GT(Widget<host::UIButton>("LevelList/Bottom/WheelButton")->screenRect.y, banner.yMax())
        << "the map's bottom buttons stay clear of the banner";

    // Into level 3 from its button on the map.
    Zarvo::LevelButton* three = nullptr;
    for (Zarvo::LevelButton* button : scene->FindAll<Zarvo::LevelButton>()) {
        if (button->level == 3) three = button;
    }
    ASSERT_NE(three, nullptr);
    // Level buttons stand in the map's world, not below the interface root, so Press cannot reach
    // them; the map's camera turns their position into pixels.
    Click(Zarvo::LevelMap::main->mapCamera->WorldToScreenPoint(three->node().position()));
    ASSERT_TRUE(Settled("LevelSelectedPopup"));
    ASSERT_TRUE(Press("LevelSelectedPopup/Card/Play"));
    ASSERT_TRUE(
        FramesUntil([] { return Zarvo::SessionAssistant::main->isPlaying && Page() == "Field"; }));
    EXPECT_FALSE(houseAds.bannerShown()) << "no banner during play";
    EXPECT_EQ(Widget<host::UIRect>("HouseAds/Banner"), nullptr);

    ASSERT_TRUE(Press("Debug/UnlockPanel/Unlock"));
    ASSERT_TRUE(Press("Debug/Sheet/CategoryContent/Category_Delegates"));
    ASSERT_TRUE(Press("Debug/Sheet/CommandContent/Command_Complete the level"));
    ASSERT_TRUE(Press("Debug/Sheet/CommandContent/Command_Complete the level"));
    ASSERT_TRUE(Press("Debug/Sheet/ControlPanel/Lock"));
    // 3000 frames give the end of the level up to 50 seconds of game time.
    ASSERT_TRUE(FramesUntil([&] { return houseAds.interstitialShown(); }, 3000));
    frames->Frame(kFrame);  // on screen the frame after the service says so
    EXPECT_EQ(houseAds.interstitials(), 1);
    host::ScopedMemoryLog log;
    ASSERT_TRUE(Press("HouseAds/Interstitial/Card/Close"));
    EXPECT_FALSE(houseAds.interstitialShown());
    EXPECT_TRUE(log.Contains("Interstitial closed from: House -> Resume Game "));
    ASSERT_TRUE(FramesUntil([] { return Page() == "YouWin" || Page() == "YouWinBestScore"; }));
    const Zarvo::UserProfile& profile = *ProfileAssistant::main->local_profile;
    // The command was pressed twice, yet the player moves from level 3 to 4 and not to 5.
    EXPECT_EQ(profile.current_level, 4) << "completed twice over, won once";
    EXPECT_GT(profile.GetScore(3), 0);
}

TEST_F(ServicesWindowTest, AnUnclosedInterstitialGoesByItself) {
    ads = &houseAds;
    SavePlayer(3, false);
    OpenGame({0, false, {}});
    ASSERT_TRUE(Settled("LevelList"));
    // Asked for directly from the manager, so no level has to be played to its end first.
    Zarvo::AdMobUIManager::main->ShowBigBanner();
    frames->Frame(kFrame);
    ASSERT_NE(Widget<host::UIRect>("HouseAds/Interstitial"), nullptr);
    // The limit is the advertisement's own display time in frames plus ten to spare; a time of 5
    // seconds would give 5 * 60 + 10 = 310.
    const bool gone = FramesUntil([&] { return !houseAds.interstitialShown(); },
                                  static_cast<int>(Zarvo::HouseAdsView::kSeconds * 60.0) + 10);
    EXPECT_TRUE(gone);
}

}  // namespace
}  // namespace app
