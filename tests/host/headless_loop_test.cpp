/*
 * Runs a scene frame by frame without a window, feeding it queued input, and compares what a
 * component saw on each frame with an expected list. Events carry the frame they belong to, so
 * they are queued before Run, and the probe notes the shared Input state from its Update.
 */
#include "host/headless_loop.hpp"

#include "host/node.hpp"
#include "host/scene.hpp"

#include <gtest/gtest.h>

namespace host {
namespace {

// Notes what the input looked like on each frame it was updated.
struct InputProbe : Component {
    // One text per frame, starting with the frame number, so a skipped or doubled update shows as
    // well.
    std::vector<std::string> seen;
    void Update() override {
        const Input& in = Input::Get();
        std::string s = std::to_string(Time::frameCount()) + ":";
        if (in.mouseDown) s += "down ";
        if (in.mouseHeld) s += "held ";
        if (in.mouseUp) s += "up ";
        for (const Touch& t : in.touches)
            s += "t" + std::to_string(t.fingerId) + "=" + std::to_string(int(t.phase)) + " ";
        if (in.backPressed) s += "back";
        seen.push_back(s);
    }
};

struct HeadlessLoopTest : ::testing::Test {
    // Input is shared by the whole process, so a held button would leak between tests.
    void SetUp() override { Input::Get().Reset(); }
    void TearDown() override { Input::Get().Reset(); }
};

TEST_F(HeadlessLoopTest, EventsArriveOnTheirFrameAndEdgesLastOneFrame) {
    Scene scene(1);
    HeadlessLoop loop(scene);
    auto* probe = scene.CreateNode("probe")->AddComponent<InputProbe>();
    loop.Queue({2, InputEvent::Kind::MouseDown, {10, 20}, 0});
    loop.Queue({4, InputEvent::Kind::MouseUp, {30, 20}, 0});
    loop.Queue({4, InputEvent::Kind::Back, {}, 0});
    loop.Run(5);
    // The press lasts from frame 2 until the release on frame 4, which no longer counts as held.
    EXPECT_EQ(probe->seen,
              (std::vector<std::string>{"1:", "2:down held ", "3:held ", "4:up back", "5:"}));
    EXPECT_EQ(Input::Get().mousePosition, (Vector2{30, 20}));
}

TEST_F(HeadlessLoopTest, TouchPhasesBeginMoveEndThenDisappear) {
    Scene scene(1);
    HeadlessLoop loop(scene);
    auto* probe = scene.CreateNode("probe")->AddComponent<InputProbe>();
    loop.Queue({1, InputEvent::Kind::TouchBegin, {100, 100}, 3});
    loop.Queue({2, InputEvent::Kind::TouchMove, {100, 140}, 3});
    loop.Queue({4, InputEvent::Kind::TouchEnd, {100, 150}, 3});
    loop.Run(5);
    // Frame 3 has no event, yet the finger is still listed, with phase 2. After its end on frame 4
    // it is gone.
    EXPECT_EQ(probe->seen,
              (std::vector<std::string>{"1:t3=0 ", "2:t3=1 ", "3:t3=2 ", "4:t3=3 ", "5:"}));
}

}  // namespace
}  // namespace host
