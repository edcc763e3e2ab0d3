#include "app/window_harness.hpp"
#include "grid/level_profile.hpp"
#include "host/input.hpp"
#include "host/render.hpp"
#include "host/scene.hpp"
#include "map/level_button.hpp"
#include "map/level_map.hpp"
#include "map/map_location.hpp"
#include "profile/profile_assistant.hpp"
#include "profile/user_profile_utils.hpp"
#include "ui/ui_assistant.hpp"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace app {
namespace {

using Zarvo::LevelButton;
using Zarvo::LevelMap;
using Zarvo::MapLocation;

// The level map in the window, driven by SDL's mouse, wheel and finger events.
class LevelMapWindowTest : public ::testing::Test, protected WindowHarness {
  protected:
    void SetUp() override { ASSERT_TRUE(Start()); }
    void TearDown() override { Stop(); }

    // A returning player with levels 1 to `open` open and `lives` lives, on the map.
    void OpenMap(int open, int lives = 5) {
        Zarvo::UserProfile profile;
        profile.current_level = open;
        profile.Set("life", lives);
        // The next life not yet due.
        profile.next_life_time = clock.LocalNow().AddSeconds(600.0);
        Zarvo::UserProfileUtils::WriteProfileOnDevice(profile, store, clock);
        store.SetInt("FirstPass", 1);
        Build(store, {0, false, {}});
        ASSERT_TRUE(FramesUntil([] {
            return Zarvo::UIAssistant::main->currentPage == "LevelList" &&
                   Zarvo::CPanel::uiAnimation == 0;
        }));
        frames->Frame(kFrame);
        ASSERT_NE(LevelMap::main, nullptr);
    }

    static LevelMap& Map() { return *LevelMap::main; }
    static host::Camera& Camera() { return *Map().mapCamera.get(); }
    static std::string Page() { return Zarvo::UIAssistant::main->currentPage; }

    LevelButton* Button(int level) const {
        for (LevelButton* button : scene->FindAll<LevelButton>()) {
            if (button->level == level) return button;
        }
        return nullptr;
    }
    static host::Vector2 OnScreen(const LevelButton& button) {
        return Camera().WorldToScreenPoint(button.node().position());
    }
    std::set<int> Chapters() const {
        std::set<int> out;
        for (const MapLocation* location : scene->FindAll<MapLocation>()) {
            if (!location->destroyed()) out.insert(location->number);
        }
        return out;
    }
    // Every chapter that exists has a connector within the band around the screen, or
    // reaches across all of it.
    void ExpectOnlyChaptersNearTheScreen() const {
        for (const MapLocation* location : scene->FindAll<MapLocation>()) {
            if (location->destroyed()) continue;
            const int below = Map().IsVisible(*location->previousLocationConnector.get());
            const int above = Map().IsVisible(*location->nextLocationConnector.get());
            EXPECT_FALSE(below == above && below != 0)
                << "chapter " << location->number << " lies wholly off the screen";
        }
    }
    void Wheel(float steps) {
        SDL_Event e{};
        e.type = SDL_MOUSEWHEEL;
        e.wheel.windowID = window->id();
        e.wheel.preciseY = steps;
        e.wheel.y = static_cast<Sint32>(steps);
        e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
        SDL_PushEvent(&e);
        frames->Frame(kFrame);
    }
    static float ScreenHeight() { return static_cast<float>(host::Input::Get().screenHeight); }
    static host::Vector2 Middle() {
        const host::Input& in = host::Input::Get();
        return {static_cast<float>(in.screenWidth) * 0.5f, ScreenHeight() * 0.5f};
    }
    // The map in the middle of the screen, pressed and moved by `by` over `steps` frames.
    void DragMap(bool finger, host::Vector2 by, int steps) {
        const host::Vector2 from = Middle();
        DragWith(finger, from, from + by, steps);
    }
};

// A slow drag up the screen, released: the map follows the pointer, glides on after the
// release and comes to rest, slower every frame, as the friction takes the inertia away.
TEST_F(LevelMapWindowTest, ADragMovesTheMapWhichGlidesOnAfterTheReleaseAndComesToRest) {
    for (const bool finger : {false, true}) {
        SCOPED_TRACE(finger ? "finger" : "mouse");
        OpenMap(6);
        // It opens at the level to play, on the middle of the screen.
        ASSERT_NE(Button(6), nullptr);
        EXPECT_NEAR(OnScreen(*Button(6)).y, ScreenHeight() * 0.5f, 2.0f);
        const float start = Camera().node().localPosition.y;
        DragMap(finger, {0.0f, -120.0f}, 24);  // down the screen: the map's upper part comes in
        const float released = Camera().node().localPosition.y;
        const float pixels = 2.0f * Camera().orthographicSize / ScreenHeight();  // per pixel
        EXPECT_NEAR(released - start, 120.0f * pixels, 10.0f * pixels)
            << "the map moved with the pointer";

        std::vector<float> steps;
        float last = released;
        for (int frame = 0; frame < 240; ++frame) {
            frames->Frame(kFrame);
            const float now = Camera().node().localPosition.y;
            steps.push_back(now - last);
            last = now;
        }
        ASSERT_GT(steps.front(), 0.0f) << "it glides on the way it was going";
        for (std::size_t i = 1; i < steps.size(); ++i)
            EXPECT_LE(steps[i], steps[i - 1] + 1e-5f) << "frame " << i << " sped up";
        EXPECT_EQ(steps.back(), 0.0f) << "at rest again";
        EXPECT_EQ(Map().inertion, host::Vector2{});
        EXPECT_EQ(Page(), "LevelList") << "a drag opens nothing";
    }
}

// The mouse wheel and a two-finger pinch zoom, and never past the limits: the whole map's
// width at the widest, at most 3.5 world units above and below the middle at the closest.
TEST_F(LevelMapWindowTest, TheWheelAndAPinchZoomWithinTheLimits) {
    OpenMap(2);
    const float widest = Camera().orthographicSize;
    EXPECT_FLOAT_EQ(widest, Map().camSizeMax);
    EXPECT_FLOAT_EQ(Map().camSizeMin, 3.5f);
    Wheel(1.0f);
    EXPECT_FLOAT_EQ(Camera().orthographicSize, widest) << "no wider than the whole map";
    Wheel(-1.0f);
    const float closer = Camera().orthographicSize;
    EXPECT_LT(closer, widest);
    for (int i = 0; i < 20; ++i)
        Wheel(-1.0f);
    EXPECT_FLOAT_EQ(Camera().orthographicSize, 3.5f);

    // Back out with the wheel, then two fingers spread apart zoom in again.
    for (int i = 0; i < 20; ++i)
        Wheel(1.0f);
    ASSERT_FLOAT_EQ(Camera().orthographicSize, widest);
    const host::Vector2 mid = Middle();
    PushFinger(SDL_FINGERDOWN, mid - host::Vector2{50.0f, 0.0f}, 7);
    PushFinger(SDL_FINGERDOWN, mid + host::Vector2{50.0f, 0.0f}, 8);
    frames->Frame(kFrame);
    float previous = Camera().orthographicSize;
    for (int step = 1; step <= 10; ++step) {
        const float half = 50.0f + 15.0f * static_cast<float>(step);
        PushFinger(SDL_FINGERMOTION, mid - host::Vector2{half, 0.0f}, 7);
        PushFinger(SDL_FINGERMOTION, mid + host::Vector2{half, 0.0f}, 8);
        frames->Frame(kFrame);
        EXPECT_LE(Camera().orthographicSize, previous) << "step " << step;
        EXPECT_GE(Camera().orthographicSize, Map().camSizeMin);
        previous = Camera().orthographicSize;
    }
    EXPECT_LT(Camera().orthographicSize, widest) << "spreading the fingers zoomed in";
    PushFinger(SDL_FINGERUP, mid - host::Vector2{200.0f, 0.0f}, 7);
    PushFinger(SDL_FINGERUP, mid + host::Vector2{200.0f, 0.0f}, 8);
    frames->Frame(kFrame);
    frames->Frame(kFrame);
    EXPECT_EQ(Page(), "LevelList") << "a pinch is no tap";
}

// A tap opens the level's start page; a drag that ends on a button, a locked level and a
// slow press only scroll or do nothing; with no life left the tap says so instead.
TEST_F(LevelMapWindowTest, ATapOnAnOpenLevelOpensItAndNothingElseDoes) {
    OpenMap(3);
    LevelButton* three = Button(3);
    LevelButton* four = Button(4);
    ASSERT_TRUE(three && four);
    EXPECT_FALSE(three->IsLocked());
    EXPECT_TRUE(four->IsLocked());

    Click(OnScreen(*four));
    frames->Frame(kFrame);
    EXPECT_EQ(Page(), "LevelList") << "a locked level does nothing";

    const host::Vector2 on = OnScreen(*three);
    DragWith(false, on + host::Vector2{0.0f, 160.0f}, on, 4);
    frames->Frame(kFrame);
    EXPECT_EQ(Page(), "LevelList") << "a drag that ends on a button only scrolls";

    // Held longer than a tap.
    const host::Vector2 still = OnScreen(*three);
    PushMouse(SDL_MOUSEBUTTONDOWN, still);
    for (int i = 0; i < 30; ++i)
        frames->Frame(kFrame);
    PushMouse(SDL_MOUSEBUTTONUP, still);
    frames->Frame(kFrame);
    EXPECT_EQ(Page(), "LevelList") << "half a second's press is no tap";

    PushFinger(SDL_FINGERDOWN, OnScreen(*three));
    frames->Frame(kFrame);
    PushFinger(SDL_FINGERUP, OnScreen(*three));
    ASSERT_TRUE(FramesUntil([] { return Page() == "LevelSelectedPopup"; }, 30));
    EXPECT_EQ(Zarvo::LevelProfile::main->level, 3);

    OpenMap(3, 0);
    ASSERT_EQ(Zarvo::ProfileAssistant::CurrentProfile()->Get("life"), 0);
    Click(OnScreen(*Button(2)));
    EXPECT_TRUE(FramesUntil([] { return Page() == "NotEnoughLifes"; }, 30));
}

// The map opens at the level to play, that level's button bouncing, the ones after it
// locked; scrolled from end to end, chapters come as they near the screen and go once they
// are wholly off it.
TEST_F(LevelMapWindowTest, ChaptersExistOnlyNearTheScreenAsTheMapScrolls) {
    OpenMap(1);
    LevelButton* first = Button(1);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->anim->IsPlaying(LevelButton::kCurrentClip));
    for (LevelButton* button : scene->FindAll<LevelButton>()) {
        EXPECT_EQ(button->IsLocked(), button->level > 1) << button->level;
        if (button->level > 1) {
            EXPECT_FALSE(button->anim->IsPlaying());
        }
    }
    EXPECT_TRUE(Chapters().contains(0));
    // Closest zoom, so the screen sees a small part of the map.
    for (int i = 0; i < 20; ++i)
        Wheel(-1.0f);
    const int last = static_cast<int>(Map().locations.size()) - 1;
    std::set<int> seen;
    for (int drag = 0; drag < 60 && !Chapters().contains(last); ++drag) {
        DragMap(false, {0.0f, -300.0f}, 6);
        ExpectOnlyChaptersNearTheScreen();
        const std::set<int> now = Chapters();
        seen.insert(now.begin(), now.end());
    }
    ASSERT_TRUE(Chapters().contains(last)) << "the top of the map was reached";
    EXPECT_FALSE(Chapters().contains(0)) << "the first chapter went once off the screen";
    EXPECT_EQ(static_cast<int>(seen.size()), last + 1) << "every chapter came on the way";
    for (int frame = 0; frame < 300; ++frame)
        frames->Frame(kFrame);
    // The top edge stops the map at the screen's top.
    const MapLocation* top = Map().locationsList.at(last).get();
    EXPECT_NEAR(Camera().WorldToScreenPoint(top->nextLocationConnector->position()).y,
                ScreenHeight(), 1.0f);
    ExpectOnlyChaptersNearTheScreen();
}

}  // namespace
}  // namespace app
