#pragma once

#include "board/content_fault.hpp"
#include "board/level_file.hpp"
#include "grid/level_profile.hpp"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace host {
class Resources;
class Scene;
}  // namespace host

namespace Zarvo {

/// The board's content: the designer tables and the level files, read at start-up.
class BoardContent {
  public:
    static constexpr std::string_view kLevelsFolder = "levels";

    struct LevelEntry {
        /// Content path ("levels/004.json").
        std::string file;
        /// Empty when the file could not be read.
        std::optional<LevelProfile> profile;
        /// The file had faults.
        bool faulty = false;
    };

    /// Every levels/*.json in file-name order, the first being level 1, each read against
    /// `catalogue`. A file name must begin with its level number ("004.json" is level 4):
    /// a number used twice, a name without one, or one that does not match the file's
    /// place in the list is a fault.
    static std::vector<LevelEntry> ReadLevels(const host::Resources& resources,
                                              const LevelCatalogue& catalogue,
                                              std::vector<ContentFault>& faults);

    /// Reads chips.json and blocks.json into SessionAssistant::main, project_parameters.json
    /// into ProjectParameters::main (each when it exists), then registers every level as a
    /// Level object in `scene` in file-name order. A level with faults registers nothing but
    /// keeps its number. Returns every fault found; the caller decides whether to go on.
    static std::vector<ContentFault> Load(const host::Resources& resources, host::Scene& scene);
};

}  // namespace Zarvo
