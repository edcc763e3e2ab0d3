#include "app/level_report.hpp"

#include "app/difficulty_chart.hpp"
#include "app/window_runner.hpp"
#include "boosters/start_up_boosters.hpp"
#include "host/resources.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace app {

std::optional<ReportRun> ParseRunLine(const std::string& line) {
    const nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
    if (!j.is_object()) return std::nullopt;
    try {
        ReportRun run;
        run.level = j.at("level").get<int>();
        run.seed = j.at("seed").get<std::uint64_t>();
        run.won = j.at("won").get<bool>();
        run.stars = j.at("stars").get<int>();
        run.score = j.at("score").get<int>();
        run.leftAtTarget = j.at("left_at_target").get<int>();
        run.cpuSeconds = j.at("cpu_s").get<double>();
        run.end = j.at("end").get<std::string>();
        run.error = j.value("invariant_fault", "");
        return run;
    } catch (const nlohmann::json::exception&) {
        return std::nullopt;
    }
}

std::vector<LevelSummary> Summarise(const std::vector<ReportRun>& runs) {
    std::map<int, std::vector<const ReportRun*>> byLevel;
    for (const ReportRun& run : runs)
        byLevel[run.level].push_back(&run);
    std::vector<LevelSummary> rows;
    for (auto& [level, plays] : byLevel) {
        // Seed order, so ties for the slowest run go to the same seed however runs arrived.
        std::sort(plays.begin(), plays.end(),
                  [](const ReportRun* a, const ReportRun* b) { return a->seed < b->seed; });
        LevelSummary row;
        row.level = level;
        double stars = 0.0, score = 0.0, movesLeft = 0.0;
        for (const ReportRun* run : plays) {
            ++row.runs;
            if (run->won) ++row.wins;
            if (run->end == "stalled" || run->end == "broken" || run->end == "failed") ++row.frozen;
            if (run->end == "stuck") ++row.stuck;
            stars += run->stars;
            score += run->score;
            if (run->won) movesLeft += run->leftAtTarget;
            if (row.runs == 1 || run->cpuSeconds > row.slowestSeconds) {
                row.slowestSeconds = run->cpuSeconds;
                row.slowestSeed = run->seed;
            }
            if (row.runs == 1 || run->score > row.bestScore) {
                row.bestScore = run->score;
                row.bestSeed = run->seed;
            }
            if (row.runs == 1 || run->score < row.worstScore) {
                row.worstScore = run->score;
                row.worstSeed = run->seed;
            }
        }
        row.meanStars = stars / row.runs;
        row.meanScore = score / row.runs;
        row.meanMovesLeft = row.wins > 0 ? movesLeft / row.wins : 0.0;
        rows.push_back(row);
    }
    return rows;
}

std::string FormatReport(const std::vector<LevelSummary>& rows) {
    std::string out =
        "level  runs  win rate  mean stars  mean score  moves left on a win  stuck  "
        "best score (seed)  worst score (seed)  slowest run\n";
    char line[256];
    for (const LevelSummary& r : rows) {
        const std::string best =
            std::to_string(r.bestScore) + " (" + std::to_string(r.bestSeed) + ")";
        const std::string worst =
            std::to_string(r.worstScore) + " (" + std::to_string(r.worstSeed) + ")";
        std::snprintf(line, sizeof line,
                      "%5d  %4d  %7.0f%%  %10.2f  %10.0f  %19.1f  %5d  %17s  %18s  %6.2f s (seed "
                      "%llu)%s\n",
                      r.level, r.runs, 100.0 * r.wins / std::max(r.runs, 1), r.meanStars,
                      r.meanScore, r.meanMovesLeft, r.stuck, best.c_str(), worst.c_str(),
                      r.slowestSeconds, static_cast<unsigned long long>(r.slowestSeed),
                      r.frozen > 0 ? ("  FAILED x" + std::to_string(r.frozen)).c_str() : "");
        out += line;
    }
    return out;
}

std::vector<ReportRun> PlayAll(int firstLevel, int lastLevel, std::uint64_t firstSeed,
                               std::uint64_t lastSeed, int jobs, const PlayOne& play) {
    std::vector<std::pair<int, std::uint64_t>> plays;
    for (int level = firstLevel; level <= lastLevel; ++level) {
        for (std::uint64_t seed = firstSeed; seed <= lastSeed; ++seed)
            plays.emplace_back(level, seed);
    }
    std::vector<ReportRun> runs(plays.size());
    std::atomic<std::size_t> next{0};
    auto worker = [&] {
        for (std::size_t i = next++; i < plays.size(); i = next++)
            runs[i] = play(plays[i].first, plays[i].second);
    };
    std::vector<std::jthread> threads;
    const int count = std::clamp(jobs, 1, static_cast<int>(std::max<std::size_t>(plays.size(), 1)));
    for (int t = 1; t < count; ++t)
        threads.emplace_back(worker);
    worker();
    return runs;
}

namespace {

// Everything the child writes to `fd` until it closes it.
std::string ReadAll(int fd) {
    std::string text;
    char buffer[4096];
    for (;;) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n > 0) {
            text.append(buffer, static_cast<std::size_t>(n));
        } else if (n == 0 || errno != EINTR) {
            return text;
        }
    }
}

ReportRun Failed(int level, std::uint64_t seed, std::string why) {
    ReportRun run;
    run.level = level;
    run.seed = seed;
    run.end = "failed";
    run.error = std::move(why);
    return run;
}

// Runs `argv` with standard output and standard error into one pipe and returns what it
// printed; nullopt if it could not start. One pipe, so a chatty child can never block on a
// stream nobody reads.
std::optional<std::string> RunChild(const std::vector<std::string>& argv, int& status) {
    int out[2];
    if (pipe2(out, O_CLOEXEC) != 0) return std::nullopt;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDERR_FILENO);
    std::vector<char*> args;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (spawned != 0) {
        close(out[0]);
        return std::nullopt;
    }
    std::string text = ReadAll(out[0]);
    close(out[0]);
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return text;
}

}  // namespace

PlayOne ChildProcessPlay(std::string executable, std::string content, std::string bot,
                         ReportBoosters boosters) {
    return [executable = std::move(executable), content = std::move(content), bot = std::move(bot),
            boosters = std::move(boosters)](int level, std::uint64_t seed) {
        std::vector<std::string> argv = {executable,
                                         "play",
                                         "--headless",
                                         "--level",
                                         std::to_string(level),
                                         "--seed",
                                         std::to_string(seed),
                                         "--bot",
                                         bot,
                                         "--content",
                                         content,
                                         "--check-invariants"};
        if (boosters.inLevel) argv.push_back("--boosters");
        if (!boosters.startUp.empty() && level >= Zarvo::SUBoosterLocker::kDefaultUnlockFrom) {
            std::string list;
            for (const std::string& item : boosters.startUp)
                list += (list.empty() ? "" : ",") + item;
            argv.push_back("--startup-boosters");
            argv.push_back(list);
        }
        int status = 0;
        const std::optional<std::string> printed = RunChild(argv, status);
        if (!printed) return Failed(level, seed, "could not start " + executable);
        std::string messages;
        std::size_t start = 0;
        while (start < printed->size()) {
            std::size_t end = printed->find('\n', start);
            if (end == std::string::npos) end = printed->size();
            const std::string line = printed->substr(start, end - start);
            if (line.starts_with("{")) {
                if (std::optional<ReportRun> run = ParseRunLine(line)) return *run;
            }
            if (!line.empty()) messages += (messages.empty() ? "" : " | ") + line;
            start = end + 1;
        }
        const std::string how =
            WIFEXITED(status)     ? "exit status " + std::to_string(WEXITSTATUS(status))
            : WIFSIGNALED(status) ? "killed by signal " + std::to_string(WTERMSIG(status))
                                  : "ended";
        return Failed(level, seed,
                      how + " with no result line" + (messages.empty() ? "" : ": " + messages));
    };
}

namespace {

int ShippedLevelCount(const std::filesystem::path& content) {
    return static_cast<int>(host::FolderResources(content).ListFiles("levels", ".json").size());
}

// What the plays were, for the chart's caption.
std::string Caption(const Options& options, int lastLevel) {
    const auto range = [](auto a, auto b) {
        return a == b ? std::to_string(a) : std::to_string(a) + " to " + std::to_string(b);
    };
    std::string caption = "match3 report: levels " + range(options.level, lastLevel) + ", " +
                          options.bot + " bot, seeds " + range(options.seed, options.lastSeed);
    if (!options.startupBoosters.empty()) {
        caption += ", start-up boosters";
        for (const std::string& item : options.startupBoosters)
            caption += " " + item;
    }
    if (options.useBoosters) caption += ", in-level boosters";
    return caption;
}

// Writes the chart of `rows` into `out`, opened on `file`; false, with the reason said, when
// it cannot.
bool WriteChart(std::ofstream& out, const std::string& file, const std::filesystem::path& content,
                const Options& options, int lastLevel, const std::vector<LevelSummary>& rows) {
    std::vector<Zarvo::ContentFault> faults;
    const std::vector<ChartChapter> chapters =
        ReadChartChapters(host::FolderResources(content), faults);
    for (const Zarvo::ContentFault& f : faults)
        std::fprintf(stderr, "match3 report: the chart marks no chapters: %s\n",
                     f.ToString().c_str());
    out << DrawDifficultyChart(rows, chapters, Caption(options, lastLevel));
    out.close();
    if (!out) {
        std::fprintf(stderr, "match3 report: cannot write the chart to %s\n", file.c_str());
        return false;
    }
    return true;
}

}  // namespace

int RunReportCommand(const Options& options) {
    const std::filesystem::path content = FindContentFolder(options);
    if (!std::filesystem::is_directory(content)) {
        std::fprintf(stderr, "match3: content folder %s does not exist\n",
                     content.string().c_str());
        return 1;
    }
    const int lastLevel = options.lastLevel > 0 ? options.lastLevel : ShippedLevelCount(content);
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) {
        std::fprintf(stderr, "match3 report: cannot find its own executable (%s)\n",
                     ec.message().c_str());
        return 1;
    }
    // Opened before the plays, so a chart that cannot be written is said at once, not after
    // minutes of play.
    std::ofstream chart;
    if (!options.chart.empty()) {
        chart.open(options.chart, std::ios::binary | std::ios::trunc);
        if (!chart) {
            std::fprintf(stderr, "match3 report: cannot write the chart to %s: %s\n",
                         options.chart.c_str(), std::strerror(errno));
            return 1;
        }
    }
    const int jobs = options.jobs > 0
                         ? options.jobs
                         : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    const std::vector<ReportRun> runs =
        PlayAll(options.level, lastLevel, options.seed, options.lastSeed, jobs,
                ChildProcessPlay(self.string(), content.string(), options.bot,
                                 ReportBoosters{options.startupBoosters, options.useBoosters}));
    for (const ReportRun& run : runs) {
        if (!run.error.empty())
            std::fprintf(stderr, "level %d seed %llu: %s\n", run.level,
                         static_cast<unsigned long long>(run.seed), run.error.c_str());
    }
    const std::vector<LevelSummary> rows = Summarise(runs);
    std::fputs(FormatReport(rows).c_str(), stdout);
    const bool frozen =
        std::any_of(rows.begin(), rows.end(), [](const LevelSummary& r) { return r.frozen > 0; });
    const bool charted = options.chart.empty() ||
                         WriteChart(chart, options.chart, content, options, lastLevel, rows);
    return frozen || !charted ? 1 : 0;
}

}  // namespace app
