/*
 * Checks the Animation component, which plays named clips on a node: it poses the node and its
 * children from keyed tracks and reports timed events to listeners on the same node and then to a
 * hook. A test adds clips, calls Play and steps the scene; time, pose and events move only in
 * those steps. Most steps are binary fractions such as 0.25, so times and poses can be compared
 * exactly. The last tests change the player from within its own event delivery.
 */
#include "host/animation.hpp"

#include "host/node.hpp"
#include "host/scene.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace host {
namespace {

// One frame at 60 per second, the length that the frame counts given to Run in these tests assume.
constexpr float kFrame = 1.0f / 60.0f;

using Journal = std::vector<std::string>;

// Writes "tag:function(argument)" for every event it hears, then runs `reaction`.
struct Recorder : Component, AnimationEventListener {
    // The journal is borrowed, so it must stay valid for as long as events can arrive. Several
    // recorders may share one, which makes the order among them visible.
    Recorder(std::string tag_, Journal* journal_) : tag(std::move(tag_)), journal(journal_) {}
    void OnAnimationEvent(std::string_view function, std::string_view argument) override {
        journal->push_back(tag + ":" + std::string(function) + "(" + std::string(argument) + ")");
        // Runs after the entry is written, so an event that triggers a change is still in the
        // journal. It must stay the last step, as a reaction may destroy this recorder's node.
        if (reaction) reaction(function);
    }
    std::string tag;
    Journal* journal;
    std::function<void(std::string_view)> reaction;
};

// Returns a clip without tracks or events; on its own it is enough for tests that look only at
// time and playing state.
AnimationClip MakeClip(std::string name, float length, WrapMode wrap = WrapMode::Once) {
    AnimationClip clip;
    clip.name = std::move(name);
    clip.length = length;
    clip.wrap = wrap;
    return clip;
}

// One node with a player and a recorder, plus a grandchild that tracks can reach by path. The
// order of the members matters: the nodes need the scene, and the components need `chip` and the
// journal.
struct AnimationTest : ::testing::Test {
    Scene scene{1};
    Journal journal;
    Node* chip = scene.CreateNode("chip");
    Node* body = chip->CreateChild("Visual")->CreateChild("LadybirdBody");
    Animation* anim = chip->AddComponent<Animation>();
    Recorder* recorder = chip->AddComponent<Recorder>("L", &journal);
};

TEST_F(AnimationTest, TracksInterpolateOnlyKeyedPropertiesOnTheirTargetNode) {
    AnimationClip clip = MakeClip("Hop", 1.0f);
    // A track with no path drives the player's own node.
    AnimationTrack root;
    // Authored out of order on purpose: the player sorts keys by time.
    root.position = {{1.0f, {4, 8}}, {0.0f, {0, 0}}};
    AnimationTrack child;
    // Paths start below the player's node, so "chip" is not part of them.
    child.path = "Visual/LadybirdBody";
    child.rotation = {{0.0f, 0.0f}, {0.5f, 90.0f}};
    child.tint = {{0.0f, Color::white()}, {1.0f, Color{1, 0, 0, 0}}};
    AnimationTrack missing;
    // No node matches this path; the track must be skipped without disturbing the other two.
    missing.path = "Visual/Nobody";
    missing.scale = {{0.0f, {5, 5, 5}}};
    clip.tracks = {root, child, missing};
    anim->AddClip(clip);

    // Values that no track keys are set beforehand, so that any write to them would show.
    chip->localScale = {2, 2, 2};
    chip->localRotation = 15.0f;
    body->localPosition = {3, 3};
    anim->Play("Hop");
    scene.Step(0.25f);

    // At 0.25 s the position is a quarter of the way to (4, 8). The rotation segment lasts only
    // 0.5 s, so it is halfway to 90. The tint has lost a quarter of each channel that goes to 0,
    // while red stays at 1.
    EXPECT_EQ(chip->localPosition, (Vector3{1, 2}));
    EXPECT_EQ(chip->localScale, (Vector3{2, 2, 2}));
    EXPECT_EQ(chip->localRotation, 15.0f);
    EXPECT_EQ(body->localRotation, 45.0f);
    EXPECT_EQ(body->tint, (Color{1, 0.75f, 0.75f, 0.75f}));
    EXPECT_EQ(body->localPosition, (Vector3{3, 3}));
    EXPECT_EQ(body->localScale, Vector3::one());

    scene.Step(0.5f);  // past the last rotation key: it holds
    EXPECT_EQ(body->localRotation, 90.0f);
}

TEST(AnimationEase, ShapesTheSegmentLeavingTheKey) {
    struct Case {
        Ease ease;
        float atQuarter;
    };
    // With u = 0.25 the values are u * u = 0.0625 for In, 1 - (1 - u) * (1 - u) = 0.4375 for Out
    // and 3u^2 - 2u^3 = 0.15625 for InOut, each times 100. Step keeps the first key's value until
    // the next key.
    const Case cases[] = {
        {Ease::Linear, 25.0f}, {Ease::Step, 0.0f},     {Ease::In, 6.25f},
        {Ease::Out, 43.75f},   {Ease::InOut, 15.625f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.ease));
        Scene scene;
        Node* node = scene.CreateNode("n");
        auto* anim = node->AddComponent<Animation>();
        AnimationClip clip = MakeClip("Turn", 1.0f);
        AnimationTrack track;
        // The ease on the first key shapes the whole segment; the last key has no segment after
        // it.
        track.rotation = {{0.0f, 0.0f, c.ease}, {1.0f, 100.0f}};
        clip.tracks = {track};
        anim->AddClip(clip);
        anim->Play("Turn");
        scene.Step(0.25f);
        EXPECT_EQ(node->localRotation, c.atQuarter);
    }
}

TEST_F(AnimationTest, OnceClipStopsOnTheFrameItEndsAndHoldsTheFinalPose) {
    AnimationClip clip = MakeClip("Fall", 0.5f);  // 30 frames
    AnimationTrack track;
    track.position = {{0.0f, {0, 0}}, {0.5f, {10, 0}}};
    clip.tracks = {track};
    anim->AddClip(clip);
    anim->Play("Fall");

    scene.Run(29);
    EXPECT_TRUE(anim->IsPlaying("Fall"));
    EXPECT_LT(chip->localPosition.x, 10.0f);
    scene.Step(kFrame);
    EXPECT_FALSE(anim->IsPlaying("Fall"));
    EXPECT_FALSE(anim->IsPlaying());
    EXPECT_EQ(chip->localPosition, (Vector3{10, 0}));
    // A clip that runs out keeps its end time, unlike one ended by Stop, which goes back to 0.
    EXPECT_EQ(anim->time("Fall"), 0.5f);

    chip->localPosition = {};  // a stopped clip no longer writes
    scene.Run(5);
    EXPECT_EQ(chip->localPosition, Vector3{});
    EXPECT_EQ(anim->time("Fall"), 0.5f);

    anim->Play("Fall");  // an idle player comes back to life
    scene.Run(15);
    // Play starts again from 0, and 15 frames make 0.25 s. The sum of fifteen 1/60 steps is not
    // exact, hence the tolerance.
    EXPECT_NEAR(anim->time("Fall"), 0.25f, 1e-6f);
    EXPECT_NEAR(chip->localPosition.x, 5.0f, 1e-4f);
}

TEST(AnimationIdle, APlayerStartedByAnEarlierUpdateAdvancesInThatFrame) {
    // The same frame as before players slept while idle: a clip started from an Update that
    // runs first moves in that frame, one started after the player's turn in the next.
    struct Starter : Component {
        Animation* player = nullptr;
        bool go = false;
        void Update() override {
            if (go) player->Play("Spin");
            // Makes the request last for one Update only, so later frames do not restart the clip.
            go = false;
        }
    };
    Scene scene;
    Node* node = scene.CreateNode("chip");
    // Components update in the order in which they were added, so `early` runs before the player
    // and `late` after it.
    auto* early = node->AddComponent<Starter>();
    auto* player = node->AddComponent<Animation>();
    auto* late = node->AddComponent<Starter>();
    early->player = late->player = player;
    player->AddClip(MakeClip("Spin", 1.0f));
    scene.Run(3);

    early->go = true;
    scene.Step(0.25f);
    EXPECT_EQ(player->time("Spin"), 0.25f);

    player->Stop();
    late->go = true;
    scene.Step(0.25f);
    // The player's turn had already passed when `late` called Play, so the clip gets its first
    // time in the next step.
    EXPECT_EQ(player->time("Spin"), 0.0f);
    scene.Step(0.25f);
    EXPECT_EQ(player->time("Spin"), 0.25f);
}

TEST_F(AnimationTest, LoopClipTimeKeepsGrowingWhileThePoseWraps) {
    AnimationClip clip = MakeClip("Wobble", 1.0f, WrapMode::Loop);
    AnimationTrack track;
    track.position = {{0.0f, {0, 0}}, {1.0f, {8, 0}}};
    clip.tracks = {track};
    anim->AddClip(clip);
    anim->Play("Wobble");
    for (int i = 0; i < 5; ++i)
        scene.Step(0.25f);

    EXPECT_TRUE(anim->IsPlaying("Wobble"));
    // Time is not reduced at the wrap; only the pose uses the part within the loop, here 0.25 of
    // the way to 8, which is 2.
    EXPECT_EQ(anim->time("Wobble"), 1.25f);
    EXPECT_EQ(anim->normalizedTime("Wobble"), 1.25f);
    EXPECT_EQ(chip->localPosition.x, 2.0f);
}

TEST_F(AnimationTest, EventsReachEveryListenerThenTheHookOnceWhenCrossed) {
    // Added after the fixture's recorder, so it hears each event second.
    chip->AddComponent<Recorder>("M", &journal);
    anim->onEvent = [this](std::string_view f, std::string_view a) {
        journal.push_back("hook:" + std::string(f) + "(" + std::string(a) + ")");
    };
    AnimationClip clip = MakeClip("Pop", 0.5f);
    // The events are out of time order, and the last one lies beyond the clip's length of 0.5.
    clip.events = {{0.09f, "Mid", "x"}, {0.0f, "Begin", ""}, {0.5f, "End", ""}, {0.7f, "Late", ""}};
    anim->AddClip(clip);

    // Game time frozen: the event at 0 still fires on the first advance after Play.
    scene.time().timeScale = 0.0f;
    anim->Play("Pop");
    scene.Step(kFrame);
    EXPECT_EQ(journal, (Journal{"L:Begin()", "M:Begin()", "hook:Begin()"}));
    // More frames with no time passing must not repeat the event at 0.
    scene.Run(3);
    EXPECT_EQ(journal.size(), 3u);

    scene.time().timeScale = 1.0f;
    journal.clear();
    scene.Run(5);  // 0.083 s
    EXPECT_TRUE(journal.empty());
    // The sixth frame brings the time to 0.1 and so crosses 0.09.
    scene.Step(kFrame);
    EXPECT_EQ(journal, (Journal{"L:Mid(x)", "M:Mid(x)", "hook:Mid(x)"}));

    journal.clear();
    scene.Run(60);  // past the end; the event after the length never fires
    EXPECT_EQ(journal, (Journal{"L:End()", "M:End()", "hook:End()"}));
}

TEST_F(AnimationTest, LoopEventsFireAtEveryWrapInTimeOrderAtMostOncePerFrame) {
    AnimationClip clip = MakeClip("Blink", 1.0f, WrapMode::Loop);
    clip.events = {{0.9f, "late", ""}, {0.0f, "zero", ""}};
    anim->AddClip(clip);
    anim->Play("Blink");

    // One entry for each step of 0.4. An event belongs to the frame whose end reaches or passes
    // it. The next frame leaves its own start out, so an event on the boundary is not heard twice.
    const Journal expected[] = {
        {"L:zero()"},              // 0 -> 0.4, the start included
        {},                        // 0.4 -> 0.8
        {"L:late()", "L:zero()"},  // 0.8 -> 1.2, across the wrap
        {},                        // 1.2 -> 1.6
        {"L:late()", "L:zero()"},  // 1.6 -> 2.0, the wrap exactly at the frame's end
    };
    for (const Journal& frame : expected) {
        journal.clear();
        scene.Step(0.4f);
        EXPECT_EQ(journal, frame) << "at " << anim->time("Blink");
    }
    journal.clear();
    // Goes from 2.0 to 4.5 and passes both events twice, at 2.9 and 3.0 and again at 3.9 and 4.0,
    // yet each is reported once. The wrap at 2.0 was already reported in the frame before.
    scene.Step(2.5f);  // spans two and a half loops
    EXPECT_EQ(journal, (Journal{"L:late()", "L:zero()"}));
}

TEST_F(AnimationTest, ZeroLengthClipFiresItsEventsAndStops) {
    // Even a looping clip stops when its length is 0, as there is no time to wrap. In the second
    // round AddClip replaces the clip left by the first.
    for (WrapMode wrap : {WrapMode::Once, WrapMode::Loop}) {
        SCOPED_TRACE(static_cast<int>(wrap));
        journal.clear();
        AnimationClip clip = MakeClip("Ping", 0.0f, wrap);
        clip.events = {{0.0f, "a", "1"}, {0.0f, "b", "2"}};
        anim->AddClip(clip);
        anim->Play("Ping");
        // Play delivers nothing itself; the clip counts as playing until the next step fires its
        // events and ends it.
        EXPECT_TRUE(anim->IsPlaying("Ping"));
        scene.Step(kFrame);
        EXPECT_EQ(journal, (Journal{"L:a(1)", "L:b(2)"}));
        EXPECT_FALSE(anim->IsPlaying("Ping"));
        scene.Run(3);
        EXPECT_EQ(journal.size(), 2u);
    }
}

TEST_F(AnimationTest, RealTimePlayerRunsWhileGameTimeIsFrozen) {
    auto* panel = scene.CreateNode("panel")->AddComponent<Animation>();
    panel->useRealTime = true;
    for (Animation* a : {anim, panel}) {
        a->AddClip(MakeClip("Show", 1.0f));
        a->Play("Show");
    }
    scene.time().timeScale = 0.0f;
    scene.Step(0.25f);
    EXPECT_EQ(panel->time("Show"), 0.25f);
    EXPECT_EQ(anim->time("Show"), 0.0f);
    // Frozen is not stopped: the clip stays active and goes on once game time runs again.
    EXPECT_TRUE(anim->IsPlaying("Show"));
}

TEST_F(AnimationTest, SpeedScalesTimeAndPhaseSkipsEarlierEvents) {
    AnimationClip clip = MakeClip("Jelly", 2.0f, WrapMode::Loop);
    clip.events = {{0.0f, "start", ""}, {0.5f, "skipped", ""}, {1.0f, "phase", ""}};
    anim->AddClip(clip);
    anim->speed = 0.5f;
    anim->Play("Jelly");
    // Half of a 2 s clip is 1.0 s. Moving the time drops the events at 0 and 0.5, but the one
    // exactly at the new position still fires with the next advance.
    anim->SetNormalizedTime("Jelly", 0.5f);
    EXPECT_EQ(anim->time("Jelly"), 1.0f);

    scene.Step(0.25f);
    // The step of 0.25 s counts half at speed 0.5, which adds 0.125.
    EXPECT_EQ(anim->time("Jelly"), 1.125f);
    EXPECT_EQ(journal, (Journal{"L:phase()"}));

    anim->speed = -1.0f;
    scene.Step(0.25f);
    // A negative speed does not play backwards; the time stands still.
    EXPECT_EQ(anim->time("Jelly"), 1.125f);
}

TEST_F(AnimationTest, PlayIsSingleLayerStopRewindsAndUnknownNamesAreIgnored) {
    anim->AddClip(MakeClip("A", 1.0f, WrapMode::Loop));
    anim->AddClip(MakeClip("B", 1.0f, WrapMode::Loop));
    anim->Play("A");
    scene.Step(0.25f);
    anim->Play("B");
    // Starting B ends A, since only one clip plays at a time.
    EXPECT_FALSE(anim->IsPlaying("A"));
    EXPECT_TRUE(anim->IsPlaying("B"));
    scene.Step(0.25f);
    anim->Play("B");  // restarts
    EXPECT_EQ(anim->time("B"), 0.0f);
    scene.Step(0.25f);

    // Calls with an unknown name change nothing, so B keeps playing, and the queries answer false
    // or 0.
    anim->Play("nope");
    anim->CrossFade("nope", 1.0f);
    anim->Stop("nope");
    anim->SetTime("nope", 3.0f);
    anim->SetNormalizedTime("nope", 0.5f);
    EXPECT_TRUE(anim->IsPlaying("B"));
    EXPECT_EQ(anim->time("B"), 0.25f);
    EXPECT_FALSE(anim->HasClip("nope"));
    EXPECT_FALSE(anim->IsPlaying("nope"));
    EXPECT_EQ(anim->time("nope"), 0.0f);
    EXPECT_EQ(anim->length("nope"), 0.0f);
    EXPECT_EQ(anim->normalizedTime("nope"), 0.0f);

    anim->Stop("A");  // not playing: B goes on
    EXPECT_TRUE(anim->IsPlaying("B"));
    anim->Stop("B");
    EXPECT_FALSE(anim->IsPlaying());
    // Stop rewinds the clip.
    EXPECT_EQ(anim->time("B"), 0.0f);

    anim->Play("A");
    anim->Stop();
    EXPECT_FALSE(anim->IsPlaying());
}

TEST_F(AnimationTest, AddingANameAgainReplacesTheClipAndStopsIt) {
    anim->AddClip(MakeClip("A", 1.0f));
    anim->Play("A");
    scene.Step(0.25f);
    anim->AddClip(MakeClip("A", 2.0f));
    EXPECT_TRUE(anim->HasClip("A"));
    EXPECT_EQ(anim->length("A"), 2.0f);
    // The new clip does not take over the old one's progress; it has to be played again.
    EXPECT_FALSE(anim->IsPlaying("A"));
    EXPECT_EQ(anim->time("A"), 0.0f);
}

TEST_F(AnimationTest, CrossFadeBlendsFromTheCurrentPose) {
    AnimationClip idle = MakeClip("Idle", 1.0f, WrapMode::Loop);
    AnimationTrack spin;
    spin.rotation = {{0.0f, 0.0f}, {1.0f, 360.0f}};
    idle.tracks = {spin};
    AnimationClip slide = MakeClip("Slide", 1.0f);
    AnimationTrack move;
    // A single key gives a constant value, so every change in position during the fade comes from
    // the blend alone.
    move.position = {{0.0f, {8, 0}}};
    move.scale = {{0.0f, {3, 3, 3}}};
    slide.tracks = {move};
    anim->AddClip(idle);
    anim->AddClip(slide);
    chip->localScale = {1, 1, 1};

    anim->Play("Idle");
    scene.Step(0.25f);
    anim->CrossFade("Slide", 0.5f);
    EXPECT_FALSE(anim->IsPlaying("Idle"));
    scene.Step(0.25f);
    // Halfway through the 0.5 s fade each keyed property is midway between its pose at the
    // CrossFade call and Slide: x from 0 to 8 gives 4, scale from 1 to 3 gives 2.
    EXPECT_EQ(chip->localPosition, (Vector3{4, 0}));
    EXPECT_EQ(chip->localScale, (Vector3{2, 2, 2}));
    // Idle reached 90 degrees at 0.25 s and stopped with the call, so nothing turns the node any
    // further.
    EXPECT_EQ(chip->localRotation, 90.0f);  // Slide has no rotation track
    scene.Step(0.25f);
    EXPECT_EQ(chip->localPosition, (Vector3{8, 0}));

    // Play would restart the clip here; CrossFade to the clip that is already playing does not.
    anim->CrossFade("Slide", 1.0f);  // already playing: keeps its time
    EXPECT_EQ(anim->time("Slide"), 0.5f);
}

// Each reaction changes the player while the first of two events falling on the same frame
// is delivered; the second may only follow while the state it belongs to still holds.
TEST(AnimationDelivery, ListenersMayChangeThePlayerDuringDelivery) {
    const Journal both = {"L:first()", "M:first()", "L:second()", "M:second()"};
    // Delivery breaks off at once: even M, next in line for the same event, is no longer told.
    const Journal cut = {"L:first()"};
    struct Case {
        const char* what;
        // With 0.5 the clip is also ending in this frame, so the delivery and the end of the clip
        // meet; a replay from the reaction must survive that end.
        float length;  // 0.5: the events fall on the clip's last frame
        std::function<void(Animation&)> react;
        Journal heard;
        // State expected after the step. A disabled player still counts as playing, since
        // disabling halts delivery without stopping the clip.
        bool clipPlaying;
    };
    const Case cases[] = {
        {"nothing", 1.0f, [](Animation&) {}, both, true},
        {"nothing at the end", 0.5f, [](Animation&) {}, both, false},
        {"stop", 1.0f, [](Animation& a) { a.Stop(); }, cut, false},
        {"replay", 1.0f, [](Animation& a) { a.Play("Clip"); }, cut, true},
        {"replay at the end", 0.5f, [](Animation& a) { a.Play("Clip"); }, cut, true},
        {"set time", 1.0f, [](Animation& a) { a.SetTime("Clip", 0.1f); }, cut, true},
        {"add many and play another", 1.0f,
         [](Animation& a) {
             // So many clips added in the middle of a delivery would move the clips if they sit in
             // a growing array, so the player must not depend on their old place.
             for (int i = 0; i < 64; ++i)
                 a.AddClip(MakeClip("extra" + std::to_string(i), 1.0f));
             a.Play("extra3");
         },
         cut, false},
        {"disable", 1.0f, [](Animation& a) { a.SetEnabled(false); }, cut, true},
        {"destroy node", 1.0f, [](Animation& a) { a.node().Destroy(); }, cut, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Scene local;
        Journal heard;
        Node* node = local.CreateNode("chip");
        auto* player = node->AddComponent<Animation>();
        auto* first = node->AddComponent<Recorder>("L", &heard);
        node->AddComponent<Recorder>("M", &heard);
        // One case destroys the node, and a raw pointer could not tell whether the player still
        // exists.
        Weak<Animation> weak(player);
        first->reaction = [&](std::string_view f) {
            // Reacts to the first event only, so the second one shows whether delivery went on.
            if (f == "first") c.react(*player);
        };
        AnimationClip clip = MakeClip("Clip", c.length);
        clip.events = {{0.5f, "first", ""}, {0.5f, "second", ""}};
        player->AddClip(clip);
        player->Play("Clip");
        local.Step(0.5f);
        EXPECT_EQ(heard, c.heard);
        if (weak) {
            EXPECT_EQ(player->IsPlaying("Clip"), c.clipPlaying);
        }
        // Further frames must run without trouble after each kind of change, and they give a
        // destroyed node time to go away.
        local.Run(3);
        EXPECT_EQ(static_cast<bool>(weak), std::string_view(c.what) != "destroy node");
    }
}

TEST_F(AnimationTest, HookMayReplaceItselfWhileItRuns) {
    AnimationClip clip = MakeClip("Clip", 0.5f);
    clip.events = {{0.25f, "first", ""}, {0.25f, "second", ""}};
    anim->AddClip(clip);
    std::string big(1000, 'x');  // heap-allocated capture, freed if the running hook is replaced
    anim->onEvent = [this, big](std::string_view f, std::string_view) {
        // Assigns over the function that is being executed. The line after it still uses `this`
        // and `big`, so the player must keep the running hook alive until it returns.
        anim->onEvent = [this](std::string_view g, std::string_view) {
            journal.push_back("new:" + std::string(g));
        };
        journal.push_back("old:" + std::string(f) + big.substr(0, 1));
    };
    anim->Play("Clip");
    scene.Step(0.25f);
    // The replacement takes effect with the next event, even within the same frame: "first" goes
    // to the old hook and "second" to the new one.
    EXPECT_EQ(journal, (Journal{"L:first()", "old:firstx", "L:second()", "new:second"}));
}

}  // namespace
}  // namespace host
