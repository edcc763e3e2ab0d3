/*
 * Checks the chain that turns single plays into a printed report: a play is written as one line of
 * JSON, parsed into a ReportRun, grouped by Summarise into a row per level, and set out as a table
 * by FormatReport. PlayAll takes the player as a function, so some tests hand it a made-up one and
 * others the ChildProcessPlay one, which keeps a worker process alive between plays and starts
 * another when it dies. Plays in a child are compared with PlayHeadless run in this process, which
 * serves as the reference. Failures come back as runs with an end and an error text, so one bad
 * play does not stop the rest.
 */
#include "app/level_report.hpp"

#include "app/headless_play.hpp"
#include "host/resources.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace app {
namespace {

ReportRun MakeRun(int level, std::uint64_t seed, bool won, int stars, int score, double cpu,
                  std::string end) {
    ReportRun r;
    r.level = level;
    r.seed = seed;
    r.won = won;
    r.stars = stars;
    r.score = score;
    // A won run gets its seed as the moves left, so a test can work out the mean from the seeds
    // alone; a run not won gets 0.
    r.leftAtTarget = won ? static_cast<int>(seed) : 0;
    r.cpuSeconds = cpu;
    r.end = std::move(end);
    return r;
}

// The line comes from ToJson, not from a literal, so a field renamed on only one side of the
// writer and parser pair shows up here.
TEST(LevelReport, ReadsThePlayCommandsLineAndRejectsAnythingElse) {
    HeadlessPlayResult played;
    played.level = 3;
    played.seed = 17;
    played.bot = "greedy";
    played.won = true;
    played.stars = 2;
    played.score = 4200;
    played.leftAtTarget = 5;
    played.cpuSeconds = 0.25;
    played.end = "won";
    const std::optional<ReportRun> run = ParseRunLine(played.ToJson());
    ASSERT_TRUE(run);
    EXPECT_EQ(run->level, 3);
    EXPECT_EQ(run->seed, 17u);
    EXPECT_TRUE(run->won);
    EXPECT_EQ(run->stars, 2);
    EXPECT_EQ(run->score, 4200);
    EXPECT_EQ(run->leftAtTarget, 5);
    EXPECT_DOUBLE_EQ(run->cpuSeconds, 0.25);
    EXPECT_EQ(run->end, "won");
    // Empty text, plain text, an object with fields missing, an array and a level of the wrong
    // type each give an empty optional.
    for (const char* bad : {"", "level 3 won", "{\"level\": 3}", "[1, 2]", "{\"level\": \"x\"}"})
        EXPECT_FALSE(ParseRunLine(bad)) << bad;
}

TEST(LevelReport, SummarisesEachLevelTheSameWhateverOrderTheRunsCameIn) {
    std::vector<ReportRun> runs = {
        MakeRun(2, 1, false, 0, 100, 0.5, "lost"), MakeRun(1, 2, true, 3, 900, 0.2, "won"),
        MakeRun(1, 1, true, 1, 300, 0.4, "won"),   MakeRun(2, 3, false, 0, 50, 0.9, "stalled"),
        MakeRun(1, 3, false, 0, 0, 0.4, "failed"), MakeRun(2, 2, true, 2, 600, 0.9, "won"),
    };
    const std::vector<LevelSummary> rows = Summarise(runs);
    // Reversing the input puts the tied runs in the opposite order, so a tie settled by whichever
    // came first would differ between the two summaries.
    std::reverse(runs.begin(), runs.end());
    const std::vector<LevelSummary> again = Summarise(runs);
    ASSERT_EQ(rows.size(), 2u);
    ASSERT_EQ(again.size(), 2u);
    EXPECT_EQ(rows[0].level, 1);
    EXPECT_EQ(rows[0].runs, 3);
    EXPECT_EQ(rows[0].wins, 2);
    // Stars and score are averaged over all three runs, the failed one included: (3 + 1 + 0) / 3
    // and (900 + 300 + 0) / 3. Moves left are averaged over the wins only: (1 + 2) / 2.
    EXPECT_DOUBLE_EQ(rows[0].meanStars, 4.0 / 3);
    EXPECT_DOUBLE_EQ(rows[0].meanScore, 400.0);
    EXPECT_DOUBLE_EQ(rows[0].meanMovesLeft, 1.5);  // seeds 1 and 2 won
    EXPECT_EQ(rows[0].frozen, 1);                  // the failed play
    // Equal times: the lower seed is named, in either order.
    EXPECT_EQ(rows[0].slowestSeed, 1u);
    EXPECT_EQ(again[0].slowestSeed, 1u);
    // On level 2 seeds 2 and 3 both took 0.9 seconds, and seed 3 comes first in the original
    // order.
    EXPECT_EQ(rows[1].slowestSeed, 2u);
    EXPECT_EQ(again[1].slowestSeed, 2u);
    // The run that ended "lost" came to a proper end, so it is not counted as frozen.
    EXPECT_EQ(rows[1].frozen, 1);  // the stalled play
    // Best and worst of all runs, the lower seed on a tie.
    EXPECT_EQ(rows[0].bestScore, 900);
    EXPECT_EQ(rows[0].bestSeed, 2u);
    EXPECT_EQ(again[0].bestSeed, rows[0].bestSeed);
    EXPECT_EQ(rows[0].worstScore, 0);
    EXPECT_EQ(rows[0].worstSeed, 3u);

    const std::string table = FormatReport(rows);
    EXPECT_NE(table.find("win rate"), std::string::npos);
    // Two wins in three runs, rounded to a whole percent.
    EXPECT_NE(table.find("67%"), std::string::npos) << table;
    EXPECT_NE(table.find("FAILED x1"), std::string::npos) << table;
    // One line end for the header and one for each of the two levels.
    EXPECT_EQ(std::count(table.begin(), table.end(), '\n'), 3);
}

TEST(LevelReport, PlaysEveryLevelWithEverySeedOnAnyNumberOfJobs) {
    // The score is built from level and seed, so equal scores at an index mean the same play
    // stands there. The function keeps no state, so several threads can call it at once.
    const PlayOne fake = [](int level, std::uint64_t seed) {
        return MakeRun(level, seed, seed % 2 == 0, 1, level * 100 + static_cast<int>(seed), 0.1,
                       "won");
    };
    // The arguments are first and last level, first and last seed, then the number of jobs. Both
    // ranges include their ends: 3 levels by 4 seeds make 12 runs.
    const std::vector<ReportRun> one = PlayAll(2, 4, 5, 8, 1, fake);
    const std::vector<ReportRun> many = PlayAll(2, 4, 5, 8, 7, fake);
    ASSERT_EQ(one.size(), 12u);
    ASSERT_EQ(many.size(), 12u);
    for (std::size_t i = 0; i < one.size(); ++i) {
        // Results are ordered by level, then by seed, not by which finished first: index 5 is
        // level 2 + 5 / 4 = 3 with seed 5 + 5 % 4 = 6.
        EXPECT_EQ(one[i].level, 2 + static_cast<int>(i / 4));
        EXPECT_EQ(one[i].seed, 5 + i % 4);
        EXPECT_EQ(many[i].score, one[i].score);
    }
}

// One worker plays one level after another: each play must give the line it gives alone,
// whatever the plays before it left behind.
TEST(LevelReport, AWorkersPlaysGiveTheSameResultsAsPlayingEachInProcess) {
    const PlayOne play = ChildProcessPlay(MATCH3_EXECUTABLE, MATCH3_SOURCE_CONTENT, "greedy");
    // Level 1 with seed 4 comes twice with another level between, so state left over in the worker
    // would change the second result.
    const std::vector<std::pair<int, std::uint64_t>> plays = {{1, 4}, {3, 2}, {1, 4}, {2, 7}};
    for (const auto& [level, seed] : plays) {
        HeadlessPlayOptions options;
        options.level = level;
        options.seed = seed;
        std::string error;
        const HeadlessPlayResult here =
            PlayHeadless(options, host::FolderResources(MATCH3_SOURCE_CONTENT), error);
        ASSERT_EQ(error, "");
        const ReportRun child = play(level, seed);
        EXPECT_EQ(child.error, "") << level << " " << seed;
        EXPECT_EQ(child.level, level);
        EXPECT_EQ(child.seed, seed);
        // The CPU time is not compared, since it varies from run to run even when the game is the
        // same.
        EXPECT_EQ(child.end, here.end) << level << " " << seed;
        EXPECT_EQ(child.score, here.score) << level << " " << seed;
        EXPECT_EQ(child.stars, here.stars) << level << " " << seed;
    }

    // A program that cannot be started gives a failed run whose error names the path.
    const ReportRun missing =
        ChildProcessPlay("/no/such/match3", MATCH3_SOURCE_CONTENT, "greedy")(1, 4);
    EXPECT_EQ(missing.end, "failed");
    EXPECT_NE(missing.error.find("/no/such/match3"), std::string::npos) << missing.error;

    // A level that does not exist fails that play alone; the worker takes the next.
    const ReportRun noLevel = play(999, 1);
    EXPECT_EQ(noLevel.end, "failed");
    EXPECT_NE(noLevel.error.find("there is no level 999"), std::string::npos) << noLevel.error;
    EXPECT_EQ(play(1, 4).error, "");
}

// A worker that dies in a play loses that play alone: it is said as failed with how the worker
// ended, and the plays after it go to a new worker.
TEST(LevelReport, AWorkerThatDiesLosesOnlyThePlayInHand) {
    namespace fs = std::filesystem;
    // The process id in the name keeps test processes running at the same time from sharing a
    // script. The script prints a line that is not JSON before each answer, so the reader must
    // pass over such lines to find the result.
    const fs::path script =
        fs::temp_directory_path() / ("match3-report-crash-" + std::to_string(getpid()) + ".sh");
    // Answers like a worker, with its process id for a score, and kills itself on level 2.
    std::ofstream(script) << "#!/bin/sh\n"
                             "while read level seed; do\n"
                             "  echo \"about to play $level\"\n"
                             "  [ \"$level\" = 2 ] && kill -SEGV $$\n"
                             "  echo \"{\\\"level\\\": $level, \\\"seed\\\": $seed, \\\"won\\\": "
                             "true, \\\"stars\\\": 1, \\\"score\\\": $$, \\\"left_at_target\\\": "
                             "0, \\\"cpu_s\\\": 0.01, \\\"end\\\": \\\"won\\\"}\"\n"
                             "done\n";
    // The script is started as a program, so its file needs the execute permission.
    fs::permissions(script, fs::perms::owner_all);
    const PlayOne play = ChildProcessPlay(script.string(), "content", "greedy");
    const ReportRun first = play(1, 1);
    const ReportRun again = play(3, 1);
    const ReportRun crashed = play(2, 1);
    const ReportRun after = play(4, 1);
    EXPECT_EQ(first.end, "won") << first.error;
    // The score is the shell's process id, so equal scores mean the same process answered both
    // plays.
    EXPECT_EQ(again.score, first.score) << "one worker for plays one after the other";
    EXPECT_EQ(crashed.end, "failed");
    EXPECT_EQ(crashed.level, 2);
    // Signal 11 is SIGSEGV, which the script sends to itself.
    EXPECT_NE(crashed.error.find("killed by signal 11"), std::string::npos) << crashed.error;
    // What the worker printed before it died is kept in the error, to show what it was doing.
    EXPECT_NE(crashed.error.find("about to play 2"), std::string::npos) << crashed.error;
    EXPECT_EQ(after.end, "won") << after.error;
    EXPECT_EQ(after.level, 4);
    EXPECT_NE(after.score, first.score) << "a new worker after the crash";

    // Through PlayAll on two threads: every play but the crashed ones comes back.
    const std::vector<ReportRun> runs = PlayAll(1, 4, 1, 3, 2, play);
    // The script can go only after the last play, because each crash on level 2 makes a new worker
    // start from it.
    fs::remove(script);
    ASSERT_EQ(runs.size(), 12u);
    for (const ReportRun& run : runs)
        EXPECT_EQ(run.end, run.level == 2 ? "failed" : "won") << run.level << " " << run.seed;
}

// A board no shuffle can give a move: the play is lost, said as stuck, and counted apart from
// plays that froze.
TEST(LevelReport, CountsThePlaysThatEndedOnABoardNoShuffleCouldSave) {
    namespace fs = std::filesystem;
    // The level is changed in a copy of the content, so the source folder stays as it is for the
    // other tests.
    const fs::path content =
        fs::temp_directory_path() / ("match3-report-stuck-" + std::to_string(getpid()));
    // The copy would fail on files already there, so a folder left under the same name is cleared
    // first.
    fs::remove_all(content);
    fs::copy(MATCH3_SOURCE_CONTENT, content, fs::copy_options::recursive);
    // Three cells in a row hold no move unless all three match already.
    std::ofstream(content / "levels/001.json") << R"({"colorCount": 4, "board": ["+ + +"]})";
    const PlayOne play = ChildProcessPlay(MATCH3_EXECUTABLE, content.string(), "greedy");
    // A braced list is evaluated from left to right, so level 1 is played before level 2, and both
    // are done before the content is removed.
    std::vector<ReportRun> runs = {play(1, 1), play(2, 1)};
    fs::remove_all(content);
    EXPECT_EQ(runs[0].end, "stuck") << runs[0].error;
    EXPECT_FALSE(runs[0].won);
    EXPECT_NE(runs[1].end, "stuck");
    // A made-up win on level 1 puts a stuck run and a won run in the same row, to show they are
    // counted apart.
    runs.push_back(MakeRun(1, 2, true, 2, 500, 0.1, "won"));

    const std::vector<LevelSummary> rows = Summarise(runs);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].stuck, 1);
    EXPECT_EQ(rows[0].wins, 1);
    EXPECT_EQ(rows[0].frozen, 0) << "a stuck play came to an end";
    EXPECT_EQ(rows[1].stuck, 0);
    const std::string table = FormatReport(rows);
    const std::string header = table.substr(0, table.find('\n'));
    const std::size_t start = header.size() + 1;
    // The first row is the text between the first and second line ends; the column is located by
    // its heading, so other columns may change width.
    const std::string first = table.substr(start, table.find('\n', start) - start);
    const std::size_t column = header.find("stuck");
    ASSERT_NE(column, std::string::npos) << table;
    // The count stands right-aligned under its heading.
    EXPECT_EQ(first.substr(column, 5), "    1") << table;
}

TEST(LevelReport, ChildPlaysCanUseTheBoostersWhereTheyUnlock) {
    // The list names the start-up boosters, and the flag turns on those used during play; the same
    // two settings go into the options of the reference play below.
    const ReportBoosters boosters{{"bombs", "ladybird"}, true};
    HeadlessPlayOptions options;
    options.level = 6;
    options.seed = 2;
    options.startupBoosters = boosters.startUp;
    options.useBoosters = true;
    std::string error;
    const HeadlessPlayResult here =
        PlayHeadless(options, host::FolderResources(MATCH3_SOURCE_CONTENT), error);
    ASSERT_EQ(error, "");
    const PlayOne play =
        ChildProcessPlay(MATCH3_EXECUTABLE, MATCH3_SOURCE_CONTENT, "greedy", boosters);
    const ReportRun child = play(6, 2);
    EXPECT_EQ(child.error, "");
    EXPECT_EQ(child.score, here.score) << "the same boosters, the same game";
    // Level 3 is below where start-up boosters unlock: it plays with the in-level ones only.
    EXPECT_NE(play(3, 1).end, "failed");
}

TEST(LevelReport, CommandLineRanges) {
    // For rejected command lines the four numbers are fillers and are never compared.
    struct Case {
        std::vector<std::string> args;
        bool ok;
        int firstLevel, lastLevel;
        std::uint64_t firstSeed, lastSeed;
    };
    // With no ranges given, levels start at 1 with a last level of 0, and seeds run from 1 to 10.
    // A single number sets both ends. Reversed, zero, half-written and non-numeric ranges are
    // refused, as are zero jobs, and so are the report's flags given to the play command.
    const std::vector<Case> cases = {
        {{"report"}, true, 1, 0, 1, 10},
        {{"report", "--levels", "1-12", "--seeds", "1-50"}, true, 1, 12, 1, 50},
        {{"report", "--levels", "7", "--seeds", "3"}, true, 7, 7, 3, 3},
        {{"report", "--levels", "5-2"}, false, 0, 0, 0, 0},
        {{"report", "--levels", "0-3"}, false, 0, 0, 0, 0},
        {{"report", "--seeds", "1-"}, false, 0, 0, 0, 0},
        {{"report", "--seeds", "x"}, false, 0, 0, 0, 0},
        {{"report", "--jobs", "0"}, false, 0, 0, 0, 0},
        {{"play", "--levels", "1-2"}, false, 0, 0, 0, 0},
        {{"report", "--chart", "curve.svg"}, true, 1, 0, 1, 10},
        {{"report", "--chart"}, false, 0, 0, 0, 0},
        {{"play", "--chart", "curve.svg"}, false, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        const ParseResult parsed = ParseCommandLine(c.args);
        std::string line;
        for (const std::string& a : c.args)
            line += a + " ";
        // This must stop the test on a mismatch, because the lines below read the options without
        // checking again.
        ASSERT_EQ(parsed.options.has_value(), c.ok) << line << parsed.error;
        if (!c.ok) continue;
        EXPECT_EQ(parsed.options->command, Command::Report);
        // The general level and seed options hold the start of each range; only the ends have
        // fields of their own.
        EXPECT_EQ(parsed.options->level, c.firstLevel) << line;
        EXPECT_EQ(parsed.options->lastLevel, c.lastLevel) << line;
        EXPECT_EQ(parsed.options->seed, c.firstSeed) << line;
        EXPECT_EQ(parsed.options->lastSeed, c.lastSeed) << line;
    }
    EXPECT_EQ(ParseCommandLine({"report", "--chart", "curve.svg"}).options->chart, "curve.svg");
}

}  // namespace
}  // namespace app
