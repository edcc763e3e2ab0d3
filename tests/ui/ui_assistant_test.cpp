/*
 * Drives UIAssistant through page changes and checks which panels end up active, which requests
 * are refused, and what else a page controls: time scale, music and listeners. The fixture builds
 * five panels and four pages, then steps one frame so that the default page is up before a test
 * begins. A change normally starts show and hide clips counted in CPanel::uiAnimation, and further
 * page requests are dropped until that count returns to 0. Tests therefore call SettleClips
 * between changes. The assistant's main pointer, its listeners and the clip count are static and
 * must be clean again once the assistant is gone.
 */
#include "ui/ui_assistant.hpp"

#include "host/input.hpp"
#include "host/node.hpp"
#include "host/scene.hpp"
#include "services/audio_assistant.hpp"
#include "ui/cpanel.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Zarvo {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// The interface of a small game: a map, a level popup over it, the board, and a pause
// page that freezes game time. "Hud" is left alone by the popup.
struct UIAssistantTest : ::testing::Test {
    // Pages and the listener are in place before the first frame, because Start shows the default
    // page during it. That is why "LevelList" is the first name recorded in shown.
    UIAssistantTest() {
        host::Input::Get().Reset();
        host::Node* root = scene.CreateNode("UI");
        ui = root->AddComponent<UIAssistant>();
        map = Panel("Map", root);
        popup = Panel("Popup", root);
        board = Panel("Board", root);
        hud = Panel("Hud", root);
        pause = Panel("PauseMenu", root);
        ui->pages = {
            Page("LevelList", {map}, {}, true),
            Page("LevelSelectedPopup", {map, popup}, {hud}),
            Page("Field", {board, hud}),
            Page("Pause", {board, hud, pause}),
        };
        // Index 3 is "Pause" in the list above; a time scale of 0 stops game time while that page
        // is up.
        ui->pages[3].timeScale = 0.0f;
        UIAssistant::onShowPage += [this](const std::string& page) { shown.push_back(page); };
        scene.Step(kFrame);  // Start: collects the panels, shows the default page at once
    }
    ~UIAssistantTest() override { host::Input::Get().Reset(); }

    // Panels begin inactive, so a panel found active later was switched on by the assistant.
    CPanel* Panel(const std::string& name, host::Node* parent) {
        host::Node* n = scene.CreateNode(name, parent);
        CPanel* panel = n->AddComponent<CPanel>();
        panel->UsePopClips();
        n->SetActive(false);
        return panel;
    }
    // Fields not set here keep their defaults, including the time scale and the soundtrack; tests
    // that need other values change ui->pages by index afterwards.
    static UIAssistant::Page Page(std::string name, std::vector<CPanel*> panels,
                                  std::vector<CPanel*> ignoring = {}, bool isDefault = false) {
        UIAssistant::Page page;
        page.name = std::move(name);
        for (CPanel* p : panels)
            page.panels.emplace_back(p);
        for (CPanel* p : ignoring)
            page.ignoring_panels.emplace_back(p);
        page.default_page = isDefault;
        return page;
    }
    // Steps until no clip is running, for at most 120 frames or two seconds, so a clip that never
    // ends fails the test instead of hanging it. A failed ASSERT returns from this helper only;
    // the calling test goes on.
    void SettleClips() {
        for (int i = 0; i < 120 && CPanel::uiAnimation > 0; ++i)
            scene.Step(kFrame);
        ASSERT_EQ(CPanel::uiAnimation, 0);
    }
    static bool Visible(const CPanel* p) { return p->node().activeSelf(); }

    // Before the scene: the audio assistant uses them until the scene is gone.
    host::RecordingAudio audio;
    host::MemoryKeyValueStore store;
    host::Scene scene{1};
    UIAssistant* ui = nullptr;
    CPanel *map = nullptr, *popup = nullptr, *board = nullptr, *hud = nullptr, *pause = nullptr;
    // Page names in the order they were announced, beginning with the default page.
    std::vector<std::string> shown;
};

TEST_F(UIAssistantTest, DefaultPageIsShownAtOnceAtStart) {
    EXPECT_EQ(ui->currentPage, "LevelList");
    // All five panels are collected although they were inactive when Start ran.
    EXPECT_EQ(ui->panels.size(), 5u);
    EXPECT_TRUE(Visible(map));
    // An immediate show does not count as a running clip, so page changes are possible straight
    // away.
    EXPECT_EQ(CPanel::uiAnimation, 0);
    // Immediate: the show clip is posed at its end on the next frame.
    scene.Step(kFrame);
    EXPECT_FLOAT_EQ(map->node().tint.a, 1.0f);
    EXPECT_FLOAT_EQ(map->node().localScale.x, 1.0f);
}

TEST_F(UIAssistantTest, ShowPageShowsItsPanelsHidesOthersAndLeavesIgnoredOnes) {
    ui->ShowPage("Field");
    EXPECT_TRUE(Visible(board));
    EXPECT_TRUE(Visible(hud));
    EXPECT_TRUE(Visible(map));  // hiding: active until its hide clip ends
    EXPECT_GT(CPanel::uiAnimation, 0);
    SettleClips();
    EXPECT_FALSE(Visible(map));

    // The popup page lists map and popup and ignores hud. Board is in neither list and gets
    // hidden, while hud keeps the state "Field" left it in.
    ui->ShowPage("LevelSelectedPopup");
    SettleClips();
    EXPECT_TRUE(Visible(map));
    EXPECT_TRUE(Visible(popup));
    EXPECT_FALSE(Visible(board));
    EXPECT_TRUE(Visible(hud));  // ignored by the popup page
    EXPECT_EQ(shown, (std::vector<std::string>{"LevelList", "Field", "LevelSelectedPopup"}));
}

TEST_F(UIAssistantTest, ShowingTheShownPageOrAnUnknownOneDoesNothing) {
    // Drops the "LevelList" entry from start-up, so whatever is recorded from here on comes from
    // the calls below.
    shown.clear();
    ui->ShowPage("LevelList");
    ui->ShowPage("NoSuchPage");
    // The second argument asks for an immediate change, which must not get an unknown name past
    // the check either.
    ui->ShowPage("NoSuchPage", true);
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(ui->currentPage, "LevelList");
    EXPECT_EQ(ui->previousPage, "");
    EXPECT_TRUE(Visible(map));
    EXPECT_EQ(CPanel::uiAnimation, 0);
}

TEST_F(UIAssistantTest, APageChangeDuringAPanelClipIsDroppedAndWorksAfterIt) {
    ui->ShowPage("Field");
    ASSERT_GT(CPanel::uiAnimation, 0);
    // One frame into the clips the count is still above 0, so the next request meets a busy
    // interface.
    scene.Step(kFrame);
    ui->ShowPage("Pause");
    EXPECT_EQ(ui->currentPage, "Field");
    SettleClips();
    EXPECT_FALSE(Visible(pause));  // not queued either

    ui->ShowPage("Pause");
    EXPECT_EQ(ui->currentPage, "Pause");
    EXPECT_TRUE(Visible(pause));
}

TEST_F(UIAssistantTest, FrozenPanelSurvivesPageChangesUntilHiddenByNameOrReactivated) {
    ui->SetPanelVisible("Popup", true, true);
    ui->FreezPanel("Popup", true);
    ui->FreezPanel("NoSuchPanel", true);  // ignored
    // Each name differs from the page shown before it, so no call is skipped as a repeat. None of
    // these pages lists Popup, so without the freeze the first change would hide it.
    for (const char* page : {"Field", "Pause", "LevelList", "Field"}) {
        ui->ShowPage(page);
        SettleClips();
        EXPECT_TRUE(Visible(popup)) << page;
    }
    // Hiding a panel by name overrides the freeze, which holds only against page changes.
    ui->SetPanelVisible("Popup", false, false);
    SettleClips();
    EXPECT_FALSE(Visible(popup));

    // Becoming active again clears the freeze.
    ui->SetPanelVisible("Popup", true, true);
    EXPECT_FALSE(popup->freez);
    ui->ShowPage("Pause");
    SettleClips();
    EXPECT_FALSE(Visible(popup));
}

// Going back swaps the current and previous page and keeps no longer history. After Field and
// Pause it gives Field, Pause, Field, and does not reach "LevelList".
TEST_F(UIAssistantTest, ShowPreviousPageAlternatesBetweenTwoPages) {
    ui->ShowPage("Field");
    SettleClips();
    ui->ShowPage("Pause");
    SettleClips();
    ui->ShowPreviousPage();
    SettleClips();
    EXPECT_EQ(ui->currentPage, "Field");
    ui->ShowPreviousPage();
    SettleClips();
    EXPECT_EQ(ui->currentPage, "Pause");
    ui->ShowPreviousPage();
    SettleClips();
    EXPECT_EQ(ui->currentPage, "Field");
}

// A probe for game time: its routine sets woke only after the wait has run out on the scaled
// clock.
struct Sleeper : host::Component {
    bool woke = false;
    host::Routine Sleep(double seconds) {
        co_await host::Wait(seconds);
        woke = true;
    }
};

TEST_F(UIAssistantTest, AFrozenPageStopsGameTimeWaitsWhilePanelClipsRun) {
    ui->ShowPage("Field");
    SettleClips();
    Sleeper* sleeper = scene.CreateNode("sleeper")->AddComponent<Sleeper>();
    // Started right before the pause with no frame in between, so the whole half second of waiting
    // is still ahead.
    sleeper->StartRoutine(sleeper->Sleep(0.5));

    ui->ShowPage("Pause");
    EXPECT_FLOAT_EQ(host::Time::timeScale(), 0.0f);
    ASSERT_GT(CPanel::uiAnimation, 0);
    scene.Run(30);  // half a second of real time: the pop ends, game time stands still
    EXPECT_EQ(CPanel::uiAnimation, 0);
    EXPECT_FLOAT_EQ(pause->node().tint.a, 1.0f);
    EXPECT_FALSE(sleeper->woke);
    // Together with the 30 frames above this makes 2.5 seconds of real time, five times the wait,
    // and the sleeper must still be asleep.
    scene.Run(120);
    EXPECT_FALSE(sleeper->woke);

    ui->ShowPage("Field");
    EXPECT_FLOAT_EQ(host::Time::timeScale(), 1.0f);
    // At normal speed 40 frames are about 0.67 seconds, enough for the 0.5 second wait.
    scene.Run(40);
    EXPECT_TRUE(sleeper->woke);
}

TEST_F(UIAssistantTest, HideAllHidesEveryPanelAndKeepsThePageName) {
    ui->ShowPage("Field");
    SettleClips();
    ui->HideAll();
    SettleClips();
    for (CPanel* p : {map, popup, board, hud, pause})
        EXPECT_FALSE(Visible(p)) << p->node().name;
    // HideAll changes panels only; the page name stays as it was.
    EXPECT_EQ(ui->currentPage, "Field");
}

TEST_F(UIAssistantTest, SoundtrackChangesMusicAndDashKeepsIt) {
    AudioAssistant* sound = scene.CreateNode("Audio")->AddComponent<AudioAssistant>(audio, store);
    sound->tracks = {{"map", audio.AddClip("map", {})}, {"level", audio.AddClip("level", {})}};
    // Index 2 is "Field". The other pages keep the default soundtrack "-".
    ui->pages[2].soundtrack = "level";
    ui->ShowPage("Field");
    SettleClips();
    // Gives the track change time to finish after the panel clips have ended.
    scene.Run(30);
    EXPECT_EQ(audio.musicClip, "level");
    ui->ShowPage("Pause");  // "-": keeps playing
    SettleClips();
    scene.Run(30);
    EXPECT_EQ(audio.musicClip, "level");
    // A count of 1 shows that the clip kept playing through "Pause" and was not started again
    // under the same name.
    EXPECT_EQ(audio.musicStarts, 1);
    EXPECT_EQ(sound->currentTrack, "level");
}

TEST_F(UIAssistantTest, ScreenResizeCallsItsListenersOncePerChange) {
    int calls = 0;
    UIAssistant::onScreenResize += [&] { ++calls; };
    // A frame with an unchanged size must not call the listeners.
    scene.Step(kFrame);
    EXPECT_EQ(calls, 0);
    // Width and height both change before the next frame, so they count as one resize, and the two
    // further frames add no call.
    host::Input::Get().screenWidth = 1920;
    host::Input::Get().screenHeight = 1080;
    scene.Run(3);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(ui->screenSize, (host::Vector2{1920, 1080}));
}

TEST_F(UIAssistantTest, ListenersAndMainAreClearedWithTheScene) {
    EXPECT_EQ(UIAssistant::main, ui);
    // The fixture's listener captures this, so one left in the static event would be called on a
    // dead fixture by a later test. After the next frame ui must not be used, as its node is gone.
    ui->node().Destroy();
    scene.Step(kFrame);
    EXPECT_EQ(UIAssistant::main, nullptr);
    EXPECT_EQ(UIAssistant::onShowPage.listenerCount(), 0u);
    EXPECT_EQ(CPanel::uiAnimation, 0);
}

// No frame is stepped here, so Start has not run and ShowPage has to gather the panels itself
// before it can show one.
TEST(UIAssistantSetUp, ShowPageBeforeStartCollectsThePanelsFirst) {
    host::Scene scene{2};
    host::Node* root = scene.CreateNode("UI");
    UIAssistant* ui = root->AddComponent<UIAssistant>();
    host::Node* only = scene.CreateNode("Only", root);
    CPanel* panel = only->AddComponent<CPanel>();
    only->SetActive(false);
    UIAssistant::Page page;
    page.name = "Only";
    page.panels.emplace_back(panel);
    ui->pages = {page};
    ui->ShowPage("Only", true);
    EXPECT_TRUE(only->activeSelf());
    EXPECT_EQ(ui->currentPage, "Only");
}

}  // namespace
}  // namespace Zarvo
