#pragma once

#include "host/clock.hpp"
#include "host/key_value_store.hpp"
#include "profile/user_profile.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Zarvo {

/// Writes the profile to the key-value store and builds one back from it. The keys and their
/// text formats are what profiles of earlier builds were saved with; keep them readable.
class UserProfileUtils {
  public:
    static constexpr std::string_view kName = "Profile_name";
    static constexpr std::string_view kCurrentLevel = "Profile_current_level";
    static constexpr std::string_view kLastSave = "Profile_last_save";
    static constexpr std::string_view kNextLifeTime = "Profile_next_life_time";
    static constexpr std::string_view kDailyRaward = "Profile_daily_raward";
    static constexpr std::string_view kFacebookID = "Profile_facebookID";
    static constexpr std::string_view kInventory = "Profile_inventory";
    static constexpr std::string_view kScore = "Profile_score";

    /// Hour of the first daily reward of a fresh profile when the project sets none.
    static constexpr int kDefaultDailyRewardHour = 10;

    /// Sets `profile.lastSave` to the clock's UTC now, writes all eight keys and commits the
    /// store. Inventory ids holding ';' or ':' would corrupt the stored text: they are left
    /// out of it and logged as errors. Returns what Commit returned.
    static bool WriteProfileOnDevice(UserProfile& profile, host::KeyValueStore& store,
                                     const host::Clock& clock);

    /// A new profile built from the store; changes nothing in the store. Missing keys read as
    /// the construction defaults, except a missing daily reward, which reads as 1971-01-01 at
    /// `dailyreward_hour`:00 (unspecified kind) so a fresh install may spin at once. Text
    /// that does not follow the stored formats is skipped entry by entry, with one warning
    /// per key naming the key and the fault.
    static UserProfile ReadProfileFromDevice(const host::KeyValueStore& store,
                                             const host::Clock& clock,
                                             int dailyreward_hour = kDefaultDailyRewardHour);

    /// The 64-bit date encoding: bits 0-61 the ticks, bit 62 set for UTC, bit 63 for local.
    /// A local value stores its UTC equivalent (2^62 added when that falls before year 1).
    static std::int64_t EncodeDate(host::DateTime value, const host::Clock& clock);
    /// Reverses EncodeDate; a local value is turned into the local reading of the zone the
    /// clock is in now. nullopt when the ticks lie outside the calendar.
    static std::optional<host::DateTime> DecodeDate(std::int64_t data, const host::Clock& clock);

    /// The "id:count;id:count" text of an inventory, read as the stored key is: fields after
    /// the second are ignored, a repeated id keeps its first place and its last count, and
    /// unreadable entries are skipped with one warning naming `source`.
    static OrderedMap<std::string, std::int32_t> ParseInventory(std::string_view text,
                                                                std::string_view source);

    /// "id:count" entries joined by ';' in insertion order ("" for an empty map).
    static std::string FormatInventory(const UserProfile& profile);
    static std::string FormatScore(const UserProfile& profile);
};

/// Reads a decimal integer the way the stored profile text is written: optional white space
/// around it and an optional leading sign. nullopt for anything else, or a value outside T.
template <class T>
std::optional<T> ParseProfileInteger(std::string_view text);

extern template std::optional<std::int32_t> ParseProfileInteger(std::string_view);
extern template std::optional<std::int64_t> ParseProfileInteger(std::string_view);

}  // namespace Zarvo
