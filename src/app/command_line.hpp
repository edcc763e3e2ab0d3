#pragma once

#include "localization/language.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

enum class Command { Window, Play, CheckContent, Screenshot, Report, Help };

/// What the player or a tool asked for on the command line.
struct Options {
    Command command = Command::Window;
    std::string content;  ///< content folder; empty: found beside the executable or in the tree
    std::string dataDir;  ///< key-value store folder; empty: the user's preference folder
    int level = 1;
    /// --level was given (a screenshot of a map page then still starts that level).
    bool levelGiven = false;
    std::uint64_t seed = 0;
    // report: levels [level, lastLevel] (lastLevel 0: every shipped level), seeds
    // [seed, lastSeed], on `jobs` processes at once (0: one per core)
    int lastLevel = 0;
    std::uint64_t lastSeed = 10;
    int jobs = 0;
    /// report: draw the difficulty curve into this SVG file; empty: no chart.
    std::string chart;
    /// report: be one of the report's worker processes: play each "LEVEL SEED" line read from
    /// standard input and print its JSON line, until the input ends.
    bool reportWorker = false;
    /// play: check the board's bookkeeping every frame (report always does).
    bool checkInvariants = false;
    /// play: start-up boosters to equip, and whether the bot uses the in-level ones.
    std::vector<std::string> startupBoosters;
    bool useBoosters = false;
    bool headless = false;
    std::string bot = "greedy";
    /// screenshot: --bot was given, so the bot plays the frames before the picture.
    bool botPlays = false;
    /// screenshot: the page to show before the picture ("Pause", "YouWin" ...); empty: as the
    /// game stands.
    std::string page;
    /// screenshot: open the map with levels 1 to this one open (0: as the profile stands).
    int mapLevel = 0;
    /// play: the recording to play back.
    std::string replay;
    /// play --replay in the window: steps shown per frame (1: as it was played).
    int speed = 1;
    /// Window and play: also write the recording of the game to this file.
    std::string record;
    // screenshot: step `frames` frames of 1/60 s, draw the last one into `out` (PNG)
    int frames = 1;
    std::string out;
    int width = 720;  ///< picture size in pixels
    int height = 1280;
    /// The renderer's own scene (a board of chips, power-ups, blockers, text, lightning)
    /// instead of the game's; for the window and the screenshot.
    bool demo = false;
    /// Every sprite of content/sprites/ on one labelled sheet; for the window and the screenshot.
    bool spriteSheet = false;
    /// Window and screenshot: show this language, whatever the player chose (not stored).
    std::optional<Zarvo::Language> language;
    /// Window: print the wall-clock time of the first presented frame (start-up measurements).
    bool logFirstFrame = false;
    /// Window and screenshot: build the debug panel (a debug build's window always has it).
    bool debugPanel = false;
    /// Window and screenshot: the advertising provider, "none" or "house" (our own pages).
    std::string ads = "none";
};

/// Either options or a one-line reason the arguments make no sense.
struct ParseResult {
    std::optional<Options> options;
    std::string error;
};

ParseResult ParseCommandLine(const std::vector<std::string>& args);

std::string UsageText();

}  // namespace app
