#include "app/check_content.hpp"
#include "app/command_line.hpp"
#include "app/content_dir.hpp"
#include "app/demo_scene.hpp"
#include "app/game_scene.hpp"
#include "app/headless_play.hpp"
#include "app/level_report.hpp"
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
    switch (parsed.options->command) {
        case app::Command::Help:
            std::fputs(app::UsageText().c_str(), stdout);
            return 0;
        case app::Command::Window:
        case app::Command::Screenshot: {
            const app::Options& o = *parsed.options;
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
