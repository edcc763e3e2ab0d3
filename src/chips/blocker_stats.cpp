#include "chips/blocker_stats.hpp"

#include "board/slot.hpp"
#include "session/session_assistant.hpp"

#include <nlohmann/json.hpp>

namespace Zarvo {

std::map<std::string, BlockerStats::Count, std::less<>> BlockerStats::counts_;
host::Weak<host::Node> BlockerStats::board_;

void BlockerStats::Sync() {
    // A new folder is a new board. A folder that is merely gone keeps the last board's
    // counts for the report.
    host::Node* now = Slot::folder.get();
    if (now && now != board_.get()) {
        counts_.clear();
        board_ = now;
    }
}

bool BlockerStats::Placed(std::string_view kind) {
    Sync();
    const SessionAssistant* session = SessionAssistant::main;
    if (session && session->isPlaying) return false;
    auto it = counts_.try_emplace(std::string(kind)).first;
    it->second.start += 1;
    return true;
}

void BlockerStats::Cleared(std::string_view kind) {
    Sync();
    counts_.try_emplace(std::string(kind)).first->second.cleared += 1;
}

std::map<std::string, BlockerStats::Count, std::less<>> BlockerStats::Counts() {
    Sync();
    return counts_;
}

std::string BlockerStats::ToJson() {
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    for (const auto& [kind, count] : Counts())
        out[kind] = {{"start", count.start}, {"cleared", count.cleared}};
    // The summary line is read by people too: spaces as in the rest of the line.
    std::string text = out.dump();
    std::string spaced;
    bool quoted = false;
    bool escaped = false;
    for (char c : text) {
        spaced += c;
        if (quoted && escaped) {
            escaped = false;
            continue;
        }
        if (quoted && c == '\\') escaped = true;
        if (c == '"') quoted = !quoted;
        if (!quoted && (c == ':' || c == ',')) spaced += ' ';
    }
    return spaced;
}

void BlockerStats::Reset() {
    counts_.clear();
    board_ = nullptr;
}

}  // namespace Zarvo
