#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace Zarvo {

/// How many of each booster one play spent, for the play summary and the level report.
class BoosterStats {
  public:
    static void Used(std::string_view item);
    static std::int32_t UsedCount(std::string_view item);
    static void Reset();
    /// {"bombs": 1, "spoon": 1}: the boosters spent, by item id.
    static std::string ToJson();

  private:
    static inline std::map<std::string, std::int32_t, std::less<>> used_;
};

/// Spends one `item` of the player's inventory, never below zero, counts it and refreshes the
/// counters. False when the player had none (nothing is counted then); without a profile
/// (plays without saves) the booster is free and counted.
bool SpendBooster(std::string_view item);

}  // namespace Zarvo
