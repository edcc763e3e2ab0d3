#pragma once

#include "app/level_report.hpp"
#include "board/content_fault.hpp"

#include <string>
#include <string_view>
#include <vector>

namespace host {
class Resources;
}

namespace app {

/// A chapter of the level map as the chart marks it.
struct ChartChapter {
    /// What the player reads (the English phrase of its title), else its designer name.
    std::string title;
    /// Level number of its first button, and how many buttons it has.
    int firstLevel = 1;
    int levelCount = 0;
};

/// The chapters of the map's file in `content`, bottom to top, named from the English phrase
/// file. Empty, with the faults in `faults`, when the map cannot be read.
std::vector<ChartChapter> ReadChartChapters(const host::Resources& content,
                                            std::vector<Zarvo::ContentFault>& faults);

/// The win rates the road of levels is tuned to: each chapter opens on a level almost
/// everyone wins, and past the first few levels none is a sure thing or a wall.
struct DifficultyBands {
    /// The first level of each chapter is won at least this often.
    double openerWinRate = 0.90;
    /// After the first `freeLevels`, every level is won at least `floor` and at most
    /// `ceiling` of the time.
    double floor = 0.10;
    double ceiling = 0.98;
    int freeLevels = 5;

    /// Whether `row` keeps to its band; `opener` says it opens a chapter.
    bool Holds(const LevelSummary& row, bool opener) const;
};

/// The difficulty curve as an SVG picture: win rate and mean stars per level along the map,
/// each chapter shaded and named, the bands drawn behind, a level outside its band ringed.
/// `caption` says what was played (bot, seeds). A level beyond the last chapter is drawn
/// without one. Rows may skip levels; the chart spans the lowest to the highest.
std::string DrawDifficultyChart(const std::vector<LevelSummary>& rows,
                                const std::vector<ChartChapter>& chapters, std::string_view caption,
                                const DifficultyBands& bands = {});

/// `text` with the characters XML gives a meaning (& < > " ') written as entities.
std::string EscapeXml(std::string_view text);

}  // namespace app
