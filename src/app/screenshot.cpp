#include "app/screenshot.hpp"

#include "app/bot_player.hpp"
#include "app/play_actions.hpp"
#include "grid/level_profile.hpp"
#include "host/app_events.hpp"
#include "host/audio.hpp"
#include "host/input.hpp"
#include "host/scene.hpp"
#include "host/sdl/scene_renderer.hpp"
#include "host/sdl/sdl_runtime.hpp"
#include "host/sdl/surface_canvas.hpp"
#include "map/level_map.hpp"
#include "profile/profile_assistant.hpp"
#include "session/session_assistant.hpp"
#include "ui/cpanel.hpp"
#include "ui/ui_assistant.hpp"

#include <cstdio>
#include <system_error>

namespace app {

namespace {

constexpr int kFramesForAPage = 60;

int Fail(const std::string& message) {
    std::fprintf(stderr, "match3 screenshot: %s\n", message.c_str());
    return 1;
}

// Levels 1 to `level` open, the map at `level` (held in memory only, unless a data folder
// was given: then it is the profile's until the next save).
void OpenMapAt(int level) {
    if (Zarvo::UserProfile* profile = Zarvo::ProfileAssistant::CurrentProfile())
        profile->current_level = level;
    Zarvo::LevelProfile::main.reset();
    if (Zarvo::LevelMap::main) Zarvo::LevelMap::main->Refresh();
}

}  // namespace

int RunScreenshot(const Options& options, const SceneBuilder& build) {
    std::string error;
    auto runtime = host::sdl::SdlRuntime::Start(true, error);
    if (!runtime) return Fail(error);
    auto canvas = host::sdl::SurfaceCanvas::Create(options.width, options.height, error);
    if (!canvas) return Fail(error);

    const std::filesystem::path content = FindContentFolder(options);
    std::error_code ec;
    if (!std::filesystem::is_directory(content, ec))
        return Fail("content folder " + content.string() + " does not exist");
    std::filesystem::path data;
    if (!options.dataDir.empty()) {
        data = options.dataDir;
        std::filesystem::create_directories(data, ec);
        if (ec) return Fail("cannot create the data folder " + data.string() + ": " + ec.message());
    }

    host::Input& input = host::Input::Get();
    input.Reset();
    input.screenWidth = options.width;
    input.screenHeight = options.height;
    host::SilentAudio audio;
    bool saved = false;
    {
        host::Scene scene(options.seed);
        if (!build(scene, SceneServices{audio, content, data}, error)) return Fail(error);
        // A picture of the map shows the map, even on a first run, which would otherwise go
        // straight into level 1.
        if (options.level <= 0 && Zarvo::ProfileAssistant::main)
            Zarvo::ProfileAssistant::main->firstStartMenuSkiping = false;
        BotPlayer bot(options.bot, options.seed);
        PlayActions actions;
        for (int frame = 0; frame < options.frames; ++frame) {
            scene.Step(1.0f / 60.0f);
            input.EndFrame();
            // The profile is read in the first frame: only then can its level be set.
            if (frame == 0 && options.mapLevel > 0) OpenMapAt(options.mapLevel);
            if (options.botPlays && Zarvo::SessionAssistant::main) {
                bot.Watch(*Zarvo::SessionAssistant::main);
                bot.Act(*Zarvo::SessionAssistant::main, actions, scene);
            }
        }
        if (!options.page.empty()) {
            Zarvo::UIAssistant* ui = Zarvo::UIAssistant::main;
            if (!ui) return Fail("this scene has no pages to show");
            // A page change is refused while a panel clip plays: let the running one finish.
            for (int frame = 0; frame < kFramesForAPage && Zarvo::CPanel::uiAnimation > 0;
                 ++frame) {
                scene.Step(1.0f / 60.0f);
                input.EndFrame();
            }
            ui->ShowPage(options.page, true);
            if (ui->currentPage != options.page)
                return Fail("no page \"" + options.page + "\" could be shown (the page now is \"" +
                            ui->currentPage + "\")");
            // Long enough for the page's panels to play their clips in.
            for (int frame = 0; frame < kFramesForAPage; ++frame) {
                scene.Step(1.0f / 60.0f);
                input.EndFrame();
            }
        }
        host::sdl::SceneRenderer renderer(canvas->renderer(), content / "sprites",
                                          host::sdl::FindFonts(content));
        renderer.Draw(scene, options.width, options.height, true);
        saved = canvas->SavePng(options.out, error);
        host::AppEvents::Get().NotifyQuit();
    }
    host::AppEvents::Get().Reset();
    if (!saved) return Fail(error);
    std::printf("wrote %s (%dx%d, frame %d)\n", options.out.c_str(), options.width, options.height,
                options.frames);
    return 0;
}

}  // namespace app
