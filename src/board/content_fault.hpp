#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace host {
class Resources;
}

namespace Zarvo {

/// One fault found in a content file.
struct ContentFault {
    /// Content path of the file ("levels/004.json").
    std::string file;
    /// 1-based line the fault is on; 0 when it concerns the file as a whole.
    int line = 0;
    std::string message;

    /// "file:line: message" ("file: message" for line 0).
    std::string ToString() const;
};

/// The text of the content file at `path`; nullopt with a fault saying why (missing,
/// unreadable, too large) when it cannot be had. Every reader of content files goes through
/// here, so the game and check-content refuse the same files with the same words.
std::optional<std::string> ReadContentFile(const host::Resources& content, std::string_view path,
                                           std::vector<ContentFault>& faults);

/// Writes every fault to the host log as an error.
void LogFaults(const std::vector<ContentFault>& faults);

}  // namespace Zarvo
