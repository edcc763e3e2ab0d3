#pragma once

#include "host/log.hpp"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string_view>

namespace host {

/// The log kept in a file a player can attach to a bug report: one line per message with
/// the local date and time and its level, flushed at once so a crash loses nothing said
/// before it. When the file would grow past `maxBytes` it becomes `NAME.1` (the older
/// `NAME.1` becoming `NAME.2`, and so on up to `keep` old files) and a new one starts, so
/// the log never takes more than (keep + 1) x maxBytes of the player's disk.
class FileLog {
  public:
    static constexpr std::uintmax_t kDefaultMaxBytes = 256 * 1024;
    static constexpr int kDefaultKeep = 2;

    explicit FileLog(std::filesystem::path path, std::uintmax_t maxBytes = kDefaultMaxBytes,
                     int keep = kDefaultKeep);
    ~FileLog();
    FileLog(const FileLog&) = delete;
    FileLog& operator=(const FileLog&) = delete;

    /// Listens to the host log until destroyed.
    void Attach();

    void Write(LogLevel level, std::string_view message);

    /// The file could be opened; when not, lines are dropped (the log must never stop the
    /// game) and the reason was said once on the host log.
    bool open() const { return out_.is_open(); }
    const std::filesystem::path& path() const { return path_; }

  private:
    void Rotate();
    void Open();

    std::filesystem::path path_;
    std::uintmax_t maxBytes_;
    int keep_;
    std::ofstream out_;
    std::uintmax_t size_ = 0;
    int listener_ = 0;
    std::mutex mutex_;
};

}  // namespace host
