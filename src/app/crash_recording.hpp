#pragma once

#include <filesystem>
#include <functional>
#include <string>

namespace app {

/// While one lives, a crash of the process (a bad memory access, an abort, a bad instruction
/// or division) first writes `text()` to `file` and says where on standard error, then ends
/// the process as the crash would have: a game that crashes leaves the recording that
/// reproduces it. Best effort: a crash inside the memory allocator may keep the text from
/// being made, and a handler that hangs is cut off after a few seconds. One at a time.
class CrashRecording {
  public:
    CrashRecording(std::filesystem::path file, std::function<std::string()> text);
    ~CrashRecording();
    CrashRecording(const CrashRecording&) = delete;
    CrashRecording& operator=(const CrashRecording&) = delete;

    /// Called by the signal handler.
    void Write(int signal) const;

  private:
    std::string file_;
    std::function<std::string()> text_;
};

}  // namespace app
