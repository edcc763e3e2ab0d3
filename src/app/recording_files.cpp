/*
 * Turns game recordings into files and back, and carries along the saves a game starts from. When
 * recording, TakeDownFiles copies those saves into a Replay, and KeepRecording numbers it and
 * writes it through WriteRecording. For playback, ReadRecording parses and checks the text, and
 * PrepareRecordedFiles then lays the carried files out in a ScratchFolder. Both playback steps
 * test the carried names against kStartFiles, the same list TakeDownFiles copies by.
 */
#include "app/recording_files.hpp"

#include "app/content_version.hpp"
#include "app/game_scene.hpp"
#include "app/play_actions.hpp"

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <system_error>
#include <vector>

namespace app {

namespace {

namespace fs = std::filesystem;

// The only files a recording may carry: its names become paths, so nothing else is let in.
constexpr std::array<const char*, 2> kStartFiles = {kSaveFileName, kSandboxJournalName};

// Compares the whole name exactly, so one with a folder or ".." in front of it does not match.
bool IsStartFile(std::string_view name) {
    return std::find(kStartFiles.begin(), kStartFiles.end(), name) != kStartFiles.end();
}

// The size is looked at before a byte is loaded, and `bytes` is changed only on success.
bool ReadWhole(const fs::path& file, std::string& bytes, std::size_t limit, std::string& error) {
    std::error_code ec;
    const auto size = fs::file_size(file, ec);
    if (ec) {
        error = file.string() + ": cannot be read (" + ec.message() + ")";
        return false;
    }
    if (size > limit) {
        error = file.string() + ":1: " + std::to_string(size) + " bytes, more than any " +
                "recording holds (" + std::to_string(limit) + "); not read";
        return false;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = file.string() + ": cannot be read";
        return false;
    }
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

// "level-007-12.replay": the level and its running number.
bool ParseKeptName(const std::string& name, int& level, long& number) {
    int l = 0;
    long n = 0;
    char tail[8] = {};
    // "level-007-12.replay" gives l = 7, n = 12 and tail "replay". The %7s leaves room in `tail`
    // for the closing zero and still takes one character more than "replay" has, so the "replay."
    // of a left-over "level-007-12.replay.tmp" fails the comparison below.
    if (std::sscanf(name.c_str(), "level-%d-%ld.%7s", &l, &n, tail) != 3) return false;
    if (std::string_view(tail) != "replay") return false;
    level = l;
    number = n;
    return true;
}

}  // namespace

ScratchFolder::ScratchFolder() {
    static std::atomic<unsigned> made{0};
    const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    std::error_code ec;
    const fs::path base = fs::temp_directory_path(ec);
    // The counter keeps two folders apart when the clock gives both the same stamp. Without a
    // temporary folder the current one is used.
    path_ = (ec ? fs::path(".") : base) /
            ("match3-replay-" + std::to_string(stamp) + "-" + std::to_string(++made));
    fs::create_directories(path_, ec);
}

ScratchFolder::~ScratchFolder() {
    std::error_code ec;
    // The error_code form does not throw on a file system error, which a destructor must not do.
    fs::remove_all(path_, ec);
}

void TakeDownFiles(const fs::path& dataDir, host::Replay& record) {
    for (const char* name : kStartFiles) {
        std::string bytes, error;
        std::error_code ec;
        // A missing file adds no entry, so a game begun without saves records none.
        if (fs::is_regular_file(dataDir / name, ec) &&
            ReadWhole(dataDir / name, bytes, host::Replay::kMaxTextBytes, error))
            record.files[name] = bytes;
    }
}

bool PrepareRecordedFiles(const host::Replay& replay, std::optional<ScratchFolder>& scratch,
                          std::string& error) {
    // Destroys a folder left from an earlier call, with its contents, before a new one is made.
    scratch.reset();
    if (replay.files.empty()) return true;
    scratch.emplace();
    for (const auto& [name, bytes] : replay.files) {
        if (!IsStartFile(name)) {
            error = "the recording carries a file '" + name + "', which no game starts from";
            return false;
        }
        std::ofstream out(scratch->path() / name, std::ios::binary);
        out << bytes;
        if (!out) {
            error = "cannot write " + (scratch->path() / name).string();
            return false;
        }
    }
    return true;
}

std::optional<host::Replay> ReadRecording(const fs::path& file, const fs::path& content,
                                          std::string& error) {
    std::string text;
    if (!ReadWhole(file, text, host::Replay::kMaxTextBytes, error)) return std::nullopt;
    std::string fault;
    std::optional<host::Replay> replay = host::Replay::Parse(text, fault);
    if (!replay) {
        // "line N: what" becomes "FILE:N: what".
        error = file.string() + ":" + (fault.starts_with("line ") ? fault.substr(5) : fault);
        return std::nullopt;
    }
    const std::string at = file.string() + ":" + std::to_string(replay->LineOf("content"));
    const std::string recorded = replay->Get("content");
    if (recorded.empty()) {
        error = file.string() + ":1: the recording does not say which content it was made on";
        return std::nullopt;
    }
    const std::string current = ContentVersion(content);
    if (recorded != current) {
        error = at + ": recorded on other content (" + recorded + "; the content in " +
                content.string() + " is " + current +
                "): a level or table has changed since, so it would play a different game";
        return std::nullopt;
    }
    for (const host::ReplayEvent& e : replay->events) {
        if (e.kind != host::ReplayEvent::Kind::Action) continue;
        // app-pause is not one of the words PlayActions lists, so its two forms are matched here
        // as whole strings.
        if (e.action == "app-pause 0" || e.action == "app-pause 1" ||
            PlayActions::WellFormed(e.action))
            continue;
        error = file.string() + ":" + std::to_string(e.line) + ": '" + e.action +
                "' is not an action (swap, decline, booster, pick, hand, shaker-done, app-pause)";
        return std::nullopt;
    }
    // Checked here too, so a wrong name is reported before a scratch folder is made.
    for (const auto& [name, bytes] : replay->files) {
        if (!IsStartFile(name)) {
            error = file.string() + ":1: the recording carries a file '" + name +
                    "', which no game starts from";
            return std::nullopt;
        }
    }
    return replay;
}

bool WriteRecording(const fs::path& file, const host::Replay& replay, std::string& error) {
    std::error_code ec;
    if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);
    // Beside the target, so that the rename stays within one folder.
    const fs::path temporary = file.string() + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << replay.ToText();
        // Pushes the buffered bytes out so that a full disk shows in the stream's state now; the
        // block then closes the file ahead of the rename.
        out.flush();
        if (!out) {
            error = "cannot write the recording " + file.string();
            fs::remove(temporary, ec);
            return false;
        }
    }
    fs::rename(temporary, file, ec);
    if (ec) {
        error = "cannot write the recording " + file.string() + ": " + ec.message();
        fs::remove(temporary, ec);
        return false;
    }
    return true;
}

fs::path KeepRecording(const fs::path& dataDir, int level, const host::Replay& replay,
                       std::string& error) {
    const fs::path folder = dataDir / kRecordingsFolder;
    std::error_code ec;
    fs::create_directories(folder, ec);
    std::vector<std::pair<long, fs::path>> kept;
    long newest = 0;
    for (auto it = fs::directory_iterator(folder, ec); !ec && it != fs::directory_iterator();
         it.increment(ec)) {
        int l = 0;
        long n = 0;
        if (!ParseKeptName(it->path().filename().string(), l, n) || l != level) continue;
        kept.emplace_back(n, it->path());
        // Counting on from the highest number, not from how many there are, avoids reusing a name:
        // with 4, 5 and 6 kept the next is 7, not 4.
        newest = std::max(newest, n);
    }
    char name[64];
    std::snprintf(name, sizeof name, "level-%03d-%ld.replay", level, newest + 1);
    const fs::path file = folder / name;
    // Written before the old ones are removed, so a failed write costs none of them.
    if (!WriteRecording(file, replay, error)) return {};
    // Pairs sort by number first, so 10 follows 9, which sorting by file name would reverse.
    std::sort(kept.begin(), kept.end());
    // `kept` was listed before the new file existed, hence the + 1: with 4, 5 and 6 kept, 3 + 1 -
    // 3 = 1, and 4 goes. Zero or less removes nothing.
    const int excess = static_cast<int>(kept.size()) + 1 - kRecordingsKeptPerLevel;
    for (int i = 0; i < excess; ++i)
        fs::remove(kept[static_cast<std::size_t>(i)].second, ec);
    return file;
}

}  // namespace app
