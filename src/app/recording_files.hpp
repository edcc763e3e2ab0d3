#pragma once

#include "host/replay.hpp"

#include <filesystem>
#include <optional>
#include <string>

namespace app {

/// A folder of its own under the system's temporary folder, removed with everything in it
/// when this goes: where a recording's saves live while it plays, so a played-back game never
/// writes the player's.
class ScratchFolder {
  public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

/// Copies the data folder's files that a game starts from (the saves, the sandbox store's
/// journal) into `record`, as they stand.
void TakeDownFiles(const std::filesystem::path& dataDir, host::Replay& record);

/// Writes `replay`'s files into a fresh `scratch` folder; leaves `scratch` empty when it has
/// none. False, with `error`, when it names a file a game never starts from or cannot write.
bool PrepareRecordedFiles(const host::Replay& replay, std::optional<ScratchFolder>& scratch,
                          std::string& error);

/// Reads and checks the recording in `file`: the form (host::Replay::Parse) and that it was
/// made on the content in `content` (ContentVersion). Faults read "FILE:LINE: what".
std::optional<host::Replay> ReadRecording(const std::filesystem::path& file,
                                          const std::filesystem::path& content, std::string& error);

/// Writes `replay` to `file` whole (a temporary file renamed over it). False, with `error`
/// naming the file, when it could not.
bool WriteRecording(const std::filesystem::path& file, const host::Replay& replay,
                    std::string& error);

/// Folder, in the data folder, of the window's recordings.
inline constexpr const char* kRecordingsFolder = "replays";
/// Recordings kept per level: the newest ones.
inline constexpr int kRecordingsKeptPerLevel = 3;

/// Writes the recording of a game of `level` into the data folder's recordings as the next
/// of that level, and removes the level's older ones past the newest kRecordingsKeptPerLevel.
/// Returns the file written; empty, with `error`, when it could not.
std::filesystem::path KeepRecording(const std::filesystem::path& dataDir, int level,
                                    const host::Replay& replay, std::string& error);

}  // namespace app
