#include "board/content_fault.hpp"

#include "host/log.hpp"
#include "host/resources.hpp"

namespace Zarvo {

std::string ContentFault::ToString() const {
    if (line <= 0) return file + ": " + message;
    return file + ":" + std::to_string(line) + ": " + message;
}

std::optional<std::string> ReadContentFile(const host::Resources& content, std::string_view path,
                                           std::vector<ContentFault>& faults) {
    std::optional<std::string> text = content.LoadText(path);
    if (!text) {
        // An empty refusal is replaced by a general text, so the fault always carries a message.
        const std::string why = content.Refusal(path);
        faults.push_back(
            {std::string(path), 0, why.empty() ? "the file is missing or unreadable" : why});
    }
    return text;
}

void LogFaults(const std::vector<ContentFault>& faults) {
    for (const ContentFault& f : faults)
        host::Log::Error(f.ToString());
}

}  // namespace Zarvo
