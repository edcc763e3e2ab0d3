#pragma once

#include "board/content_fault.hpp"
#include "grid/level_profile.hpp"
#include "session/session_assistant.hpp"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Zarvo {

/// What a level may name: the chip and blocker catalogues, and (optionally) a way to tell
/// whether the content pool has a template, so a blocker that could not be built is caught.
struct LevelCatalogue {
    std::vector<SessionAssistant::ChipInfo> chipInfos;
    std::vector<SessionAssistant::BlockInfo> blockInfos;
    std::function<bool(std::string_view)> hasTemplate;
};

/// What `match3 check-content` finds in a level beyond what the game needs to build it:
/// mistakes that would otherwise only show in play (a teleport loop, a board that can never
/// hold a move, a sugar drop nothing collects), and warnings for what is allowed but unusual.
struct LevelReview {
    std::vector<ContentFault> faults;
    std::vector<ContentFault> warnings;
};

/// One level file (content/levels/NNN.json; the format is described in
/// content/levels/README.md): the board as text rows, top row first, one character per
/// cell, plus a legend of custom characters, per-cell overrides, gravity rows and walls.
/// Cells are listed in reading order: top row first, left to right.
class LevelFile {
  public:
    /// Reads `text` (the file `file`). Every fault is appended to `faults` with its line.
    /// The profile comes back whenever the file is JSON with a usable board, faults or not;
    /// the caller decides whether to use it. With `review`, the level is also looked at as a
    /// designer's checker would, its findings added there rather than to `faults`.
    static std::optional<LevelProfile> Parse(std::string_view text, const std::string& file,
                                             const LevelCatalogue& catalogue,
                                             std::vector<ContentFault>& faults,
                                             LevelReview* review = nullptr);
};

}  // namespace Zarvo
