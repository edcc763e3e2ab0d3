/*
 * Writes log lines to a size-limited file and shifts full files to numbered names. The constructor
 * rotates a file that is already full and then opens the path; Attach subscribes Write to the host
 * log until the destructor unsubscribes it. Write keeps its own count of the size and calls
 * Rotate, then Open, when the next line would not fit. If the file cannot be opened the stream
 * stays closed and later lines are dropped.
 */
#include "host/log_file.hpp"

#include <chrono>
#include <ctime>
#include <string>
#include <system_error>

namespace host {

namespace {

std::string Stamp() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return text;
}

const char* LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
        case LogLevel::Info:
            break;
    }
    return "info";
}

std::filesystem::path Numbered(const std::filesystem::path& path, int n) {
    return std::filesystem::path(path.string() + "." + std::to_string(n));
}

}  // namespace

FileLog::FileLog(std::filesystem::path path, std::uintmax_t maxBytes, int keep)
    : path_(std::move(path)),
      maxBytes_(maxBytes < 1024 ? 1024 : maxBytes),
      keep_(keep < 0 ? 0 : keep) {
    std::error_code ec;
    const std::uintmax_t existing = std::filesystem::file_size(path_, ec);
    if (!ec && existing >= maxBytes_) Rotate();
    Open();
}

FileLog::~FileLog() {
    if (listener_) Log::RemoveListener(listener_);
}

void FileLog::Attach() {
    if (listener_) return;
    listener_ = Log::AddListener(
        [this](LogLevel level, std::string_view message) { Write(level, message); }, true);
}

void FileLog::Open() {
    // Appending continues a file left by an earlier run, so size_ has to start from its present
    // length.
    out_.open(path_, std::ios::app | std::ios::binary);
    std::error_code ec;
    size_ = out_.is_open() ? std::filesystem::file_size(path_, ec) : 0;
    if (ec) size_ = 0;
    if (!out_.is_open())
        Log::Warning("log file " + path_.string() +
                     " cannot be written; the log goes to the terminal only");
}

void FileLog::Rotate() {
    if (out_.is_open()) out_.close();
    std::error_code ec;
    if (keep_ == 0) {
        std::filesystem::remove(path_, ec);
        return;
    }
    std::filesystem::remove(Numbered(path_, keep_), ec);
    // Highest number first, so that no rename lands on a file still to be moved: with keep_ 3,
    // ".3" is removed above, ".2" becomes ".3" and ".1" becomes ".2".
    for (int n = keep_ - 1; n >= 1; --n)
        std::filesystem::rename(Numbered(path_, n), Numbered(path_, n + 1), ec);
    std::filesystem::rename(path_, Numbered(path_, 1), ec);
}

void FileLog::Write(LogLevel level, std::string_view message) {
    std::lock_guard lock(mutex_);
    if (!out_.is_open()) return;
    std::string line = Stamp() + " " + LevelName(level) + ": ";
    // One message, one line: a line break inside would read as a message of its own.
    for (char c : message)
        line += c == '\n' ? ' ' : c;
    line += '\n';
    // At a limit of 1024, 1000 bytes plus a 30-byte line rotates. An empty file takes the line
    // whatever its length, since rotating would gain no room.
    if (size_ > 0 && size_ + line.size() > maxBytes_) {
        Rotate();
        Open();
        if (!out_.is_open()) return;
    }
    out_ << line;
    out_.flush();
    size_ += line.size();
}

}  // namespace host
