#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace host {

enum class LogLevel { Info, Warning, Error };

/// Where log lines go. The default sink writes to standard error.
class LogSink {
  public:
    virtual ~LogSink() = default;
    virtual void Write(LogLevel level, std::string_view message) = 0;
};

/// The host log: one process-wide sink, replaced by tests to read what was said, and any
/// number of listeners that hear every line as well (the log file, the debug panel). Lines
/// may come from any thread.
class Log {
  public:
    using Listener = std::function<void(LogLevel level, std::string_view message)>;

    static void Info(std::string_view message) { Write(LogLevel::Info, message); }
    static void Warning(std::string_view message) { Write(LogLevel::Warning, message); }
    static void Error(std::string_view message) { Write(LogLevel::Error, message); }
    static void Write(LogLevel level, std::string_view message);

    /// Installs `sink` (nullptr restores standard error) and returns the previous one.
    static LogSink* SetSink(LogSink* sink);

    /// Adds a listener; the id removes it again. A listener that is not `anyThread` hears
    /// only on the thread that added it: lines said on other threads wait until that thread
    /// calls DeliverQueued (or says a line itself). A line a listener says while hearing one
    /// goes to the sink only.
    static int AddListener(Listener listener, bool anyThread = false);
    static void RemoveListener(int id);
    /// Hands the calling thread's listeners the lines other threads said meanwhile.
    static void DeliverQueued();
};

/// Keeps every line in memory, for tests.
class MemoryLog : public LogSink {
  public:
    struct Entry {
        LogLevel level;
        std::string message;
    };

    void Write(LogLevel level, std::string_view message) override;
    bool Contains(std::string_view fragment) const;

    std::vector<Entry> entries;
};

/// Installs a MemoryLog for the lifetime of the object and restores the previous sink.
class ScopedMemoryLog : public MemoryLog {
  public:
    ScopedMemoryLog() : previous_(Log::SetSink(this)) {}
    ~ScopedMemoryLog() override { Log::SetSink(previous_); }
    ScopedMemoryLog(const ScopedMemoryLog&) = delete;
    ScopedMemoryLog& operator=(const ScopedMemoryLog&) = delete;

  private:
    LogSink* previous_;
};

}  // namespace host
