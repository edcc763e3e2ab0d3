#include "host/log.hpp"

#include <cstdio>

namespace host {

namespace {

class StderrLog : public LogSink {
  public:
    void Write(LogLevel level, std::string_view message) override {
        const char* tag = level == LogLevel::Error     ? "error: "
                          : level == LogLevel::Warning ? "warning: "
                                                       : "";
        std::fprintf(stderr, "%s%.*s\n", tag, static_cast<int>(message.size()), message.data());
    }
};

StderrLog gStderr;
LogSink* gSink = &gStderr;

}  // namespace

void Log::Write(LogLevel level, std::string_view message) {
    gSink->Write(level, message);
}

LogSink* Log::SetSink(LogSink* sink) {
    LogSink* previous = gSink;
    gSink = sink ? sink : &gStderr;
    return previous;
}

void MemoryLog::Write(LogLevel level, std::string_view message) {
    entries.push_back({level, std::string(message)});
}

bool MemoryLog::Contains(std::string_view fragment) const {
    for (const Entry& e : entries) {
        if (e.message.find(fragment) != std::string::npos) return true;
    }
    return false;
}

}  // namespace host
