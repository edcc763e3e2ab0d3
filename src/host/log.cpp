/*
 * Hands each log line to one sink and then to the registered listeners, all under one process-wide
 * lock. Write gives the line to the sink first, drains what was queued for the calling thread, and
 * then either calls a listener or queues the line for the thread that owns it. DeliverQueued
 * empties those queues on the owning thread. A per-thread flag keeps a line said inside a listener
 * from reaching the listeners again.
 */
#include "host/log.hpp"

#include <cstdio>
#include <map>
#include <mutex>
#include <thread>
#include <utility>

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

struct ListenerEntry {
    Log::Listener listener;
    bool anyThread;
    std::thread::id owner;
    std::vector<std::pair<LogLevel, std::string>> queued;
};

StderrLog gStderr;
LogSink* gSink = &gStderr;
// Recursive because Write calls DeliverQueued while holding it, and a listener running under it
// may log or remove itself.
std::recursive_mutex gMutex;
std::map<int, ListenerEntry> gListeners;
int gLastId = 0;
thread_local bool tHearing = false;

// Calls `listener` unless the thread is already inside one (a listener that logs).
void Hear(const Log::Listener& listener, LogLevel level, std::string_view message) {
    if (tHearing) return;
    tHearing = true;
    listener(level, message);
    tHearing = false;
}

}  // namespace

void Log::Write(LogLevel level, std::string_view message) {
    std::lock_guard lock(gMutex);
    gSink->Write(level, message);
    if (tHearing || gListeners.empty()) return;
    const std::thread::id self = std::this_thread::get_id();
    // Lines queued earlier by other threads must reach this thread's listeners before the new one,
    // or they would be heard out of order.
    DeliverQueued();
    // A listener may add or remove listeners; work from the ids present now.
    std::vector<int> ids;
    for (const auto& [id, entry] : gListeners)
        ids.push_back(id);
    for (int id : ids) {
        auto it = gListeners.find(id);
        if (it == gListeners.end()) continue;
        if (it->second.anyThread || it->second.owner == self) {
            // A copy, since the listener may remove itself and so destroy the entry while it runs.
            const Listener listener = it->second.listener;
            Hear(listener, level, message);
        } else {
            it->second.queued.emplace_back(level, std::string(message));
        }
    }
}

LogSink* Log::SetSink(LogSink* sink) {
    std::lock_guard lock(gMutex);
    LogSink* previous = gSink;
    gSink = sink ? sink : &gStderr;
    return previous;
}

int Log::AddListener(Listener listener, bool anyThread) {
    std::lock_guard lock(gMutex);
    // Ids start at 1 and are not reused after a removal, which leaves 0 free to mean "no
    // listener".
    gListeners[++gLastId] = {std::move(listener), anyThread, std::this_thread::get_id(), {}};
    return gLastId;
}

void Log::RemoveListener(int id) {
    std::lock_guard lock(gMutex);
    gListeners.erase(id);
}

void Log::DeliverQueued() {
    std::lock_guard lock(gMutex);
    if (tHearing) return;
    const std::thread::id self = std::this_thread::get_id();
    std::vector<int> ids;
    for (const auto& [id, entry] : gListeners)
        ids.push_back(id);
    for (int id : ids) {
        auto it = gListeners.find(id);
        if (it == gListeners.end() || it->second.owner != self || it->second.queued.empty())
            continue;
        // Taken out of the entry first: if the listener removes itself on the first of three
        // lines, the loop still has the other two to deliver.
        auto lines = std::move(it->second.queued);
        it->second.queued.clear();
        const Listener listener = it->second.listener;
        for (const auto& [level, text] : lines)
            Hear(listener, level, text);
    }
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
