#pragma once

#include "host/clock.hpp"
#include "profile/ordered_map.hpp"

#include <cstdint>
#include <string>
#include <string_view>

namespace Zarvo {

/// The player's persistent state, held whole in memory and written whole by
/// UserProfileUtils. Item ids must contain neither ';' nor ':' (the stored text separates
/// entries and fields with them). Nothing is ever removed from either map; a count that
/// drops to 0 stays an entry.
class UserProfile {
  public:
    /// Moment of the last write, UTC.
    host::DateTime lastSave = host::DateTime::MinValue();
    /// Player name; only stored and read.
    std::string name;
    /// Highest level number the player may play; levels 1 to `current_level` are open.
    std::int32_t current_level = 1;
    /// Moment at which the next life is added (a local reading once the life timer set it).
    host::DateTime next_life_time = host::DateTime::MinValue();
    /// Moment from which the next free spin is available (a wall-clock reading, no zone).
    host::DateTime daily_raward = host::DateTime::MinValue();
    /// Count of each item, by item id, in insertion order.
    OrderedMap<std::string, std::int32_t> inventory;
    /// Best score, by level number, in insertion order.
    OrderedMap<std::int32_t, std::int32_t> score;
    /// External account identifier; only stored and read.
    std::string facebookID;

    /// The count stored for `id`, or 0 when it has no entry. Never creates an entry.
    std::int32_t Get(std::string_view id) const;
    /// Creates the entry for `id` when missing, then stores `value` unchanged (no bounds).
    void Set(std::string_view id, std::int32_t value);
    /// Set(id, Get(id) + delta), the sum held to the 32-bit range.
    void Add(std::string_view id, std::int32_t delta);

    /// The best score of `level_number`, or 0 when there is none.
    std::int32_t GetScore(std::int32_t level_number) const;
    /// Stores the greater of the stored score (0 when missing) and `value`: a score is never
    /// lowered, and a negative first value stores 0.
    void SetScore(std::int32_t level_number, std::int32_t value);

    /// True when `current_level` is below 2 and no inventory count is 1 or more.
    bool IsEmpty() const;

    /// One line for diagnostics: name, account, level, number of scores, last save (date and
    /// time), next life and daily reward (dates).
    std::string ToString() const;

    friend bool operator==(const UserProfile& a, const UserProfile& b);
};

}  // namespace Zarvo
