#pragma once

#include <string>
#include <vector>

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

/// Writes every fault to the host log as an error.
void LogFaults(const std::vector<ContentFault>& faults);

}  // namespace Zarvo
