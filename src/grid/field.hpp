#pragma once

#include "grid/int2.hpp"
#include "grid/level_profile.hpp"
#include "grid/slot_settings.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace Zarvo {

/// The working description of the board being built from a profile: its cells by coordinate
/// (first record per coordinate wins, authored order kept), its walls, and the colours of
/// this play. Building one draws from the scene's random source.
class Field {
  public:
    /// Number of chip colours the permutation covers (the chip colour table).
    static constexpr std::int32_t kColorTableSize = 6;

    /// Copies the profile's size, cells and walls, then assigns every open cell a colour that
    /// differs from its already coloured orthogonal neighbours and draws the colour
    /// permutation of this play (see colorMask).
    explicit Field(const LevelProfile& profile);

    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t colorCount = 0;
    /// The cells in insertion order; positions are unique. After construction every
    /// `color_id` is a real colour id (0-based, permuted), negative values kept as authored.
    std::vector<SlotSettings> slots;
    std::vector<Utils::int2> wall_horizontal;
    std::vector<Utils::int2> wall_vertical;
    /// Logical colour i is shown as real colour colorMask[i] for this whole play. A cyclic
    /// permutation: no colour keeps its own index. The board builder hands it to the session.
    std::array<std::int32_t, kColorTableSize> colorMask{};

    /// The settings of that cell, or nullptr when it is not part of the board.
    SlotSettings* GetSlot(Utils::int2 pos);
    const SlotSettings* GetSlot(Utils::int2 pos) const;
    SlotSettings* GetSlot(std::int32_t x, std::int32_t y) { return GetSlot(Utils::int2(x, y)); }
    const SlotSettings* GetSlot(std::int32_t x, std::int32_t y) const {
        return GetSlot(Utils::int2(x, y));
    }

    /// A 1-based colour for `coord` that none of its coloured straight neighbours has, chosen
    /// uniformly; when every colour is taken, a draw from 0..colorCount-1 (0 and 1 then both
    /// mean the first colour).
    std::int32_t NewRandomChip(Utils::int2 coord) const;

  private:
    void FirstChipGeneration();

    std::unordered_map<Utils::int2, std::size_t> index_;
};

}  // namespace Zarvo
