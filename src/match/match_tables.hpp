#pragma once

#include "board/content_fault.hpp"
#include "session/session_assistant.hpp"

#include <string>
#include <string_view>
#include <vector>

namespace host {
class Resources;
}

namespace Zarvo {

/// The match engine's designer tables, each a JSON file of the content folder:
///
///     combinations.json  {"combinations": [{"priority": 0, "chip": "Ladybird",
///                                           "square": true}, ...]}
///     mixes.json         {"mixes": [{"pair": ["CrossBomb", "SimpleBomb"],
///                                    "function": "CrossSimpleMix"}, ...]}
///
/// Rows may carry a "note" for the designer. A row marked "pending": true names a power-up
/// kind whose chip catalogue entry has not been written yet: until it is, the row is kept but
/// creates or mixes nothing, instead of being a fault. Every fault names its file and line;
/// a row with a fault is left out.
class MatchTables {
  public:
    static constexpr std::string_view kCombinationsPath = "combinations.json";
    static constexpr std::string_view kMixesPath = "mixes.json";

    /// The rows, sorted by ascending priority as the session uses them. A chip kind not in
    /// `chipInfos` is a fault unless the row is pending.
    static std::vector<SessionAssistant::Combinations> ParseCombinations(
        std::string_view text, const std::string& file,
        const std::vector<SessionAssistant::ChipInfo>& chipInfos,
        std::vector<ContentFault>& faults);
    /// The rows in file order (the first row for a pair wins). The function must be one of
    /// the combination operations and `pair[0]` a kind that can own it.
    static std::vector<SessionAssistant::Mix> ParseMixes(
        std::string_view text, const std::string& file,
        const std::vector<SessionAssistant::ChipInfo>& chipInfos,
        std::vector<ContentFault>& faults);

    /// Reads both files into `session` (against its chip catalogue, so load that first). A
    /// missing file is a fault and leaves its table empty. Returns every fault.
    static std::vector<ContentFault> Load(const host::Resources& resources,
                                          SessionAssistant& session);
};

}  // namespace Zarvo
