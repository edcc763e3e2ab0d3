/*
 * Times host::Scene::Step under two artificial loads. The first keeps 10000 idle components and
 * 1000 waiting routines alive across all iterations, so it measures a frame in which nothing
 * happens. The second creates 144 children with a routine each, destroys them and steps once, all
 * inside the timed loop, so it measures turnover.
 */
#include "host/node.hpp"
#include "host/scene.hpp"

#include <benchmark/benchmark.h>

namespace {

// An ordinary board piece between events: it has an Update but nothing to do.
struct Idle : host::Component {
    int ticks = 0;
    void Update() override { ++ticks; }
};

// Routines parked on long waits, as the session's watchers are most of the time.
struct Waiter : host::Component {
    host::Routine Sleep() {
        // The loop never returns: when a wait runs out the routine parks again, so the count of
        // routines holds steady however long the benchmark runs.
        for (;;)
            co_await host::Wait(1000.0);
    }
    host::Routine Poll() {
        for (;;)
            co_await host::NextFrame();
    }
};

void BM_FrameWithIdleComponentsAndWaitingRoutines(benchmark::State& state) {
    host::Scene scene(1);
    host::Node* board = scene.CreateNode("board");
    for (int i = 0; i < 10000; ++i)
        board->CreateChild("cell")->AddComponent<Idle>();
    host::Node* watchers = scene.CreateNode("watchers");
    for (int i = 0; i < 1000; ++i) {
        auto* w = watchers->CreateChild("w")->AddComponent<Waiter>();
        // Odd i sleeps and even i polls: 500 routines sit on the long wait while the other 500
        // resume each frame.
        w->StartRoutine(i % 2 ? w->Sleep() : w->Poll());
    }
    for (auto _ : state)
        scene.Step(1.0f / 60.0f);
    state.counters["components"] = static_cast<double>(scene.componentCount());
    state.counters["routines"] = static_cast<double>(scene.scheduler().count());
}
BENCHMARK(BM_FrameWithIdleComponentsAndWaitingRoutines)->Unit(benchmark::kMicrosecond);

void BM_CreateAndDestroyChips(benchmark::State& state) {
    host::Scene scene(1);
    host::Node* board = scene.CreateNode("board");
    for (auto _ : state) {
        for (int i = 0; i < 144; ++i) {
            auto* w = board->CreateChild("chip")->AddComponent<Waiter>();
            w->StartRoutine(w->Poll());
        }
        for (auto& child : board->children())
            child->Destroy();
        scene.Step(1.0f / 60.0f);
    }
}
BENCHMARK(BM_CreateAndDestroyChips)->Unit(benchmark::kMicrosecond);

}  // namespace
