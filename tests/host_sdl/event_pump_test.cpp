/*
 * Checks how raw SDL events turn into the host's Input state, one pumped frame at a time. The
 * tests push hand-built events onto SDL's own queue, call Frame() to run them through the pump,
 * and then read the one Input that the fixture keeps across frames. Because that state outlives
 * each call, the order of pushes and frames is part of what is checked. Positions go in with y
 * counted down and are expected back in pixels with y counted up.
 */
#include "host/sdl/event_pump.hpp"

#include "host/app_events.hpp"
#include "host/input.hpp"
#include "sdl_test_support.hpp"

#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

namespace host::sdl {
namespace {

constexpr int kWidth = 200;
constexpr int kHeight = 100;

class EventPumpTest : public testing::SdlTest {
  protected:
    void SetUp() override {
        SdlTest::SetUp();
        // The SDL queue is shared by the whole process, so events left over from start-up would
        // otherwise be pumped in the test's first frame.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        input_.Reset();
        // A high-DPI window: 100 x 50 points, 200 x 100 pixels.
        pump_.input().SetGeometry(kWidth, kHeight, 2.0f, 2.0f);
        AppEvents::Get().Reset();
    }
    void TearDown() override {
        // AppEvents is reached through a global Get(), and a listener added by a test may refer to
        // that test's locals, so it is reset on the way out as well as on the way in.
        AppEvents::Get().Reset();
        SdlTest::TearDown();
    }

    // Positions are in window points with y down; `button` has no effect on motion events.
    void Mouse(Uint32 type, int x, int y, Uint32 which = 0, Uint8 button = SDL_BUTTON_LEFT) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.which = which;
            e.motion.x = x;
            e.motion.y = y;
        } else {
            e.button.which = which;
            e.button.button = button;
            e.button.x = x;
            e.button.y = y;
        }
        SDL_PushEvent(&e);
    }
    // Positions are fractions of the window, y down. The tests leave dx and dy at zero even for
    // motion, so the deltas they expect must come from the difference between two positions.
    void Finger(Uint32 type, SDL_FingerID id, float x, float y, float dx = 0, float dy = 0) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        e.tfinger.dx = dx;
        e.tfinger.dy = dy;
        SDL_PushEvent(&e);
    }
    void Key(SDL_Keycode key, bool repeat = false) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = key;
        e.key.repeat = repeat ? 1 : 0;
        SDL_PushEvent(&e);
    }
    void Push(Uint32 type) {
        SDL_Event e{};
        e.type = type;
        SDL_PushEvent(&e);
    }
    // One frame as the loop runs it: events in, then the frame's edges cleared afterwards.
    PumpResult Frame() {
        // Clearing just before the next pump, not right after this one, keeps edges such as
        // mouseDown readable once Frame() has returned.
        input_.EndFrame();
        return pump_.Pump(input_);
    }

    Input input_;
    EventPump pump_;
};

TEST_F(EventPumpTest, MouseArrivesInPixelsWithTheOriginBottomLeft) {
    Mouse(SDL_MOUSEBUTTONDOWN, 10, 20);
    PumpResult r = Frame();
    EXPECT_TRUE(r.inputChanged);
    EXPECT_TRUE(input_.mouseDown);
    EXPECT_TRUE(input_.mouseHeld);
    EXPECT_FLOAT_EQ(input_.mousePosition.x, 21.0f);  // (10 + 0.5) points x 2
    EXPECT_FLOAT_EQ(input_.mousePosition.y, 59.0f);  // 100 - (20 + 0.5) x 2
    EXPECT_EQ(input_.screenWidth, kWidth);
    EXPECT_EQ(input_.screenHeight, kHeight);

    Mouse(SDL_MOUSEMOTION, 30, 5);
    Frame();
    EXPECT_FALSE(input_.mouseDown);
    EXPECT_TRUE(input_.mouseHeld);
    // (30 + 0.5) x 2 = 61 across, and 100 - (5 + 0.5) x 2 = 89 up.
    EXPECT_FLOAT_EQ(input_.mousePosition.x, 61.0f);
    EXPECT_FLOAT_EQ(input_.mousePosition.y, 89.0f);

    Mouse(SDL_MOUSEBUTTONUP, 30, 5);
    Frame();
    EXPECT_TRUE(input_.mouseUp);
    EXPECT_FALSE(input_.mouseHeld);
    // With nothing queued, the release edge goes away without counting as changed input.
    EXPECT_FALSE(Frame().inputChanged);
    EXPECT_FALSE(input_.mouseUp);
}

TEST_F(EventPumpTest, MouseEventsMadeUpFromTouchesAreDropped) {
    // SDL marks the mouse events it makes from touches with this id; taking them too would report
    // one finger twice.
    Mouse(SDL_MOUSEBUTTONDOWN, 10, 20, SDL_TOUCH_MOUSEID);
    Mouse(SDL_MOUSEMOTION, 40, 40, SDL_TOUCH_MOUSEID);
    EXPECT_FALSE(Frame().inputChanged);
    EXPECT_FALSE(input_.mouseDown);
    EXPECT_FALSE(input_.mouseHeld);
    EXPECT_EQ(input_.mousePosition, (Vector2{0, 0}));
}

TEST_F(EventPumpTest, OtherButtonsMoveThePointerButPressNothing) {
    Mouse(SDL_MOUSEBUTTONDOWN, 10, 20, 0, SDL_BUTTON_RIGHT);
    Frame();
    EXPECT_FALSE(input_.mouseDown);
    EXPECT_FALSE(input_.mouseHeld);
    EXPECT_FLOAT_EQ(input_.mousePosition.x, 21.0f);
}

TEST_F(EventPumpTest, ClickInsideOneFrameIsAPressFrameThenAReleaseFrame) {
    Mouse(SDL_MOUSEBUTTONDOWN, 10, 20);
    Mouse(SDL_MOUSEBUTTONUP, 10, 20);
    Frame();
    EXPECT_TRUE(input_.mouseDown);
    EXPECT_TRUE(input_.mouseHeld);
    EXPECT_FALSE(input_.mouseUp);
    // No new event is pushed here: the release was held over from the frame before, so that a
    // quick click is never lost between two frames.
    Frame();
    EXPECT_FALSE(input_.mouseDown);
    EXPECT_FALSE(input_.mouseHeld);
    EXPECT_TRUE(input_.mouseUp);
}

TEST_F(EventPumpTest, FingersBecomeTouchesThroughTheirPhases) {
    Finger(SDL_FINGERDOWN, 901, 0.25f, 0.75f);
    Frame();
    ASSERT_EQ(input_.touches.size(), 1u);
    EXPECT_EQ(input_.touches[0].fingerId, 0);
    EXPECT_EQ(input_.touches[0].phase, TouchPhase::Began);
    // 0.25 x 200 = 50 across, and (1 - 0.75) x 100 = 25 up.
    EXPECT_FLOAT_EQ(input_.touches[0].position.x, 50.0f);
    EXPECT_FLOAT_EQ(input_.touches[0].position.y, 25.0f);
    // The first finger also drives the mouse fields.
    EXPECT_TRUE(input_.mouseDown);
    EXPECT_FLOAT_EQ(input_.mousePosition.y, 25.0f);

    Frame();
    EXPECT_EQ(input_.touches[0].phase, TouchPhase::Stationary);

    Finger(SDL_FINGERMOTION, 901, 0.30f, 0.70f);
    Finger(SDL_FINGERDOWN, 902, 0.9f, 0.1f);
    Frame();
    ASSERT_EQ(input_.touches.size(), 2u);
    EXPECT_EQ(input_.touches[0].phase, TouchPhase::Moved);
    // 0.05 of 200 pixels is 10; y fell by 0.05 of 100 in SDL's terms, which is 5 upwards.
    EXPECT_FLOAT_EQ(input_.touches[0].deltaPosition.x, 10.0f);
    EXPECT_FLOAT_EQ(input_.touches[0].deltaPosition.y, 5.0f);
    EXPECT_EQ(input_.touches[1].fingerId, 1);
    EXPECT_EQ(input_.touches[1].phase, TouchPhase::Began);
    EXPECT_FLOAT_EQ(input_.mousePosition.x, 60.0f);  // still the first finger

    Finger(SDL_FINGERUP, 901, 0.30f, 0.70f);
    Frame();
    EXPECT_EQ(input_.touches[0].phase, TouchPhase::Ended);
    EXPECT_TRUE(input_.mouseUp);
    EXPECT_FALSE(input_.mouseHeld);
    // An ended touch stays in the list for one frame only. The finger left over moves to index 0
    // but keeps id 1, so a finger must be followed by its id, not its index.
    Frame();
    ASSERT_EQ(input_.touches.size(), 1u);
    EXPECT_EQ(input_.touches[0].fingerId, 1);

    // A finger that comes and goes inside one frame is seen down first.
    Finger(SDL_FINGERDOWN, 903, 0.5f, 0.5f);
    Finger(SDL_FINGERUP, 903, 0.5f, 0.5f);
    Frame();
    ASSERT_EQ(input_.touches.size(), 2u);
    EXPECT_EQ(input_.touches[1].phase, TouchPhase::Began);
    EXPECT_EQ(input_.touches[1].fingerId, 0);  // the first free id again
    Frame();
    EXPECT_EQ(input_.touches[1].phase, TouchPhase::Ended);
}

TEST_F(EventPumpTest, WhileAFingerIsDownTheRealMouseIsIgnored) {
    Finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f);
    Mouse(SDL_MOUSEMOTION, 1, 1);
    Frame();
    // 0.5 x 200 = 100 is the finger's place; the mouse event would have given (1 + 0.5) x 2 = 3.
    EXPECT_FLOAT_EQ(input_.mousePosition.x, 100.0f);
}

TEST_F(EventPumpTest, BackKeyWheelAndQuit) {
    Key(SDLK_ESCAPE);
    Frame();
    EXPECT_TRUE(input_.backPressed);
    // Neither a held key's repeats nor an ordinary key may count as back.
    Key(SDLK_ESCAPE, true);
    Key(SDLK_a);
    Frame();
    EXPECT_FALSE(input_.backPressed);
    Key(SDLK_AC_BACK);
    Frame();
    EXPECT_TRUE(input_.backPressed);

    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.preciseY = 1.5f;
    SDL_PushEvent(&wheel);
    // A flipped wheel counts the other way, and one frame's events add up: 1.5 - 0.5 = 1.0.
    wheel.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
    wheel.wheel.preciseY = 0.5f;
    SDL_PushEvent(&wheel);
    Frame();
    EXPECT_FLOAT_EQ(input_.mouseWheel, 1.0f);

    Push(SDL_QUIT);
    EXPECT_TRUE(Frame().quit);
}

TEST_F(EventPumpTest, BackgroundAndForegroundReachThePauseListeners) {
    std::vector<bool> heard;
    AppEvents::Get().AddPauseListener([&](bool paused) { heard.push_back(paused); });
    Push(SDL_APP_WILLENTERBACKGROUND);
    // Two background events in a row must reach the listener as one pause, which is why `heard`
    // ends with just two entries.
    Push(SDL_APP_DIDENTERBACKGROUND);
    Frame();
    EXPECT_TRUE(pump_.hidden());
    EXPECT_TRUE(AppEvents::Get().paused());
    Push(SDL_APP_DIDENTERFOREGROUND);
    const PumpResult r = Frame();
    EXPECT_TRUE(r.redraw);
    EXPECT_FALSE(pump_.hidden());
    EXPECT_EQ(heard, (std::vector<bool>{true, false}));
}

}  // namespace
}  // namespace host::sdl
