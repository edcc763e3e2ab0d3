#pragma once

#include "grid/int2.hpp"
#include "grid/side.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Zarvo {

/// The authored description of one board cell.
struct SlotSettings {
    Utils::int2 position{};
    /// Direction in which chips in this cell fall.
    Utils::Side gravity = Utils::Side::Bottom;
    /// The cell produces new chips.
    bool generator = false;
    /// Receiving cell of a teleport on this cell; int2::Null for none.
    Utils::int2 teleport = Utils::int2::Null;
    /// Chip kind placed at the start (a name of the session's chip catalogue); "" for none.
    std::string chip;
    /// 0: the game chooses the colour; v in 1..colorCount: logical colour v - 1. Once a Field
    /// has been built from the profile, the real colour id (0-based).
    std::int32_t color_id = 0;
    /// 0: no jelly, 1: single layer, 2 or more: double jelly.
    std::int32_t jelly_level = 0;
    /// Jam kind put on the cell on jam levels; "" for none.
    std::string jam;
    /// Content name of a blocker template placed on the cell; "" for none.
    std::string block_type;
    /// Strength given to that blocker.
    std::int32_t block_level = 0;
    /// Free markers; "SugarDrop" marks an exit for sugar drops.
    std::vector<std::string> tags;

    SlotSettings() = default;
    SlotSettings(std::int32_t _x, std::int32_t _y) : position(_x, _y) {}
    explicit SlotSettings(Utils::int2 _position) : position(_position) {}

    /// A field-by-field copy.
    SlotSettings GetClone() const { return *this; }

    bool HasTag(std::string_view tag) const;
};

/// "Top", "BottomLeft", "Null"...: the enumerator's own name; "Null" for values outside 1..8.
std::string_view SideName(Utils::Side side);
/// The side named exactly like its enumerator ("Left"); nullopt for any other text.
std::optional<Utils::Side> ParseSide(std::string_view name);

}  // namespace Zarvo
