#pragma once

#include "grid/int2.hpp"
#include "grid/slot_settings.hpp"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace Zarvo {

/// The goal of a level. The values are stored in level data.
enum class FieldTarget : std::int32_t {
    None = 0,       ///< no goal besides the score
    Jelly = 1,      ///< clear all jelly
    Block = 2,      ///< destroy all blocks
    Color = 3,      ///< collect chips of given colours
    SugarDrop = 4,  ///< bring sugar drops to the exit cells
    Jam = 5,        ///< spread jam over the board
};

/// What runs out in a level.
enum class Limitation : std::int32_t {
    Moves = 0,
    Time = 1,
};

/// The enumerator's own name ("SugarDrop"); "" for a value that has none.
std::string_view FieldTargetName(FieldTarget target);
std::optional<FieldTarget> ParseFieldTarget(std::string_view name);
std::string_view LimitationName(Limitation limitation);
std::optional<Limitation> ParseLimitation(std::string_view name);

/// One level as authored: board size, colours, goal, limit, star scores and its cells.
/// A plain value; copies are independent.
class LevelProfile {
  public:
    /// The level being played. Set by Level::LoadLevel; lives for the whole run.
    static std::shared_ptr<LevelProfile> main;

    /// Largest allowed width and height of a board.
    static constexpr std::int32_t maxSize = 12;

    /// Identifier of the record; a clone carries -1.
    std::int32_t levelID = 0;
    /// Level number, set when the level is registered.
    std::int32_t level = 0;
    std::int32_t width = 9;
    std::int32_t height = 9;
    /// Chip colours in play, at most 6.
    std::int32_t colorCount = 6;
    /// Kept with the level; no game rule reads it.
    std::int32_t targetColorCount = 30;
    /// Sugar drops to bring down on a SugarDrop level.
    std::int32_t targetSugarDropsCount = 0;
    /// Score for one star, and the least score that wins.
    std::int32_t firstStarScore = 100;
    std::int32_t secondStarScore = 200;
    std::int32_t thirdStarScore = 300;
    /// Chance (0..1) that a generator makes a stone instead of a simple chip.
    float stonePortion = 0.0f;
    FieldTarget target = FieldTarget::None;
    Limitation limitation = Limitation::Moves;
    /// Moves, or seconds, available.
    std::int32_t limit = 30;
    /// Kept with the level; no game rule reads it.
    float ai_difficult = 0.7f;
    /// Colour target: chips to collect per logical colour 0..5.
    std::array<std::int32_t, 6> countOfEachTargetCount{};
    /// The cells, in authored order.
    std::vector<SlotSettings> slots;
    /// A vertical wall on the left edge of each listed cell.
    std::vector<Utils::int2> wall_vertical;
    /// A horizontal wall on the bottom edge of each listed cell.
    std::vector<Utils::int2> wall_horizontal;

    /// Index 0..5; anything else throws std::out_of_range.
    void SetTargetCount(std::int32_t index, std::int32_t count);
    std::int32_t GetTargetCount(std::int32_t index) const;

    /// A copy whose levelID is -1.
    LevelProfile GetClone() const;
};

}  // namespace Zarvo
