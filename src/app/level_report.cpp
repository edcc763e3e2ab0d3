/*
 * Plays ranges of levels and seeds headlessly and folds the outcomes into one row per level.
 * RunReportCommand starts this program again as worker processes: PlayAll's threads call the
 * function made by ChildProcessPlay, which borrows a Worker from a shared WorkerPool, sends it one
 * line and waits for the reply. In the child, RunReportWorker turns that line into a PlayHeadless
 * call and prints the result, which ParseRunLine reads back in the parent. Summarise and
 * FormatReport then make the table. A worker must answer each request once before it gets the
 * next, or runs would land in the wrong slots.
 */
#include "app/level_report.hpp"

#include "app/difficulty_chart.hpp"
#include "app/headless_play.hpp"
#include "app/window_runner.hpp"
#include "boosters/start_up_boosters.hpp"
#include "host/resources.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <mutex>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// POSIX leaves this declaration to the program; Worker::Start passes it on so that workers run in
// the report's own environment.
extern char** environ;

namespace app {

// Every key but invariant_fault is required: at() throws when one is missing and get() when, say,
// a string stands where a number belongs. Both end in nullopt, so a half-filled run never gets
// out.
std::optional<ReportRun> ParseRunLine(const std::string& line) {
    // With exceptions switched off, text that is not JSON gives a discarded value, which
    // is_object() rejects along with bare numbers and arrays.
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

// Sums each level's runs, then divides. Two runs of one level scoring 500 and 300, of which only
// the first won, with 4 moves left, give a mean score of 400 and mean moves left of 4, not 2,
// because lost runs stay out of that mean.
std::vector<LevelSummary> Summarise(const std::vector<ReportRun>& runs) {
    // The map's key order makes the rows ascend by level. The pointers refer into `runs`, which
    // stays untouched while they are in use.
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
            // A failed run carries zeros for stars and score and still counts in `runs`, so it
            // lowers the win rate and the means and can become the worst score.
            if (run->end == "stalled" || run->end == "broken" || run->end == "failed") ++row.frozen;
            if (run->end == "stuck") ++row.stuck;
            stars += run->stars;
            score += run->score;
            if (run->won) movesLeft += run->leftAtTarget;
            // The first run is taken as it is, since a worst score starting at 0 would never give
            // way to a positive one. The strict comparisons then keep the earlier, lower seed on a
            // tie.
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
        // A level nobody won would divide by zero here.
        row.meanMovesLeft = row.wins > 0 ? movesLeft / row.wins : 0.0;
        rows.push_back(row);
    }
    return rows;
}

// The field widths follow the header's columns, so a change to one needs the same change in the
// other. The win rate is rounded to a whole percentage: 1 win in 3 runs prints as 33%.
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
        // A row longer than the buffer is cut, not written past its end. The temporary string
        // behind the FAILED suffix lives until this whole statement ends, so its c_str() stays
        // valid during the call but could not be kept in a variable beforehand.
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

// Lists the plays in result order first, then lets the threads claim them by index. Levels 3 to 4
// with seeds 1 to 2 give (3,1), (3,2), (4,1), (4,2), so level 4 with seed 1 lands in slot 2
// whichever thread plays it.
std::vector<ReportRun> PlayAll(int firstLevel, int lastLevel, std::uint64_t firstSeed,
                               std::uint64_t lastSeed, int jobs, const PlayOne& play) {
    std::vector<std::pair<int, std::uint64_t>> plays;
    for (int level = firstLevel; level <= lastLevel; ++level) {
        for (std::uint64_t seed = firstSeed; seed <= lastSeed; ++seed)
            plays.emplace_back(level, seed);
    }
    // Sized before any thread starts: each thread writes only the slots it claimed, so the vector
    // needs no lock, and it must not grow meanwhile.
    std::vector<ReportRun> runs(plays.size());
    std::atomic<std::size_t> next{0};
    auto worker = [&] {
        // The atomic increment hands each index to one thread only. Every thread takes one index
        // past the end before it stops, so `next` finishes above the number of plays.
        for (std::size_t i = next++; i < plays.size(); i = next++)
            runs[i] = play(plays[i].first, plays[i].second);
    };
    std::vector<std::jthread> threads;
    // Zero or negative jobs become one, and there are never more threads than plays. The inner max
    // keeps the upper bound at 1 for an empty list, as clamp needs its bounds in order.
    const int count = std::clamp(jobs, 1, static_cast<int>(std::max<std::size_t>(plays.size(), 1)));
    // Counts from 1 because the calling thread works too: 4 jobs start 3 threads.
    for (int t = 1; t < count; ++t)
        threads.emplace_back(worker);
    worker();
    return runs;
}

namespace {

// A worker reads the same content files for every play it takes: once from the disk is enough.
class CachedResources : public host::Resources {
  public:
    explicit CachedResources(std::unique_ptr<host::Resources> source)
        : source_(std::move(source)) {}

    // A file that could not be loaded is remembered as nullopt as well, so it is not tried again,
    // and a file changed on disk later goes unnoticed by this worker.
    std::optional<std::string> LoadText(std::string_view path) const override {
        const std::string key(path);
        auto found = texts_.find(key);
        if (found == texts_.end()) found = texts_.emplace(key, source_->LoadText(path)).first;
        return found->second;
    }

    std::string Refusal(std::string_view path) const override { return source_->Refusal(path); }

    std::vector<std::string> ListFiles(std::string_view folder,
                                       std::string_view extension) const override {
        // The zero character keeps the two parts apart: without it, folder "a" with extension "bc"
        // and folder "ab" with extension "c" would share one entry.
        const std::string key = std::string(folder) + '\0' + std::string(extension);
        auto found = lists_.find(key);
        if (found == lists_.end())
            found = lists_.emplace(key, source_->ListFiles(folder, extension)).first;
        return found->second;
    }

  private:
    std::unique_ptr<host::Resources> source_;
    // Mutable because the const readers fill them. Nothing locks them, so one instance must stay
    // with one thread.
    mutable std::map<std::string, std::optional<std::string>> texts_;
    mutable std::map<std::string, std::vector<std::string>> lists_;
};

// Summarise counts the end "failed" as frozen, and RunReportCommand prints `error`, so a play made
// here always reaches the user and the exit status.
ReportRun Failed(int level, std::uint64_t seed, std::string why) {
    ReportRun run;
    run.level = level;
    run.seed = seed;
    run.end = "failed";
    run.error = std::move(why);
    return run;
}

// One `match3 report --worker` process: plays go in on its standard input, one "LEVEL SEED"
// line each, and come back as one JSON line each on the pipe that holds its standard output
// and standard error (one pipe, so a chatty worker can never block on a stream nobody reads).
class Worker {
  public:
    // nullptr when the process could not start.
    static std::unique_ptr<Worker> Start(const std::vector<std::string>& argv) {
        // `in` carries plays to the child and `out` brings its lines back; index 0 is the reading
        // end, 1 the writing end. Close-on-exec keeps workers started by other threads from
        // inheriting them. A sibling holding in[1] would keep this worker from ever seeing the end
        // of its input, and Reap would wait forever.
        int in[2], out[2];
        if (pipe2(in, O_CLOEXEC) != 0) return nullptr;
        if (pipe2(out, O_CLOEXEC) != 0) {
            close(in[0]);
            close(in[1]);
            return nullptr;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // The copies made by dup2 do not carry close-on-exec, so the child keeps just these as its
        // standard streams.
        posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDERR_FILENO);
        // The pointers refer into `argv`, which outlives the call, and the list must end with a
        // null pointer.
        std::vector<char*> args;
        for (const std::string& a : argv)
            args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        pid_t pid = 0;
        // Returns the error number itself. It does not search PATH, so the first argument has to
        // be a real path.
        const int spawned = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        // The parent must drop the child's ends: its own copy of out[1] would keep ReadLine from
        // seeing the output end when the child dies, and its copy of in[0] would keep writes to a
        // dead child from failing.
        close(in[0]);
        close(out[1]);
        if (spawned != 0) {
            close(in[1]);
            close(out[0]);
            return nullptr;
        }
        return std::unique_ptr<Worker>(new Worker(pid, in[1], out[0]));
    }

    Worker(const Worker&) = delete;
    Worker& operator=(const Worker&) = delete;

    // Closing its input ends the worker after the play in hand.
    ~Worker() {
        // Waits before closing the output, so a worker still finishing a play has somewhere to
        // write.
        Reap();
        close(output_);
    }

    // Hands over one play; false when the worker is gone.
    bool Send(int level, std::uint64_t seed) {
        const std::string line = std::to_string(level) + " " + std::to_string(seed) + "\n";
        std::size_t sent = 0;
        // One write may take only part of the line, so the rest is sent in turn, and a call
        // interrupted by a signal is repeated. Success means the pipe has the bytes, not that the
        // worker has read them; a death after this shows up in ReadLine.
        while (sent < line.size()) {
            const ssize_t n = write(input_, line.data() + sent, line.size() - sent);
            if (n > 0) {
                sent += static_cast<std::size_t>(n);
            } else if (n < 0 && errno != EINTR) {
                return false;
            }
        }
        return true;
    }

    // The next line it prints, without its newline; nullopt once its output ends (it died, or
    // ended).
    std::optional<std::string> ReadLine() {
        // Looks in the buffer before reading, as one read may bring several lines or half of one.
        // If "ab\ncd" arrives, "ab" is returned and "cd" waits for its newline.
        for (;;) {
            const std::size_t newline = buffer_.find('\n');
            if (newline != std::string::npos) {
                std::string line = buffer_.substr(0, newline);
                buffer_.erase(0, newline + 1);
                return line;
            }
            char chunk[4096];
            const ssize_t n = read(output_, chunk, sizeof chunk);
            if (n > 0) {
                buffer_.append(chunk, static_cast<std::size_t>(n));
            } else if (n == 0 || errno != EINTR) {
                // A last line without a newline is still handed over, once; the call after it
                // gives nullopt. This keeps the final words of a crashing worker.
                if (buffer_.empty()) return std::nullopt;
                std::string rest;
                rest.swap(buffer_);
                return rest;
            }
        }
    }

    // How the process ended, once its output has: waits for it.
    std::string HowItEnded() {
        Reap();
        return WIFEXITED(status_)     ? "exit status " + std::to_string(WEXITSTATUS(status_))
               : WIFSIGNALED(status_) ? "killed by signal " + std::to_string(WTERMSIG(status_))
                                      : "ended";
    }

  private:
    Worker(pid_t pid, int input, int output) : pid_(pid), input_(input), output_(output) {}

    // Closes the input before waiting, because the worker's loop ends only when its input does;
    // the other order would hang. The zeroed pid_ makes a second call do nothing, so HowItEnded
    // and the destructor can both call it.
    void Reap() {
        if (pid_ <= 0) return;
        if (input_ >= 0) {
            close(input_);
            input_ = -1;
        }
        while (waitpid(pid_, &status_, 0) < 0 && errno == EINTR) {
        }
        pid_ = 0;
    }

    pid_t pid_;
    int input_;
    int output_;
    int status_ = 0;
    std::string buffer_;
};

// Workers not playing at the moment. A thread of PlayAll takes one (or starts one) for each
// play and gives it back after, so there are never more workers than threads, and a worker
// plays many levels one after the other: the process start-up and the reading of the content
// are paid once per worker, not once per play.
class WorkerPool {
  public:
    explicit WorkerPool(std::vector<std::string> argv) : argv_(std::move(argv)) {
        // A worker that died leaves a pipe with no reader: writing to it must fail, not end
        // the report.
        std::signal(SIGPIPE, SIG_IGN);
    }

    // Uses an idle worker if one takes the play, else starts one, then reads until a line answers
    // it. Only a worker whose reply has been read goes back to the pool; on every other way out
    // the unique_ptr destroys it, which closes its pipes and waits for the process.
    ReportRun Play(int level, std::uint64_t seed) {
        std::unique_ptr<Worker> worker = Take();
        // A worker that ended between two plays lost nothing: the play goes to a new one.
        if (worker && !worker->Send(level, seed)) worker = nullptr;
        // A new worker gets a single try, so an executable that cannot run gives failed plays and
        // not an endless round of starts.
        if (!worker) {
            worker = Worker::Start(argv_);
            if (!worker) return Failed(level, seed, "could not start " + argv_.front());
            if (!worker->Send(level, seed))
                return Failed(level, seed, worker->HowItEnded() + " before it took a play");
        }
        // Lines that are no reply are kept only to explain a death; when a result arrives they are
        // dropped.
        std::string messages;
        while (std::optional<std::string> line = worker->ReadLine()) {
            if (line->starts_with("{")) {
                const nlohmann::json j = nlohmann::json::parse(*line, nullptr, false);
                // contains() has to come first, as reading a missing key of a const object is
                // undefined.
                if (j.is_object() && j.contains("failed") && j["failed"].is_string()) {
                    // The play could not start, but the process is well and can take the next one.
                    Give(std::move(worker));
                    return Failed(level, seed, j["failed"].get<std::string>());
                }
                if (std::optional<ReportRun> run = ParseRunLine(*line)) {
                    Give(std::move(worker));
                    return *run;
                }
            }
            // Also reached by lines that begin with a brace yet are no reply. Lines "a" and "b"
            // are joined as "a | b".
            if (!line->empty()) messages += (messages.empty() ? "" : " | ") + *line;
        }
        // The worker died in this play: the play is said as failed, and the next play starts
        // a new worker.
        return Failed(level, seed,
                      worker->HowItEnded() + " with no result line" +
                          (messages.empty() ? "" : ": " + messages));
    }

  private:
    // The lock covers only the list, never a play, so plays run side by side. An empty list gives
    // nullptr, which tells Play to start a worker.
    std::unique_ptr<Worker> Take() {
        const std::lock_guard lock(mutex_);
        if (idle_.empty()) return nullptr;
        std::unique_ptr<Worker> worker = std::move(idle_.back());
        idle_.pop_back();
        return worker;
    }

    void Give(std::unique_ptr<Worker> worker) {
        const std::lock_guard lock(mutex_);
        idle_.push_back(std::move(worker));
    }

    // Read by several threads at once without the lock, which is why it is const.
    const std::vector<std::string> argv_;
    std::mutex mutex_;
    std::vector<std::unique_ptr<Worker>> idle_;
};

}  // namespace

// Builds the command line that RunReportWorker later sees as its options. The start-up boosters
// travel as one argument: "bombs" and "rainbow" become "bombs,rainbow".
PlayOne ChildProcessPlay(std::string executable, std::string content, std::string bot,
                         ReportBoosters boosters) {
    std::vector<std::string> argv = {std::move(executable), "report",    "--worker",        "--bot",
                                     std::move(bot),        "--content", std::move(content)};
    if (boosters.inLevel) argv.push_back("--boosters");
    if (!boosters.startUp.empty()) {
        std::string list;
        for (const std::string& item : boosters.startUp)
            list += (list.empty() ? "" : ",") + item;
        argv.push_back("--startup-boosters");
        argv.push_back(list);
    }
    // std::function needs a copyable target and a pool with a mutex cannot be copied, so all
    // copies share one. When the last copy goes, the pool's idle workers are ended and waited for.
    auto pool = std::make_shared<WorkerPool>(std::move(argv));
    return [pool](int level, std::uint64_t seed) { return pool->Play(level, seed); };
}

int RunReportWorker(const Options& options) {
    const std::filesystem::path folder = FindContentFolder(options);
    const CachedResources content(std::make_unique<host::FolderResources>(folder));
    std::string line;
    // Ends when the parent closes the pipe, as Worker::Reap does.
    while (std::getline(std::cin, line)) {
        int level = 0;
        unsigned long long seed = 0;
        // "12 7" is level 12 with seed 7; "12" alone yields one value and is refused. Even then a
        // reply is printed, since the parent waits for one.
        if (std::sscanf(line.c_str(), "%d %llu", &level, &seed) != 2) {
            std::printf("{\"failed\": \"the worker cannot read the play '%s'\"}\n", line.c_str());
            std::fflush(stdout);
            continue;
        }
        HeadlessPlayOptions play;
        play.level = level;
        play.seed = seed;
        play.bot = options.bot;
        play.checkInvariants = true;
        play.useBoosters = options.useBoosters;
        // Start-up boosters unlock from a level on; the levels below play without.
        if (level >= Zarvo::SUBoosterLocker::kDefaultUnlockFrom)
            play.startupBoosters = options.startupBoosters;
        std::string error;
        const HeadlessPlayResult result = PlayHeadless(play, content, error);
        if (!error.empty()) {
            // Faults come one per line. The trailing newlines are dropped and dump() escapes the
            // inner ones, which keeps the reply on a single line.
            while (!error.empty() && error.back() == '\n')
                error.pop_back();
            std::printf("%s\n", nlohmann::json{{"failed", error}}.dump().c_str());
        } else {
            std::printf("%s\n", result.ToJson().c_str());
        }
        // Output to a pipe is held back in a buffer; without the flush the parent would wait for
        // the reply while this process waits for the next play.
        std::fflush(stdout);
    }
    return 0;
}

namespace {

// Used as the number of the last level, which holds only while the files are numbered from 1
// without gaps.
int ShippedLevelCount(const std::filesystem::path& content) {
    return static_cast<int>(host::FolderResources(content).ListFiles("levels", ".json").size());
}

// What the plays were, for the chart's caption.
std::string Caption(const Options& options, int lastLevel) {
    // Takes both the int levels and the 64-bit seeds: 3 and 3 give "3", 1 and 8 give "1 to 8".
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
    // Faults in the chapters are reported but do not fail the chart.
    std::vector<Zarvo::ContentFault> faults;
    const std::vector<ChartChapter> chapters =
        ReadChartChapters(host::FolderResources(content), faults);
    for (const Zarvo::ContentFault& f : faults)
        std::fprintf(stderr, "match3 report: the chart marks no chapters: %s\n",
                     f.ToString().c_str());
    out << DrawDifficultyChart(rows, chapters, Caption(options, lastLevel));
    // Closing writes out what is still buffered, so a full disk may show only now; the stream is
    // tested after it for that reason.
    out.close();
    if (!out) {
        std::fprintf(stderr, "match3 report: cannot write the chart to %s\n", file.c_str());
        return false;
    }
    return true;
}

}  // namespace

int RunReportCommand(const Options& options) {
    // Comes first because the child processes enter through this same command.
    if (options.reportWorker) return RunReportWorker(options);
    const std::filesystem::path content = FindContentFolder(options);
    if (!std::filesystem::is_directory(content)) {
        std::fprintf(stderr, "match3: content folder %s does not exist\n",
                     content.string().c_str());
        return 1;
    }
    const int lastLevel = options.lastLevel > 0 ? options.lastLevel : ShippedLevelCount(content);
    std::error_code ec;
    // Linux keeps the running program's path here, whatever the working directory or the name it
    // was called by.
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
    // hardware_concurrency() may return 0 when the count is unknown, hence the floor of 1.
    const int jobs = options.jobs > 0
                         ? options.jobs
                         : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    // The play function is a temporary, so its pool and the idle workers are gone once this
    // statement ends.
    const std::vector<ReportRun> runs =
        PlayAll(options.level, lastLevel, options.seed, options.lastSeed, jobs,
                ChildProcessPlay(self.string(), content.string(), options.bot,
                                 ReportBoosters{options.startupBoosters, options.useBoosters}));
    // Goes to standard error so that standard output holds the table alone.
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
    // Lost and stuck runs are ordinary outcomes and leave the status at 0.
    return frozen || !charted ? 1 : 0;
}

}  // namespace app
