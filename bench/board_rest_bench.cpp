// One frame of a full board at rest: what the window pays every frame while the player thinks.
#include "app/game_scene.hpp"
#include "board/field_assistant.hpp"
#include "board/level.hpp"
#include "chips/chip.hpp"
#include "grid/level_profile.hpp"
#include "host/animation.hpp"
#include "host/audio.hpp"
#include "host/clock.hpp"
#include "host/input.hpp"
#include "host/key_value_store.hpp"
#include "host/platform.hpp"
#include "host/resources.hpp"
#include "host/sandbox_billing.hpp"
#include "host/scene.hpp"
#include "session/session_assistant.hpp"
#include "ui/ui_assistant.hpp"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <memory>

namespace {

using namespace Zarvo;

const std::filesystem::path kContent =
    std::filesystem::path(__FILE__).parent_path().parent_path() / "content";

constexpr float kFrame = 1.0f / 60.0f;
// A number no shipped level uses.
constexpr std::int32_t kBenchLevel = 900;

// A `size` x `size` level of simple chips, generators on the top row.
std::shared_ptr<LevelProfile> FullBoard(int size) {
    auto level = std::make_shared<LevelProfile>();
    level->level = kBenchLevel;
    level->width = level->height = size;
    level->colorCount = 6;
    level->limit = 1000;
    for (int y = size - 1; y >= 0; --y) {
        for (int x = 0; x < size; ++x) {
            SlotSettings s;
            s.position = {x, y};
            s.chip = "SimpleChip";
            s.generator = y == size - 1;
            level->slots.push_back(s);
        }
    }
    return level;
}

void Report(const std::vector<ContentFault>& faults) {
    for (const ContentFault& f : faults)
        std::fprintf(stderr, "%s\n", f.ToString().c_str());
}

// The board played until it has settled: nothing busy, nothing falling. With `wholeGame` the
// scene is the window's (interface, camera, profile, input), else only the play core.
class SettledBoard {
  public:
    SettledBoard(int size, bool wholeGame) : scene_(std::make_unique<host::Scene>(7)) {
        Level::ResetRegistry();
        const host::FolderResources content(kContent);
        if (wholeGame) {
            host::Input::Get().Reset();
            host::Input::Get().screenWidth = 720;
            host::Input::Get().screenHeight = 1280;
            Report(app::BuildGameScene(
                *scene_, content,
                app::GameServices{store_, audio_, clock_, platform_, billing_, nullptr},
                {kBenchLevel, false, {}}));
            // Registered after the shipped ones, before the first frame starts it.
            Level::all[kBenchLevel] = FullBoard(size);
        } else {
            Report(app::BuildGameScene(*scene_, content));
            LevelProfile::main = FullBoard(size);
            FieldAssistant::main->StartLevel();
        }
        for (int i = 0; i < 1000 && !Playing(); ++i)
            scene_->Step(kFrame);
        // Long enough for the opening clips, the camera's slide and any cascade to die down.
        for (int i = 0; i < 600 || (!Chip::busyList.empty() && i < 6000); ++i)
            scene_->Step(kFrame);
        settled_ = Playing() && Chip::busyList.empty() &&
                   (!wholeGame || (UIAssistant::main && UIAssistant::main->currentPage == "Field"));
    }
    ~SettledBoard() {
        scene_.reset();
        Level::ResetRegistry();
        host::Input::Get().Reset();
    }
    SettledBoard(const SettledBoard&) = delete;
    SettledBoard& operator=(const SettledBoard&) = delete;

    host::Scene& scene() { return *scene_; }
    bool settled() const { return settled_; }

  private:
    static bool Playing() { return SessionAssistant::main && SessionAssistant::main->isPlaying; }

    host::MemoryKeyValueStore store_;
    host::SilentAudio audio_;
    host::FakeClock clock_;
    host::FixedPlatform platform_;
    host::SandboxBilling billing_{{}};
    std::unique_ptr<host::Scene> scene_;
    bool settled_ = false;
};

void StepRestingBoard(benchmark::State& state, bool wholeGame) {
    SettledBoard board(static_cast<int>(state.range(0)), wholeGame);
    if (!board.settled()) {
        state.SkipWithError("the board did not come to rest");
        return;
    }
    for (auto _ : state)
        board.scene().Step(kFrame);
    state.counters["busy"] = static_cast<double>(Chip::busyList.size());
    state.counters["components"] = static_cast<double>(board.scene().componentCount());
    state.counters["routines"] = static_cast<double>(board.scene().scheduler().count());
    std::size_t playing = 0;
    for (const host::Animation* a : board.scene().FindAll<host::Animation>()) {
        if (a->IsPlaying()) ++playing;
    }
    state.counters["clips"] = static_cast<double>(playing);
}

void BM_StepRestingBoard(benchmark::State& state) {
    StepRestingBoard(state, false);
}
BENCHMARK(BM_StepRestingBoard)->Arg(9)->Unit(benchmark::kMicrosecond);

// The same with the interface over it, as in the window (without drawing).
void BM_StepRestingGame(benchmark::State& state) {
    StepRestingBoard(state, true);
}
BENCHMARK(BM_StepRestingGame)->Arg(9)->Unit(benchmark::kMicrosecond);

}  // namespace
