#include "app/check_content.hpp"
#include "app/command_line.hpp"
#include "app/content_dir.hpp"
#include "app/demo_scene.hpp"
#include "app/game_scene.hpp"
#include "app/game_window.hpp"
#include "app/headless_play.hpp"
#include "app/level_report.hpp"
#include "app/pages_builder.hpp"
#include "app/screenshot.hpp"
#include "app/window_runner.hpp"

#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    app::ParseResult parsed = app::ParseCommandLine(args);
    if (!parsed.options) {
        std::fprintf(stderr, "match3: %s\n%s", parsed.error.c_str(), app::UsageText().c_str());
        return 2;
    }
    // The game starts only on content check-content finds no fault in, so the two never
    // disagree; the art tools draw whatever there is. The window's game checks once its data
    // folder is known, where it remembers content it found sound.
    if (const app::Options& o = *parsed.options;
        (o.command == app::Command::Screenshot || o.command == app::Command::Play) && !o.demo &&
        !o.spriteSheet) {
        if (const int refused =
                app::RefuseBrokenContent(app::ResolveContentDir(o.content).string(), std::cerr))
            return refused;
    }
    switch (parsed.options->command) {
        case app::Command::Help:
            std::fputs(app::UsageText().c_str(), stdout);
            return 0;
        case app::Command::Window:
        case app::Command::Screenshot: {
            app::Options& o = *parsed.options;
            // A picture of the map or a page over it is taken before any level starts.
            if (o.command == app::Command::Screenshot && !o.levelGiven &&
                (o.mapLevel > 0 || app::PagesBuilder::ShowsMap(o.page)))
                o.level = 0;
            if (o.command == app::Command::Window && !o.demo && !o.spriteSheet)
                return app::RunGameWindow(o);
            const app::SceneBuilder scene =
                o.demo || o.spriteSheet ? app::DemoSceneFor(o) : app::GameSceneFor(o);
            return o.command == app::Command::Window ? app::RunWindow(o, scene)
                                                     : app::RunScreenshot(o, scene);
        }
        case app::Command::Play:
            return app::RunPlayCommand(*parsed.options);
        case app::Command::Report:
            return app::RunReportCommand(*parsed.options);
        case app::Command::CheckContent:
            return app::RunCheckContent(app::ResolveContentDir(parsed.options->content).string(),
                                        std::cout, std::cerr);
    }
    return 0;
}
