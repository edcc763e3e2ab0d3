// What the window pays per frame of a level in play: collecting the frame's drawing, and
// drawing it in software the way the window does (only what changed). The greedy bot plays,
// so every run draws the same frames.
#include "app/bot_player.hpp"
#include "app/command_line.hpp"
#include "app/game_scene.hpp"
#include "app/play_actions.hpp"
#include "host/audio.hpp"
#include "host/input.hpp"
#include "host/scene.hpp"
#include "host/sdl/draw_list.hpp"
#include "host/sdl/scene_renderer.hpp"
#include "host/sdl/sdl_runtime.hpp"
#include "host/sdl/surface_canvas.hpp"
#include "host/sdl/text_cache.hpp"
#include "session/session_assistant.hpp"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

namespace {

const std::filesystem::path kContent =
    std::filesystem::path(__FILE__).parent_path().parent_path() / "content";
constexpr int kWidth = 720;
constexpr int kHeight = 1280;
constexpr float kFrame = 1.0f / 60.0f;

// A level of the shipped game, started past the menus, with the greedy bot at the controls.
class PlayedLevel {
  public:
    PlayedLevel(int level, std::string& error)
        : build_(app::GameSceneFor(Options(level))), scene_(1), bot_("greedy", 1) {
        host::Input& input = host::Input::Get();
        input.Reset();
        input.screenWidth = kWidth;
        input.screenHeight = kHeight;
        ok_ = build_(scene_, app::SceneServices{audio_, kContent, {}}, error);
    }

    bool ok() const { return ok_; }
    host::Scene& scene() { return scene_; }

    void Step() {
        scene_.Step(kFrame);
        host::Input::Get().EndFrame();
        if (Zarvo::SessionAssistant* session = Zarvo::SessionAssistant::main) {
            bot_.Watch(*session);
            bot_.Act(*session, actions_, scene_);
        }
    }

  private:
    static app::Options Options(int level) {
        app::Options options;
        options.command = app::Command::Screenshot;
        options.content = kContent.string();
        options.level = level;
        options.seed = 1;
        return options;
    }

    host::SilentAudio audio_;
    // The builder owns the saves the scene plays with: it lives as long as the scene.
    app::SceneBuilder build_;
    host::Scene scene_;
    app::BotPlayer bot_;
    app::PlayActions actions_;
    bool ok_ = false;
};

void BM_CollectDrawList(benchmark::State& state) {
    std::string error;
    PlayedLevel level(static_cast<int>(state.range(0)), error);
    if (!level.ok()) return state.SkipWithError(error.c_str());
    // Built, framed and settled; the bot has not moved yet.
    for (int frame = 0; frame < 200; ++frame)
        level.scene().Step(kFrame);
    host::sdl::DrawList list;
    for (auto _ : state) {
        host::sdl::CollectDrawList(level.scene(), kWidth, kHeight, list);
        benchmark::DoNotOptimize(list.signature);
    }
    state.counters["commands"] = static_cast<double>(list.commands.size());
}
BENCHMARK(BM_CollectDrawList)->Arg(1)->Arg(7)->Unit(benchmark::kMicrosecond);

// Twenty seconds of play, stepped and drawn frame by frame into a software canvas with
// partial redraw; the time is per 1200 frames, so it reads as the window's CPU for 20 s of
// play without the X server.
void BM_PlayAndDrawTwentySeconds(benchmark::State& state) {
    std::string error;
    auto runtime = host::sdl::SdlRuntime::Start(true, error);
    if (!runtime) return state.SkipWithError(error.c_str());
    auto canvas = host::sdl::SurfaceCanvas::Create(kWidth, kHeight, error);
    if (!canvas) return state.SkipWithError(error.c_str());
    int drawn = 0, whole = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto level = std::make_unique<PlayedLevel>(static_cast<int>(state.range(0)), error);
        if (!level->ok()) return state.SkipWithError(error.c_str());
        host::sdl::SceneRenderer renderer(canvas->renderer(), kContent / "sprites",
                                          host::sdl::FindFonts(kContent));
        renderer.partialRedraw = true;
        renderer.ornamentInterval = 2;
        // Past the board's assembly, which the window draws only once it is done.
        for (int frame = 0; frame < 200; ++frame) {
            level->Step();
            renderer.Draw(level->scene(), kWidth, kHeight);
        }
        drawn = whole = 0;
        state.ResumeTiming();
        for (int frame = 0; frame < 1200; ++frame) {
            level->Step();
            if (renderer.Draw(level->scene(), kWidth, kHeight)) {
                ++drawn;
                whole += renderer.drewWhole();
            }
        }
        state.PauseTiming();
        level.reset();
        state.ResumeTiming();
    }
    state.counters["drawn"] = drawn;
    state.counters["whole"] = whole;
}
BENCHMARK(BM_PlayAndDrawTwentySeconds)->Arg(1)->Arg(7)->Unit(benchmark::kMillisecond);

}  // namespace
