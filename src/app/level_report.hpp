#pragma once

#include "app/command_line.hpp"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace app {

/// One headless play as the report sees it: the fields of `match3 play`'s JSON line it
/// aggregates, or why the play gave no line.
struct ReportRun {
    int level = 0;
    std::uint64_t seed = 0;
    bool won = false;
    int stars = 0;
    int score = 0;
    /// Moves (or seconds) left when the target was reached.
    int leftAtTarget = 0;
    double cpuSeconds = 0.0;
    /// "won", "lost", "stuck", "stalled", "broken", or "failed" when the play printed no
    /// result.
    std::string end;
    /// What a failed play printed, or the board invariant a broken one broke.
    std::string error;
};

/// Reads one JSON line of `match3 play --headless`; nullopt when it is not one.
std::optional<ReportRun> ParseRunLine(const std::string& line);

/// One level's row of the report.
struct LevelSummary {
    int level = 0;
    int runs = 0;
    int wins = 0;
    double meanStars = 0.0;
    double meanScore = 0.0;
    /// Over the won runs: moves (or seconds) left when the target was reached.
    double meanMovesLeft = 0.0;
    /// The run that took the most processor time.
    std::uint64_t slowestSeed = 0;
    double slowestSeconds = 0.0;
    /// Runs that stalled (a frozen session), broke a board invariant or printed no result.
    int frozen = 0;
    /// Runs lost on a board the shuffle could not make playable (counted as lost too).
    int stuck = 0;
    /// The best and the worst score of all runs, with the seeds that made them (the lower
    /// seed on a tie): how far luck alone moves the level.
    int bestScore = 0;
    std::uint64_t bestSeed = 0;
    int worstScore = 0;
    std::uint64_t worstSeed = 0;
};

/// Rows by level, ascending; runs in any order give the same rows.
std::vector<LevelSummary> Summarise(const std::vector<ReportRun>& runs);

/// The table printed by `match3 report`, one line per level under a header.
std::string FormatReport(const std::vector<LevelSummary>& rows);

/// Plays one level with one seed and reports how it went.
using PlayOne = std::function<ReportRun(int level, std::uint64_t seed)>;

/// Plays every level of [firstLevel, lastLevel] with every seed of [firstSeed, lastSeed] on
/// `jobs` threads. Each play depends only on its level and seed, so the result (sorted by
/// level, then seed) is the same for any number of jobs.
std::vector<ReportRun> PlayAll(int firstLevel, int lastLevel, std::uint64_t firstSeed,
                               std::uint64_t lastSeed, int jobs, const PlayOne& play);

/// Boosters the report's plays use, to weigh what they are worth against a report without.
struct ReportBoosters {
    /// Equipped on every level they unlock on (from level 5; lower levels play without).
    std::vector<std::string> startUp;
    /// The bot uses each in-level booster once.
    bool inLevel = false;
};

/// A PlayOne that hands each play to a worker process (`executable report --worker`), so
/// plays run side by side, each checking the board's invariants, and a crash ends one worker,
/// not the report. A worker plays one level after another (each play builds its scene afresh,
/// so it gives the line `match3 play --headless` gives); one that dies takes only the play in
/// hand with it, said as "failed", and the next play starts another. At most as many workers
/// live as calls run at once. No shell is involved.
PlayOne ChildProcessPlay(std::string executable, std::string content, std::string bot,
                         ReportBoosters boosters = {});

/// `match3 report --worker`: plays each "LEVEL SEED" line of standard input with the options'
/// bot and boosters, checking the invariants, and prints its JSON line, or
/// `{"failed": "why"}` for a play that cannot start; returns 0 when the input ends.
int RunReportWorker(const Options& options);

/// `match3 report`: prints the table, and with `--chart FILE` draws the difficulty curve
/// there as SVG; exit status 1 when any play froze or failed, or the chart cannot be written.
int RunReportCommand(const Options& options);

}  // namespace app
