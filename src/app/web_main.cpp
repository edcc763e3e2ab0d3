// The browser's entry point: the window game on the page's canvas. The browser owns the
// loop, so each animation frame calls one frame of the game (never a wait inside SDL); the
// saves live in the page's IndexedDB, mounted at /data and read back before the game starts,
// and written back after every commit (and on `pagehide`, from the page's script).
#include "app/command_line.hpp"
#include "app/game_scene.hpp"
#include "app/window_runner.hpp"
#include "board/slot.hpp"
#include "host/input.hpp"
#include "host/render.hpp"
#include "host/scene.hpp"
#include "host/sdl/scene_renderer.hpp"
#include "host/sdl/sdl_audio.hpp"
#include "host/sdl/sdl_runtime.hpp"
#include "host/sdl/text_cache.hpp"
#include "host/sdl/window.hpp"
#include "host/ui_button.hpp"
#include "input/control_assistant.hpp"
#include "profile/profile_assistant.hpp"
#include "session/session_assistant.hpp"
#include "ui/game_camera.hpp"
#include "ui/ui_assistant.hpp"

#include <algorithm>
#include <cstdio>
#include <emscripten.h>
#include <emscripten/html5.h>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr const char* kContent = "/content";
constexpr const char* kData = "/data";

// Everything one running game holds, in the order it must be made (and the reverse of the
// order it goes).
struct WebGame {
    std::unique_ptr<host::sdl::SdlRuntime> runtime;
    std::unique_ptr<host::sdl::Window> window;
    std::unique_ptr<host::sdl::SdlAudio> audio;
    /// Owns the services the scene uses (the saves, billing ...): kept while it runs.
    app::SceneBuilder build;
    std::unique_ptr<host::Scene> scene;
    std::unique_ptr<host::sdl::SceneRenderer> renderer;
    std::unique_ptr<app::WindowFrames> frames;
    double last = 0.0;
    bool toldFirstFrame = false;
};

WebGame* game = nullptr;

void Fail(const std::string& problem) {
    std::fprintf(stderr, "match3: %s\n", problem.c_str());
    // clang-format off
    EM_ASM({ if (Module.match3Failed) Module.match3Failed(UTF8ToString($0)); }, problem.c_str());
    // clang-format on
}

// The saves were written: the page copies them to IndexedDB.
void TellSaved() {
    EM_ASM({
        if (Module.match3Saved) Module.match3Saved();
    });
}

double Seconds() {
    return emscripten_get_now() / 1000.0;
}

void Frame(void* arg) {
    auto& g = *static_cast<WebGame*>(arg);
    const host::sdl::PumpResult events = g.frames->TakeEvents(0.0);
    if (events.quit) {
        emscripten_cancel_main_loop();
        return;
    }
    const double now = Seconds();
    if (g.frames->hidden()) {
        g.last = now;
        return;
    }
    if (g.frames->CanSkipStep()) {
        g.frames->SkipStep();
        return;
    }
    const auto delta = static_cast<float>(
        std::clamp(now - g.last, 0.0, static_cast<double>(app::kMaxFrameSeconds)));
    g.last = now;
    const bool drew = g.frames->StepAndDraw(delta);
    if (drew && !g.toldFirstFrame) {
        g.toldFirstFrame = true;
        EM_ASM({
            if (Module.match3FirstFrame) Module.match3FirstFrame();
        });
    }
}

}  // namespace

extern "C" {

// Called by the page's script once the saves were read back from IndexedDB.
EMSCRIPTEN_KEEPALIVE void match3_start() {
    if (game) return;
    auto g = std::make_unique<WebGame>();
    std::string error;
    g->runtime = host::sdl::SdlRuntime::Start(false, error);
    if (!g->runtime) return Fail(error);
    host::sdl::WindowOptions options;
    // The canvas fills the page: its size in CSS pixels is the window's size in points.
    options.width = EM_ASM_INT({ return Math.max(1, Math.round(window.innerWidth)); });
    options.height = EM_ASM_INT({ return Math.max(1, Math.round(window.innerHeight)); });
    g->window = host::sdl::Window::Open(options, error);
    if (!g->window) return Fail(error);

    g->audio = std::make_unique<host::sdl::SdlAudio>();
    host::Input& input = host::Input::Get();
    input.Reset();
    // A phone's browser is a phone: the game lays out and behaves as on one.
    input.mobilePlatform = EM_ASM_INT({ return navigator.maxTouchPoints > 0 ? 1 : 0; }) != 0;
    g->window->OutputSize(input.screenWidth, input.screenHeight);

    app::Options gameOptions;
    gameOptions.command = app::Command::Window;
    gameOptions.content = kContent;
    gameOptions.dataDir = kData;
    g->build = app::GameSceneFor(gameOptions);
    g->scene = std::make_unique<host::Scene>(gameOptions.seed);
    const app::SceneServices services{*g->audio, kContent, kData, TellSaved};
    if (!g->build(*g->scene, services, error)) return Fail(error);
    g->renderer = std::make_unique<host::sdl::SceneRenderer>(
        g->window->renderer(), std::filesystem::path(kContent) / "sprites",
        host::sdl::FindFonts(kContent));
    g->frames = std::make_unique<app::WindowFrames>(*g->window, *g->scene, *g->renderer);
    g->last = Seconds();
    game = g.release();
    // The browser calls each frame on its own animation frame; this returns at once.
    emscripten_set_main_loop_arg(Frame, game, 0, 0);
}

// What a test of the page reads to know where to put its fingers: the page shown, the
// score, and in CSS pixels of the page a move the board offers now (from, to) and the pause
// button. Reads the game and changes nothing in it (no random draws); JSON.
EMSCRIPTEN_KEEPALIVE const char* match3_probe() {
    static std::string text;
    text = "{";
    if (!game) return text.append("}").c_str();
    int width = 0, height = 0;
    game->window->OutputSize(width, height);
    const int pointsWide = EM_ASM_INT({ return Module.canvas.clientWidth; });
    // Screen pixels of the drawable to CSS pixels of the canvas.
    const float css = width > 0 ? static_cast<float>(pointsWide) / static_cast<float>(width) : 1.0f;
    // The game's screen counts y up from the bottom; the page counts it down from the top.
    auto point = [&](host::Vector2 p) {
        return "[" + std::to_string(static_cast<int>(p.x * css)) + "," +
               std::to_string(static_cast<int>((static_cast<float>(height) - p.y) * css)) + "]";
    };
    const std::string page = Zarvo::UIAssistant::main ? Zarvo::UIAssistant::main->currentPage : "";
    text += "\"page\":\"" + page + "\"";
    if (Zarvo::ProfileAssistant* profiles = Zarvo::ProfileAssistant::main) {
        text += ",\"firstMove\":" +
                std::to_string(profiles->store().GetInt(Zarvo::ProfileAssistant::kFirstMoveKey));
        if (const Zarvo::UserProfile* profile = Zarvo::ProfileAssistant::CurrentProfile()) {
            text += ",\"lives\":" + std::to_string(profile->Get(Zarvo::ProfileAssistant::kLife));
            text += ",\"openLevels\":" + std::to_string(profile->current_level);
        }
    }
    Zarvo::SessionAssistant* session = Zarvo::SessionAssistant::main;
    if (session) {
        text += ",\"score\":" + std::to_string(session->score);
        text += ",\"settled\":" + std::string(session->BoardSettled() ? "true" : "false");
        const Zarvo::ControlAssistant* control = Zarvo::ControlAssistant::main;
        const host::Camera* camera = control ? control->controlCamera.get() : nullptr;
        // The board is where the camera parks it: a cell's place on screen is final.
        const Zarvo::GameCamera* parked = Zarvo::GameCamera::main;
        const bool inView =
            parked && parked->playing &&
            (parked->node().localPosition - parked->targetPosition).sqrMagnitude() < 1e-6f;
        text += ",\"inView\":" + std::string(inView ? "true" : "false");
        if (camera && inView && session->BoardSettled()) {
            const std::vector<Zarvo::SessionAssistant::Move> moves = session->FindMoves();
            Zarvo::Slot* from = moves.empty() ? nullptr : Zarvo::Slot::GetSlot(moves.front().from);
            Zarvo::Slot* to = moves.empty() ? nullptr : Zarvo::Slot::GetSlot(moves.front().to);
            if (from && to) {
                text += ",\"move\":[" + point(camera->WorldToScreenPoint(from->node().position())) +
                        "," + point(camera->WorldToScreenPoint(to->node().position())) + "]";
            }
        }
    }
    if (game->scene) {
        host::Node* ui = game->scene->Find("UI");
        host::Node* pause = ui ? ui->Find("HUD/TopRow/PauseButton") : nullptr;
        if (pause && pause->activeInHierarchy()) {
            if (const auto* button = pause->GetComponent<host::UIButton>())
                text += ",\"pause\":" + point(button->screenRect.center());
        }
    }
    return text.append("}").c_str();
}

}  // extern "C"

int main() {
    // Saves first: the game reads its profile as it starts. The script mounts the folder,
    // reads it back, then calls match3_start.
    EM_ASM(
        {
            FS.mkdir(UTF8ToString($0));
            FS.mount(IDBFS, {}, UTF8ToString($0));
            Module.match3Mounted(UTF8ToString($0));
        },
        kData);
    return 0;
}
