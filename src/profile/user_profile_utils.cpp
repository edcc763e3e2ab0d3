/*
 * Converts a whole UserProfile to and from separate keys in a key-value store. Writing stamps the
 * save time, encodes dates as decimal text and both maps as "id:count" lists, then commits once.
 * Reading takes the keys one by one, and a bad value costs only itself: it is logged, replaced by
 * a default or skipped, and raises one shared damaged flag. That flag is looked at after the last
 * key, when the store is asked to keep the old data aside.
 */
#include "profile/user_profile_utils.hpp"

#include "host/log.hpp"

#include <algorithm>
#include <charconv>
#include <functional>
#include <variant>
#include <vector>

namespace Zarvo {

using host::DateTime;
using host::DateTimeKind;

namespace {

// A stored date is one 64-bit number: the low 62 bits hold the ticks, bit 62 marks UTC and bit 63
// marks local time. Neither bit means no known zone. EncodeDate and DecodeDate must agree on this
// layout, or dates already saved change meaning.
constexpr std::uint64_t kUtcBit = std::uint64_t{1} << 62;
constexpr std::uint64_t kLocalBit = std::uint64_t{1} << 63;
constexpr std::uint64_t kTicksMask = kUtcBit - 1;
constexpr std::int64_t kTicksCeiling = std::int64_t{1} << 62;

bool IsWhite(char ch) {
    return ch == ' ' || (ch >= '\t' && ch <= '\r');
}

/// Stored text fit for a log line: control bytes masked, cut after `limit` bytes.
std::string Shown(std::string_view text, std::size_t limit = 40) {
    std::string out(text.substr(0, limit));
    for (char& ch : out) {
        if (static_cast<unsigned char>(ch) < 0x20) ch = '?';
    }
    if (text.size() > limit) out += "...";
    return out;
}

// Gives one part more than there are separators, so an empty text yields one empty part and "a:1;"
// yields "a:1" and "". The parts are views into `text`, which must outlive them.
std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    for (;;) {
        const std::size_t at = text.find(separator);
        parts.push_back(text.substr(0, at));
        if (at == std::string_view::npos) return parts;
        text.remove_prefix(at + 1);
    }
}

std::string KeyLabel(std::string_view key) {
    return "profile key '" + std::string(key) + "'";
}

/// Gathers what was wrong with one stored value and says it in one warning.
class KeyFaults {
  public:
    /// `whole` is the stored text, quoted in the warning so a skipped entry is not lost.
    KeyFaults(std::string_view source, std::string_view whole, bool* damaged = nullptr)
        : source_(source), whole_(whole), damaged_(damaged) {}
    // Only the first fault is kept in words; later ones are just counted, so a badly broken value
    // still makes a single warning.
    void Add(std::string what) {
        if (first_.empty()) first_ = std::move(what);
        ++count_;
    }
    // The report happens when the object goes out of scope, so `damaged` is set only then, and the
    // two viewed texts and the flag must still be alive. Three faults give the first one's text
    // followed by "(and 2 more faults)".
    ~KeyFaults() {
        if (count_ == 0) return;
        if (damaged_) *damaged_ = true;
        std::string message = std::string(source_) + ": " + first_;
        if (count_ > 1) {
            message += " (and " + std::to_string(count_ - 1) + " more " +
                       (count_ == 2 ? "fault" : "faults") + ")";
        }
        message += "; the stored text was '" + Shown(whole_, 4096) + "'";
        host::Log::Warning(message);
    }
    // A copy would report the same faults a second time from its own destructor.
    KeyFaults(const KeyFaults&) = delete;
    KeyFaults& operator=(const KeyFaults&) = delete;

  private:
    std::string_view source_;
    std::string_view whole_;
    bool* damaged_;
    std::string first_;
    int count_ = 0;
};

/// Splits "a:1;b:2" into pairs; calls `add` with each readable id text and count.
void ParseEntries(std::string_view source, std::string_view text,
                  const std::function<bool(std::string_view, std::int32_t)>& add,
                  bool* damaged = nullptr) {
    KeyFaults faults(source, text, damaged);
    for (std::string_view entry : Split(text, ';')) {
        // Only the first two fields are used, so "life:5:x" reads as life with count 5. Blanks
        // around the count are trimmed by the integer parser, but those around the id stay part of
        // it.
        const std::vector<std::string_view> fields = Split(entry, ':');
        if (fields.size() < 2) {
            faults.Add("entry '" + Shown(entry) + "' has no ':'; skipped");
            continue;
        }
        const std::optional<std::int32_t> count = ParseProfileInteger<std::int32_t>(fields[1]);
        if (!count) {
            faults.Add("entry '" + Shown(entry) + "': '" + Shown(fields[1]) +
                       "' is not a 32-bit integer; skipped");
            continue;
        }
        if (fields[0].empty()) {
            faults.Add("entry '" + Shown(entry) + "' has no id; skipped");
            continue;
        }
        if (*count < 0) {
            faults.Add("entry '" + Shown(entry) + "': a count cannot be negative; skipped");
            continue;
        }
        // The callback has the last word on the id, because only the caller knows whether it must
        // be a plain text or a level number.
        if (!add(fields[0], *count)) faults.Add("entry '" + Shown(entry) + "' is not readable");
    }
}

/// The text under `key`; "" with a warning and `damaged` set when the key holds a number.
std::string ReadText(const host::KeyValueStore& store, std::string_view key, bool& damaged) {
    const std::optional<host::KeyValue> value = store.Find(key);
    // A key that was never written is normal for a new player, so it gives an empty text without a
    // warning or the damaged flag.
    if (!value) return {};
    if (const auto* text = std::get_if<std::string>(&*value)) return *text;
    const std::string shown = std::holds_alternative<std::int32_t>(*value)
                                  ? std::to_string(std::get<std::int32_t>(*value))
                                  : std::to_string(std::get<float>(*value));
    host::Log::Warning(KeyLabel(key) + ": holds the number " + shown +
                       " where a text belongs; using the default");
    damaged = true;
    return {};
}

std::optional<DateTime> ReadDate(const host::KeyValueStore& store, std::string_view key,
                                 const host::Clock& clock, bool& damaged) {
    const std::string text = ReadText(store, key, damaged);
    if (text.empty()) return std::nullopt;
    // KeyFaults holds only views, so the label needs a named variable declared before it; locals
    // are destroyed in reverse order, and the label is still there for the warning.
    const std::string label = KeyLabel(key);
    KeyFaults faults(label, text, &damaged);
    const std::optional<std::int64_t> data = ParseProfileInteger<std::int64_t>(text);
    if (!data) {
        faults.Add("'" + Shown(text) + "' is not a 64-bit integer; using the default");
        return std::nullopt;
    }
    std::optional<DateTime> date = UserProfileUtils::DecodeDate(*data, clock);
    if (!date) faults.Add("'" + Shown(text) + "' is not a date; using the default");
    return date;
}

/// The level the player is on; 1 for a fresh profile, and with a warning for a value of the
/// wrong type or below 1.
std::int32_t ReadCurrentLevel(const host::KeyValueStore& store, bool& damaged) {
    const std::string_view key = UserProfileUtils::kCurrentLevel;
    const std::optional<host::KeyValue> value = store.Find(key);
    if (!value) return 1;
    const std::int32_t* level = std::get_if<std::int32_t>(&*value);
    // A stored 0 quietly becomes level 1, while -3 falls through to the warning and marks the
    // profile damaged.
    if (level && *level >= 0) return *level == 0 ? 1 : *level;
    const std::string what =
        level ? "is " + std::to_string(*level) + ", not a level"
              : "holds " +
                    (std::holds_alternative<std::string>(*value)
                         ? "the text '" + Shown(std::get<std::string>(*value)) + "'"
                         : "the fraction " + std::to_string(std::get<float>(*value))) +
                    " where a whole number belongs";
    host::Log::Warning(KeyLabel(key) + ": " + what + "; using level 1");
    damaged = true;
    return 1;
}

// Supplies the daily reward moment when none could be read: a fixed day in 1971 at the given hour,
// so hour 9 gives 09:00 on that day. An hour outside 0 to 23 is replaced first, so that FromCivil
// gets a real time of day.
DateTime FreshDailyReward(int hour) {
    if (hour < 0 || hour > 23) {
        host::Log::Warning("profile: dailyreward_hour " + std::to_string(hour) +
                           " is not an hour of the day; using " +
                           std::to_string(UserProfileUtils::kDefaultDailyRewardHour));
        hour = UserProfileUtils::kDefaultDailyRewardHour;
    }
    return DateTime::FromCivil(1971, 1, 1, hour, 0, 0, DateTimeKind::Unspecified);
}

// Writes the entries in map order as "1:300;2:450". `keep` is asked once per entry and may log,
// and an entry it refuses leaves no empty slot, because the separator depends on what is already
// in `out`.
template <class Key>
std::string FormatEntries(const OrderedMap<Key, std::int32_t>& map,
                          const std::function<bool(const Key&)>& keep) {
    std::string out;
    for (const auto& [key, value] : map) {
        if (!keep(key)) continue;
        if (!out.empty()) out += ';';
        // The choice is made at compile time, since std::to_string has no overload for a string
        // key and a plain if would not compile.
        if constexpr (std::is_same_v<Key, std::string>) {
            out += key;
        } else {
            out += std::to_string(key);
        }
        out += ':';
        out += std::to_string(value);
    }
    return out;
}

}  // namespace

template <class T>
std::optional<T> ParseProfileInteger(std::string_view text) {
    while (!text.empty() && IsWhite(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsWhite(text.back()))
        text.remove_suffix(1);
    // from_chars takes a '-' but not a '+'; a '+' must be followed by a digit.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        // Without the digit check "+-5" would lose its plus sign and be accepted as -5.
        if (text.empty() || text.front() < '0' || text.front() > '9') return std::nullopt;
    }
    T value{};
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // The whole text must be used up, so "12x" is refused, as is a number too large for T, such as
    // 2147483648 for 32 bits.
    if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

// The template body lives in this source file, so other files can link only against the types
// listed here; a further type needs its own line.
template std::optional<std::int32_t> ParseProfileInteger(std::string_view);
template std::optional<std::int64_t> ParseProfileInteger(std::string_view);

// Packs the ticks and kind into one number. UTC and unspecified readings keep their ticks, but a
// local one is stored as its UTC equivalent, so after a change of time zone it still names the
// same moment.
std::int64_t UserProfileUtils::EncodeDate(DateTime value, const host::Clock& clock) {
    const auto ticks = static_cast<std::uint64_t>(value.ticks) & kTicksMask;
    switch (value.kind) {
        case DateTimeKind::Unspecified:
            return static_cast<std::int64_t>(ticks);
        case DateTimeKind::Utc:
            return static_cast<std::int64_t>(ticks | kUtcBit);
        case DateTimeKind::Local:
            break;
    }
    const std::int64_t offset = clock.UtcOffsetSeconds(clock.ToUtc(value));
    std::int64_t utc = value.ticks - offset * DateTime::kTicksPerSecond;
    // Local midnight of the very first day, one hour ahead of UTC, lies an hour below zero. Adding
    // 2^62 brings it back into the 62 tick bits and leaves the flag bits clear.
    if (utc < 0) utc += kTicksCeiling;
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(utc) | kLocalBit);
}

// Undoes EncodeDate, turning a local date back with the offset the clock gives now. Bit 63 is
// tested first, so when it is set bit 62 has no say. Ticks beyond the calendar give nullopt.
std::optional<DateTime> UserProfileUtils::DecodeDate(std::int64_t data, const host::Clock& clock) {
    const auto bits = static_cast<std::uint64_t>(data);
    auto ticks = static_cast<std::int64_t>(bits & kTicksMask);
    if ((bits & kLocalBit) == 0) {
        if (ticks > DateTime::kMaxTicks) return std::nullopt;
        return DateTime{ticks, (bits & kUtcBit) ? DateTimeKind::Utc : DateTimeKind::Unspecified};
    }
    // A UTC equivalent before year 1 was stored with 2^62 added; no zone is a day away.
    if (ticks > kTicksCeiling - DateTime::kTicksPerDay) ticks -= kTicksCeiling;
    // A day of slack is allowed because the last local hours of the calendar, in a zone behind
    // UTC, have a UTC equivalent past the maximum.
    if (ticks > DateTime::kMaxTicks + DateTime::kTicksPerDay) return std::nullopt;
    // The clamped value serves only to ask the clock for an offset at a valid date. The sum below
    // uses the unclamped ticks, so a local time at either end of the calendar comes back exact
    // when the offset is the same.
    const DateTime utc{std::clamp(ticks, std::int64_t{0}, DateTime::kMaxTicks), DateTimeKind::Utc};
    const std::int64_t local = ticks + clock.UtcOffsetSeconds(utc) * DateTime::kTicksPerSecond;
    return DateTime{std::clamp(local, std::int64_t{0}, DateTime::kMaxTicks), DateTimeKind::Local};
}

// Parses inventory text that does not come from the store, so faults are logged under `source` but
// no damaged flag is raised. If an id appears twice, the later count wins: "life:5;life:3" gives
// 3.
OrderedMap<std::string, std::int32_t> UserProfileUtils::ParseInventory(std::string_view text,
                                                                       std::string_view source) {
    OrderedMap<std::string, std::int32_t> inventory;
    if (text.empty()) return inventory;
    ParseEntries(source, text, [&](std::string_view id, std::int32_t count) {
        inventory.Set(id, count);
        return true;
    });
    return inventory;
}

// An id holding a separator is dropped rather than written, because "a;b" with count 1 would read
// back as a broken entry a and a different item b.
std::string UserProfileUtils::FormatInventory(const UserProfile& profile) {
    return FormatEntries<std::string>(profile.inventory, [](const std::string& id) {
        if (id.find_first_of(";:") == std::string::npos) return true;
        host::Log::Error("profile: item id '" + Shown(id) +
                         "' holds ';' or ':' and cannot be saved; left out");
        return false;
    });
}

std::string UserProfileUtils::FormatScore(const UserProfile& profile) {
    return FormatEntries<std::int32_t>(profile.score, [](const std::int32_t&) { return true; });
}

// Rewrites every profile key, then commits them together; the result is that of the commit. The
// caller's `lastSave` is changed even when the commit fails.
bool UserProfileUtils::WriteProfileOnDevice(UserProfile& profile, host::KeyValueStore& store,
                                            const host::Clock& clock) {
    profile.lastSave = clock.UtcNow();
    store.SetString(kName, profile.name);
    store.SetInt(kCurrentLevel, profile.current_level);
    // Dates go in as text because the store's whole numbers are 32-bit and an encoded date needs
    // 64. ReadDate expects text here and treats a number as damage.
    store.SetString(kLastSave, std::to_string(EncodeDate(profile.lastSave, clock)));
    store.SetString(kNextLifeTime, std::to_string(EncodeDate(profile.next_life_time, clock)));
    store.SetString(kDailyRaward, std::to_string(EncodeDate(profile.daily_raward, clock)));
    store.SetString(kFacebookID, profile.facebookID);
    store.SetString(kInventory, FormatInventory(profile));
    store.SetString(kScore, FormatScore(profile));
    return store.Commit();
}

UserProfile UserProfileUtils::ReadProfileFromDevice(const host::KeyValueStore& store,
                                                    const host::Clock& clock,
                                                    int dailyreward_hour) {
    UserProfile profile;
    // Any value of the wrong type or out of range: the stored file is kept for a person to
    // look at, since the next save writes over it with the defaults.
    bool damaged = false;
    profile.name = ReadText(store, kName, damaged);
    profile.current_level = ReadCurrentLevel(store, damaged);
    if (auto date = ReadDate(store, kLastSave, clock, damaged)) profile.lastSave = *date;
    if (auto date = ReadDate(store, kNextLifeTime, clock, damaged)) profile.next_life_time = *date;
    // Unlike the other two dates, which keep the minimum value when unreadable, this one gets a
    // default built from the configured hour.
    if (auto date = ReadDate(store, kDailyRaward, clock, damaged)) {
        profile.daily_raward = *date;
    } else {
        profile.daily_raward = FreshDailyReward(dailyreward_hour);
    }
    profile.facebookID = ReadText(store, kFacebookID, damaged);

    if (const std::string text = ReadText(store, kInventory, damaged); !text.empty()) {
        // The label is a temporary that lives until this call ends, which is long enough for the
        // KeyFaults inside to view it.
        ParseEntries(
            KeyLabel(kInventory), text,
            [&](std::string_view id, std::int32_t count) {
                profile.inventory.Set(id, count);
                return true;
            },
            &damaged);
    }
    if (const std::string text = ReadText(store, kScore, damaged); !text.empty()) {
        ParseEntries(
            KeyLabel(kScore), text,
            [&](std::string_view level, std::int32_t best) {
                // Level numbers start at 1, so "0:50" or "x:50" is refused and reported by
                // ParseEntries while the other scores are kept.
                const std::optional<std::int32_t> number = ParseProfileInteger<std::int32_t>(level);
                if (!number || *number < 1) return false;
                profile.score.Set(*number, best);
                return true;
            },
            &damaged);
    }
    // By now each KeyFaults has been destroyed and has set the flag if it had to, so one check
    // covers all the keys.
    if (damaged) store.KeepAside("the profile held values it could not use");
    return profile;
}

}  // namespace Zarvo
