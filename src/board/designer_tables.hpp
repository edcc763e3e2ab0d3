#pragma once

#include "board/content_fault.hpp"
#include "session/session_assistant.hpp"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Zarvo {

class ProjectParameters;

/// The designer tables the board reads, each a JSON file of the content folder:
///
///     chips.json               {"chipInfos": [{"name": "SimpleChip", "contentName": "SimpleChip",
///                                              "color": true, "shirtName": "Chip"}, ...]}
///     blocks.json              {"blockInfos": [{"name": "Block", "contentName": "Block",
///                                               "levelCount": 3, "chip": false}, ...]}
///     project_parameters.json  {"chip_acceleration": 20, "slot_offset": 0.7, ...}
///
/// Every reader appends its faults with their lines; an entry with a fault is left out and
/// a tuning value with a fault keeps its current value.
class DesignerTables {
  public:
    static constexpr std::string_view kChipsPath = "chips.json";
    static constexpr std::string_view kBlocksPath = "blocks.json";
    static constexpr std::string_view kParametersPath = "project_parameters.json";

    /// With `hasTemplate`, an entry whose template (one per colour for coloured kinds) is not
    /// in the content pool is a fault too.
    static std::vector<SessionAssistant::ChipInfo> ParseChipInfos(
        std::string_view text, const std::string& file, std::vector<ContentFault>& faults,
        const std::function<bool(std::string_view)>& hasTemplate = {});
    static std::vector<SessionAssistant::BlockInfo> ParseBlockInfos(
        std::string_view text, const std::string& file, std::vector<ContentFault>& faults);
    /// Writes the values found into `into`.
    static void ParseProjectParameters(std::string_view text, const std::string& file,
                                       ProjectParameters& into, std::vector<ContentFault>& faults);
};

}  // namespace Zarvo
