/*
 * Drives coroutine Routines through a real Scene, stepping frames by hand and checking what ran
 * and when. StartRoutine runs a Routine up to its first wait at once; after that each scene step
 * resumes those whose wait is over. Most cases compare a journal of strings written by the
 * Routines with the exact expected order. The later ones cover the ways a Routine can end: being
 * stopped, losing its owner, throwing, or being awaited through a handle. The last replays a
 * seeded scene to show that scheduling and random draws repeat.
 */
#include "host/log.hpp"
#include "host/node.hpp"
#include "host/scene.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace host {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// A component whose Routines write what they do into a shared journal.
struct Actor : Component {
    // Keeps only the pointer, so the vector must outlive every Routine that writes to it.
    explicit Actor(std::vector<std::string>* journal_) : journal(journal_) {}
    std::vector<std::string>* journal;

    // Writes one entry before each wait and the end mark after the last one: with ticks = 2, tag0
    // comes at the start, tag1 in frame 1 and tag-end in frame 2.
    Routine Ticker(std::string tag, int ticks) {
        for (int i = 0; i < ticks; ++i) {
            journal->push_back(tag + std::to_string(i));
            co_await NextFrame();
        }
        journal->push_back(tag + "-end");
    }

    Routine Child(int frames) {
        journal->push_back("child-start");
        for (int i = 0; i < frames; ++i)
            co_await NextFrame();
        journal->push_back("child-end");
    }

    // The entry after the await shows when control returns from the child, which the tests compare
    // with the child's own end mark.
    Routine Parent() {
        journal->push_back("parent-start");
        co_await Child(3);
        journal->push_back("parent-after-child");
    }

    // Records the frame number on waking, so a test can check the exact frame and not just that it
    // woke.
    Routine Sleeper(double seconds) {
        co_await Wait(seconds);
        journal->push_back("woke@" + std::to_string(Time::frameCount()));
    }
};

struct RoutineTest : ::testing::Test {
    // Declaration order matters here: the initialiser of actor uses scene and the address of
    // journal, so both must be constructed before it.
    Scene scene{1};
    std::vector<std::string> journal;
    Actor* actor = scene.CreateNode("actor")->AddComponent<Actor>(&journal);
};

TEST_F(RoutineTest, StartRunsToFirstWaitThenOncePerFrameInStartOrder) {
    actor->StartRoutine(actor->Ticker("a", 2));
    actor->StartRoutine(actor->Ticker("b", 2));
    // No step has run yet, so these entries come from StartRoutine itself.
    EXPECT_EQ(journal, (std::vector<std::string>{"a0", "b0"}));
    scene.Step(kFrame);
    scene.Step(kFrame);
    EXPECT_EQ(journal, (std::vector<std::string>{"a0", "b0", "a1", "b1", "a-end", "b-end"}));
    EXPECT_EQ(scene.scheduler().count(), 0u);
}

TEST_F(RoutineTest, NestedRoutineIsAwaitedToItsEnd) {
    actor->StartRoutine(actor->Parent());
    EXPECT_EQ(journal, (std::vector<std::string>{"parent-start", "child-start"}));
    // Child(3) needs three resumes. After two it must still be waiting, and the third must finish
    // both the child and the parent within the same frame.
    scene.Run(2);
    EXPECT_EQ(journal.back(), "child-start");
    scene.Step(kFrame);
    EXPECT_EQ(journal, (std::vector<std::string>{"parent-start", "child-start", "child-end",
                                                 "parent-after-child"}));
}

TEST_F(RoutineTest, WaitCountsGameTimeAndFreezesAtTimeScaleZero) {
    actor->StartRoutine(actor->Sleeper(0.1));  // six frames of 1/60 s
    scene.Run(5);
    EXPECT_TRUE(journal.empty());
    // Five of the six frames have been counted. The 30 frozen frames add no game time but still
    // advance the frame count, so the wake comes one step later at frame 5 + 30 + 1 = 36.
    scene.time().timeScale = 0.0f;
    scene.Run(30);
    EXPECT_TRUE(journal.empty());
    scene.time().timeScale = 1.0f;
    scene.Step(kFrame);
    EXPECT_EQ(journal, (std::vector<std::string>{"woke@36"}));
}

TEST_F(RoutineTest, RealtimeWaitIgnoresTimeScale) {
    bool woke = false;
    struct Waiter : Component {
        Routine Run(bool* flag) {
            co_await WaitRealtime(0.05);
            *flag = true;
        }
    };
    auto* w = scene.CreateNode("w")->AddComponent<Waiter>();
    scene.time().timeScale = 0.0f;
    w->StartRoutine(w->Run(&woke));
    // 0.05 s is three frames of 1/60 s, so two frames are too few and the next one wakes it,
    // although game time stands still.
    scene.Run(2);
    EXPECT_FALSE(woke);
    scene.Step(kFrame);
    EXPECT_TRUE(woke);
}

TEST_F(RoutineTest, StopAllRoutinesEndsThemMidWait) {
    actor->StartRoutine(actor->Parent());
    actor->StartRoutine(actor->Sleeper(10));
    // Both Routines are suspended here, the first one inside a nested child. Stopping must end the
    // child along with its parent, or child-end would appear in the journal after three of the
    // five frames.
    actor->StopAllRoutines();
    scene.Run(5);
    EXPECT_EQ(journal, (std::vector<std::string>{"parent-start", "child-start"}));
    EXPECT_EQ(scene.scheduler().count(), 0u);
}

// Locals of a stopped Routine are destroyed with its frame; the watcher sees that happen.
struct Probe {
    // Counts live objects through a shared int, so the count must outlive every Probe.
    explicit Probe(int* alive_) : alive(alive_) { ++*alive; }
    ~Probe() { --*alive; }
    int* alive;
};

TEST_F(RoutineTest, DestroyingTheOwnerEndsItsRoutinesAndFreesTheirFrames) {
    int alive = 0;
    struct Holder : Component {
        Routine Inner(int* a) {
            Probe p(a);
            // The loop has no exit, so p can only be destroyed by destroying the suspended frame.
            for (;;)
                co_await NextFrame();
        }
        Routine Outer(int* a) {
            Probe p(a);
            co_await Inner(a);
        }
    };
    Node* n = scene.CreateNode("holder");
    auto* h = n->AddComponent<Holder>();
    h->StartRoutine(h->Outer(&alive));
    scene.Run(3);
    // One Probe in Outer and one in the Inner it awaits: both frames are alive.
    EXPECT_EQ(alive, 2);
    // Destruction is carried out by the following step, which must free the nested frame as well
    // as the outer one.
    n->Destroy();
    scene.Step(kFrame);
    EXPECT_EQ(alive, 0);
    scene.Run(3);  // nothing left to resume; ASan would flag a touch of the freed frames
    EXPECT_EQ(scene.scheduler().count(), 0u);
}

TEST_F(RoutineTest, RoutineStoppingItsOwnComponentEndsAtItsNextWait) {
    struct SelfStopper : Component {
        int steps = 0;
        Routine Run() {
            ++steps;
            StopAllRoutines();
            ++steps;  // still running until it suspends
            co_await NextFrame();
            ++steps;
        }
    };
    auto* s = scene.CreateNode("s")->AddComponent<SelfStopper>();
    s->StartRoutine(s->Run());
    scene.Run(3);
    // The two increments before the wait count; the one after it must not run.
    EXPECT_EQ(s->steps, 2);
}

TEST_F(RoutineTest, RoutineDestroyingItsOwnNodeFinishesTheFrameSafely) {
    struct Suicide : Component {
        int steps = 0;
        Routine Run() {
            co_await NextFrame();
            node().Destroy();
            ++steps;
            co_await NextFrame();
            ++steps;
        }
    };
    Node* n = scene.CreateNode("s");
    auto* s = n->AddComponent<Suicide>();
    // The component is freed during the step, so s must not be read afterwards. The weak reference
    // is what can still be asked.
    Weak<Suicide> weak(s);
    s->StartRoutine(s->Run());
    scene.Step(kFrame);
    EXPECT_FALSE(weak);
}

TEST_F(RoutineTest, AwaitingAHandleWaitsForAnotherComponentsRoutine) {
    struct Watcher : Component {
        Routine Watch(RoutineHandle other, std::vector<std::string>* j) {
            co_await other;
            j->push_back("watched-end");
        }
    };
    RoutineHandle ticker = actor->StartRoutine(actor->Ticker("t", 2));
    auto* w = scene.CreateNode("w")->AddComponent<Watcher>();
    w->StartRoutine(w->Watch(ticker, &journal));
    // Ticker("t", 2) ends in the second frame, and the watcher must resume in that same frame,
    // after t-end is written.
    scene.Run(2);
    EXPECT_EQ(journal, (std::vector<std::string>{"t0", "t1", "t-end", "watched-end"}));

    // A Routine that is stopped counts as ended too.
    journal.clear();
    RoutineHandle sleeper = actor->StartRoutine(actor->Sleeper(100));
    w->StartRoutine(w->Watch(sleeper, &journal));
    // The watcher is already suspended on the handle. It is resumed by the next step, and the
    // stopped sleeper writes no entry of its own.
    sleeper.Stop();
    EXPECT_FALSE(sleeper.running());
    scene.Step(kFrame);
    EXPECT_EQ(journal, (std::vector<std::string>{"watched-end"}));
}

TEST_F(RoutineTest, AnExceptionEndsTheRoutineAndIsLogged) {
    ScopedMemoryLog log;
    struct Thrower : Component {
        Routine Inner() {
            co_await NextFrame();
            throw std::runtime_error("board exploded");
        }
        Routine Outer(bool* after) {
            // The exception leaves Inner while Outer awaits it, so the line after the await must
            // not run and both must leave the scheduler.
            co_await Inner();
            *after = true;
        }
    };
    bool after = false;
    auto* t = scene.CreateNode("t")->AddComponent<Thrower>();
    t->StartRoutine(t->Outer(&after));
    scene.Run(2);
    EXPECT_FALSE(after);
    EXPECT_TRUE(log.Contains("board exploded"));
    EXPECT_EQ(scene.scheduler().count(), 0u);
}

// Same seed, same inputs: the same sequence of events, frame for frame.
std::vector<std::string> PlayScripted(std::uint64_t seed) {
    Scene scene(seed);
    std::vector<std::string> events;
    struct Dice : Component {
        std::vector<std::string>* out = nullptr;
        Routine Roll(int id) {
            for (int i = 0; i < 20; ++i) {
                // All four Routines draw from the same random source, so the order in which they
                // resume decides who gets which number. A change in scheduling order therefore
                // shows up in the events too.
                co_await Wait(RandomSource::Range(0.0f, 0.2f));
                out->push_back(std::to_string(id) + ":" + std::to_string(Time::frameCount()) + ":" +
                               std::to_string(RandomSource::Range(0, 100)));
            }
        }
    };
    for (int id = 0; id < 4; ++id) {
        auto* d = scene.CreateNode("dice")->AddComponent<Dice>();
        d->out = &events;
        d->StartRoutine(d->Roll(id));
    }
    // Enough frames for every Routine to finish: 20 waits of at most 0.2 s are 4 s, or 240 frames,
    // plus about a frame of rounding per wait.
    scene.Run(400);
    return events;
}

TEST(RoutineDeterminism, SameSeedGivesSameEventsAndOtherSeedDiffers) {
    const auto first = PlayScripted(42);
    // 4 Routines with 20 events each. Checking the count first keeps two empty runs from passing
    // as equal.
    EXPECT_EQ(first.size(), 80u);
    EXPECT_EQ(first, PlayScripted(42));
    EXPECT_NE(first, PlayScripted(43));
}

}  // namespace
}  // namespace host
