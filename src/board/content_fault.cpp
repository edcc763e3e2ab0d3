#include "board/content_fault.hpp"

#include "host/log.hpp"

namespace Zarvo {

std::string ContentFault::ToString() const {
    if (line <= 0) return file + ": " + message;
    return file + ":" + std::to_string(line) + ": " + message;
}

void LogFaults(const std::vector<ContentFault>& faults) {
    for (const ContentFault& f : faults)
        host::Log::Error(f.ToString());
}

}  // namespace Zarvo
