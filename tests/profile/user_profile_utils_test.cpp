/*
 * Covers the conversion between a profile and the key-value store, in both directions. Writing
 * stamps a save time, sets one key per field and commits; reading accepts whatever the store
 * holds, replaces unreadable parts with defaults and warns about them. The tests fix the exact
 * stored text, because records already on a device must stay readable. Time zones are simulated by
 * giving fake clocks different offsets, and dates are encoded and decoded with the clock passed
 * in.
 */
#include "profile/user_profile_utils.hpp"

#include "host/log.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace Zarvo {
namespace {

using host::DateTime;
using host::DateTimeKind;
using host::FakeClock;
using host::MemoryKeyValueStore;
using Utils = UserProfileUtils;

// A fixed UTC moment, so that the encoded dates below can be written out as exact numbers.
const DateTime kNoon = DateTime::FromCivil(2024, 1, 1, 12, 0, 0, DateTimeKind::Utc);

TEST(UserProfileStorage, AnEmptyStoreReadsAsAFreshProfile) {
    MemoryKeyValueStore store;
    FakeClock clock;
    const UserProfile profile = Utils::ReadProfileFromDevice(store, clock);
    EXPECT_EQ(profile.current_level, 1);
    EXPECT_TRUE(profile.inventory.empty());
    EXPECT_TRUE(profile.score.empty());
    EXPECT_EQ(profile.name, "");
    EXPECT_EQ(profile.facebookID, "");
    // The minimum date stands for "no date stored", both for the last save and for the next life.
    EXPECT_EQ(profile.lastSave, DateTime::MinValue());
    EXPECT_EQ(profile.next_life_time, DateTime::MinValue());
    EXPECT_EQ(profile.daily_raward.ToString(), "1971-01-01 10:00:00");
    EXPECT_EQ(profile.daily_raward.kind, DateTimeKind::Unspecified);

    // The third argument is the hour used in the default daily reward date. An hour that does not
    // exist, such as 31, is logged and replaced by 10.
    const UserProfile early = Utils::ReadProfileFromDevice(store, clock, 7);
    EXPECT_EQ(early.daily_raward.ToString(), "1971-01-01 07:00:00");
    host::ScopedMemoryLog log;
    EXPECT_EQ(Utils::ReadProfileFromDevice(store, clock, 31).daily_raward.ToString(),
              "1971-01-01 10:00:00");
    EXPECT_TRUE(log.Contains("dailyreward_hour 31"));
}

TEST(UserProfileStorage, CurrentLevelZeroReadsAsOneAndOtherValuesAsStored) {
    FakeClock clock;
    host::ScopedMemoryLog log;  // the negative one is a fault, tested below
    // Zero becomes level 1 without a warning, while -3 also becomes 1 but is logged.
    for (auto [stored, read] : std::vector<std::pair<int, int>>{{0, 1}, {1, 1}, {7, 7}, {-3, 1}}) {
        MemoryKeyValueStore store;
        store.SetInt("Profile_current_level", stored);
        EXPECT_EQ(Utils::ReadProfileFromDevice(store, clock).current_level, read) << stored;
    }
}

TEST(UserProfileStorage, MapsAreStoredInInsertionOrderAndReadBack) {
    MemoryKeyValueStore store;
    FakeClock clock(kNoon);
    UserProfile profile;
    profile.name = "Zo\xc3\xab";
    profile.facebookID = "fb-42";
    profile.current_level = 12;
    profile.Set("life", 5);
    profile.Set("seed", 100);
    profile.Set("spin", 0);
    profile.SetScore(10, 3200);
    // A negative score is held at 0 when it is set, which is why the stored text has "2:0".
    profile.SetScore(2, -5);
    profile.SetScore(3, 7);
    profile.next_life_time = DateTime::FromCivil(2024, 1, 1, 13, 30, 0, DateTimeKind::Local);
    profile.daily_raward = DateTime::FromCivil(2024, 1, 2, 10);

    ASSERT_TRUE(Utils::WriteProfileOnDevice(profile, store, clock));
    // Entries follow the order of insertion and are not sorted: level 10 comes before 2 in the
    // scores.
    EXPECT_EQ(store.GetString("Profile_inventory"), "life:5;seed:100;spin:0");
    EXPECT_EQ(store.GetString("Profile_score"), "10:3200;2:0;3:7");
    EXPECT_EQ(store.GetInt("Profile_current_level"), 12);
    EXPECT_EQ(store.GetString("Profile_name"), "Zo\xc3\xab");
    EXPECT_EQ(profile.lastSave, kNoon);
    EXPECT_EQ(profile.lastSave.kind, DateTimeKind::Utc);

    const UserProfile back = Utils::ReadProfileFromDevice(store, clock);
    // Whole-profile equality holds because the write also put the new save time into the profile
    // passed to it.
    EXPECT_EQ(back, profile);
    EXPECT_EQ(back.inventory.begin()->first, "life");
}

TEST(UserProfileStorage, EmptyMapsAreStoredAsEmptyTextAndReadBackEmpty) {
    MemoryKeyValueStore store;
    FakeClock clock;
    UserProfile profile;
    ASSERT_TRUE(Utils::WriteProfileOnDevice(profile, store, clock));
    // GetString gives the same empty text for an absent key, so the key's presence is checked
    // separately.
    EXPECT_TRUE(store.HasKey("Profile_inventory"));
    EXPECT_EQ(store.GetString("Profile_inventory"), "");
    EXPECT_EQ(store.GetString("Profile_score"), "");
    // Dates are stored as decimal text, and the minimum date with no kind encodes to 0.
    EXPECT_EQ(store.GetString("Profile_next_life_time"), "0");
    const UserProfile back = Utils::ReadProfileFromDevice(store, clock);
    EXPECT_TRUE(back.inventory.empty());
    EXPECT_TRUE(back.score.empty());
}

/// Records the order of writes; reads come from the wrapped memory store.
class RecordingStore : public MemoryKeyValueStore {
  public:
    // One entry per write, in call order: the key's name, or "Commit". Setters that are not
    // overridden here leave no trace in it.
    std::vector<std::string> journal;
    void SetString(std::string_view key, std::string_view value) override {
        journal.emplace_back(key);
        MemoryKeyValueStore::SetString(key, value);
    }
    void SetInt(std::string_view key, std::int32_t value) override {
        journal.emplace_back(key);
        MemoryKeyValueStore::SetInt(key, value);
    }
    // Logged in the same list as the keys, so that a commit placed before the last key would show
    // up.
    bool Commit() override {
        journal.emplace_back("Commit");
        return MemoryKeyValueStore::Commit();
    }
};

TEST(UserProfileStorage, AWriteSetsEveryKeyInOrderThenCommitsWithANewSaveTime) {
    RecordingStore store;
    FakeClock clock(kNoon);
    UserProfile profile;
    ASSERT_TRUE(Utils::WriteProfileOnDevice(profile, store, clock));
    // Compared before the second write below, because the journal keeps growing and is not cleared
    // between writes.
    EXPECT_EQ(store.journal,
              (std::vector<std::string>{"Profile_name", "Profile_current_level",
                                        "Profile_last_save", "Profile_next_life_time",
                                        "Profile_daily_raward", "Profile_facebookID",
                                        "Profile_inventory", "Profile_score", "Commit"}));
    const std::string first = store.GetString("Profile_last_save");
    // 638397072000000000 ticks for noon plus 2^62 = 4611686018427387904 gives this number.
    EXPECT_EQ(first, "5250083090427387904") << "UTC: the ticks with bit 62 set";

    // Without moving the clock, the second write would carry the same save time as the first.
    clock.Advance(1.5);
    ASSERT_TRUE(Utils::WriteProfileOnDevice(profile, store, clock));
    EXPECT_NE(store.GetString("Profile_last_save"), first) << "every write is a new save time";
}

TEST(UserProfileStorage, DatesEncodeTheirKindInTheTopBits) {
    FakeClock plusTwo(kNoon, 2 * 3600);
    const std::int64_t noonTicks = 638397072000000000;  // 2024-01-01 12:00:00
    ASSERT_EQ(kNoon.ticks, noonTicks);
    struct Case {
        DateTime value;
        std::int64_t stored;
    };
    // Bits 62 and 63 carry the kind. For the local noon, two hours are 72000000000 ticks, so
    // 638397000000000000 is stored with bit 63 set, which as a signed number is
    // -9223372036854775808 + 638397000000000000. Local year-1 midnight becomes -72000000000 in
    // UTC; adding 2^62 makes it 4611685946427387904 before bit 63 is set, so a negative tick count
    // cannot disturb the kind bits.
    const std::vector<Case> cases = {
        {{noonTicks, DateTimeKind::Unspecified}, 638397072000000000},
        {{noonTicks, DateTimeKind::Utc}, 5250083090427387904},
        // Local 12:00 at UTC+2 is 10:00 UTC, stored with bit 63 set.
        {{noonTicks, DateTimeKind::Local}, -8584975036854775808LL},
        // Local year-1 midnight at UTC+2 falls before year 1 in UTC: stored with 2^62 added.
        {{0, DateTimeKind::Local}, -4611686090427387904LL},
        {DateTime::MinValue(), 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Utils::EncodeDate(c.value, plusTwo), c.stored) << c.value.ToString();
        // Decoding needs the same offset as encoding here; with another, a local value would come
        // back as another wall-clock reading.
        const std::optional<DateTime> back = Utils::DecodeDate(c.stored, plusTwo);
        ASSERT_TRUE(back) << c.stored;
        // Ticks and kind are compared separately, so that a value with the right reading but the
        // wrong kind fails.
        EXPECT_EQ(back->ticks, c.value.ticks) << c.stored;
        EXPECT_EQ(back->kind, c.value.kind) << c.stored;
    }
    // With both kind bits clear this is a plain tick count just beyond the last date, and the
    // result is empty instead of a clamped date.
    EXPECT_FALSE(Utils::DecodeDate(DateTime::kMaxTicks + 1, plusTwo)) << "past year 9999";
}

TEST(UserProfileStorage, ALocalDueTimeKeepsItsMomentAcrossZonesAndTheDailyRewardItsReading) {
    MemoryKeyValueStore store;
    FakeClock moscow(kNoon, 3 * 3600);
    UserProfile profile;
    // 15:00 in the first zone plus half an hour is 15:30, which is 12:30 UTC. At UTC-5 the same
    // moment reads 07:30, the value expected below.
    profile.next_life_time = moscow.LocalNow().AddSeconds(1800);
    // This date has no kind, so it is stored as a bare reading and stays 10:00 in whatever zone it
    // is read.
    profile.daily_raward = DateTime::FromCivil(2024, 1, 2, 10);
    ASSERT_TRUE(Utils::WriteProfileOnDevice(profile, store, moscow));

    FakeClock newYork(kNoon, -5 * 3600);
    const UserProfile back = Utils::ReadProfileFromDevice(store, newYork);
    EXPECT_EQ(back.next_life_time.kind, DateTimeKind::Local);
    EXPECT_EQ(newYork.ToUtc(back.next_life_time), moscow.ToUtc(profile.next_life_time));
    EXPECT_EQ(back.next_life_time.ToString(), "2024-01-01 07:30:00");
    EXPECT_EQ(back.daily_raward.ToString(), "2024-01-02 10:00:00");
    EXPECT_EQ(back.daily_raward.kind, DateTimeKind::Unspecified);
}

TEST(UserProfileStorage, IntegersTakeWhiteSpaceAndASign) {
    struct Case {
        const char* text;
        std::optional<std::int32_t> value;
    };
    // White space may surround the number but not split it or follow the sign, and one sign is the
    // most allowed. The lowest value is written as -2147483647 - 1 because the literal 2147483648
    // does not fit an int. A number past the range gives no value instead of a clamped one.
    const std::vector<Case> cases = {
        {"5", 5},
        {" 5 ", 5},
        {"\t-12\r\n", -12},
        {"+7", 7},
        {"-2147483648", -2147483647 - 1},
        {"2147483648", {}},
        {"+-5", {}},
        {"5x", {}},
        {"", {}},
        {" ", {}},
        {"- 5", {}},
        {"1 2", {}},
        {"0x10", {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ParseProfileInteger<std::int32_t>(c.text), c.value) << "'" << c.text << "'";
    }
}

TEST(UserProfileStorage, UnreadableTextIsSkippedWithOneWarningPerKey) {
    MemoryKeyValueStore store;
    FakeClock clock;
    // Three entries are faulty: "junk" has no separator, "seed:x" has no number, and one is empty
    // between two semicolons. The warning spells out the first and counts the other two. "life:6"
    // replaces "life:5" without being a fault.
    store.SetString("Profile_inventory", "life:5;junk;seed:x;;spoon: 2 :extra;life:6");
    store.SetString("Profile_score", "1:100;two:5;3:300");
    store.SetString("Profile_next_life_time", "soon");
    // Made of digits only, but too large for 64 bits, so the default date is used.
    store.SetString("Profile_daily_raward", "99999999999999999999");
    host::ScopedMemoryLog log;
    const UserProfile profile = Utils::ReadProfileFromDevice(store, clock);

    EXPECT_EQ(profile.Get("life"), 6) << "a repeated id keeps its last count";
    EXPECT_EQ(profile.Get("spoon"), 2) << "fields after the second are ignored";
    EXPECT_EQ(profile.inventory.size(), 2u);
    EXPECT_EQ(profile.GetScore(1), 100);
    EXPECT_EQ(profile.GetScore(3), 300);
    EXPECT_EQ(profile.score.size(), 2u);
    EXPECT_EQ(profile.next_life_time, DateTime::MinValue());
    EXPECT_EQ(profile.daily_raward.ToString(), "1971-01-01 10:00:00");

    // Four keys are damaged, so there are four warnings, even though the inventory alone has three
    // faults.
    ASSERT_EQ(log.entries.size(), 4u);
    EXPECT_TRUE(log.Contains("'Profile_inventory': entry 'junk' has no ':'"));
    EXPECT_TRUE(
        log.Contains("(and 2 more faults); the stored text was "
                     "'life:5;junk;seed:x;;spoon: 2 :extra;life:6'"));
    EXPECT_TRUE(log.Contains("'Profile_score': entry 'two:5'"));
    EXPECT_TRUE(log.Contains("'Profile_next_life_time': 'soon' is not a 64-bit integer"));
    EXPECT_TRUE(log.Contains("'Profile_daily_raward'"));
}

TEST(UserProfileStorage, AnItemIdThatWouldBreakTheTextIsLeftOutAndLogged) {
    MemoryKeyValueStore store;
    FakeClock clock;
    UserProfile profile;
    profile.Set("life", 3);
    // Written as it is, this would read back as the two entries "bad" and "id:1". Leaving it out
    // protects its neighbours, and the write as a whole still succeeds.
    profile.Set("bad;id", 1);
    profile.Set("seed", 9);
    host::ScopedMemoryLog log;
    ASSERT_TRUE(Utils::WriteProfileOnDevice(profile, store, clock));
    EXPECT_EQ(store.GetString("Profile_inventory"), "life:3;seed:9");
    EXPECT_TRUE(log.Contains("item id 'bad;id'"));
}

}  // namespace
}  // namespace Zarvo

namespace Zarvo {
namespace {

// Stored values that have the wrong type or cannot be meant are replaced by defaults on reading.
// Each case damages one key in a store of its own and expects one warning, one copy of the store
// kept aside and the readable remainder intact, so that a later save does not destroy the
// evidence.
TEST(UserProfileStorage, AValueOfTheWrongTypeOrOutOfRangeWarnsAndKeepsTheStoreAside) {
    struct Case {
        const char* what;
        // Damages the store through its own setters, which is how a value of the wrong type gets
        // under a key.
        std::function<void(MemoryKeyValueStore&)> write;
        const char* warning;
        // Tells whether the profile read back has the default for the damaged part and keeps the
        // rest, such as seed 40 beside the refused life count.
        std::function<bool(const UserProfile&)> read;
    };
    const std::vector<Case> cases = {
        {"level as text", [](auto& s) { s.SetString("Profile_current_level", "12"); },
         "'Profile_current_level': holds the text '12' where a whole number belongs",
         [](const UserProfile& p) { return p.current_level == 1; }},
        {"level as a fraction", [](auto& s) { s.SetFloat("Profile_current_level", 3.5f); },
         "'Profile_current_level': holds the fraction",
         [](const UserProfile& p) { return p.current_level == 1; }},
        {"negative level", [](auto& s) { s.SetInt("Profile_current_level", -4); },
         "'Profile_current_level': is -4, not a level",
         [](const UserProfile& p) { return p.current_level == 1; }},
        {"name as a number", [](auto& s) { s.SetInt("Profile_name", 7); },
         "'Profile_name': holds the number 7 where a text belongs",
         [](const UserProfile& p) { return p.name.empty(); }},
        {"inventory as a number", [](auto& s) { s.SetInt("Profile_inventory", 5); },
         "'Profile_inventory': holds the number 5",
         [](const UserProfile& p) { return p.inventory.empty(); }},
        {"a date as a number", [](auto& s) { s.SetInt("Profile_next_life_time", 5); },
         "'Profile_next_life_time': holds the number 5",
         [](const UserProfile& p) { return p.next_life_time == DateTime::MinValue(); }},
        {"negative count", [](auto& s) { s.SetString("Profile_inventory", "life:-3;seed:40"); },
         "'Profile_inventory': entry 'life:-3': a count cannot be negative",
         [](const UserProfile& p) { return !p.inventory.Contains("life") && p.Get("seed") == 40; }},
        {"empty item id", [](auto& s) { s.SetString("Profile_inventory", ":3;seed:40"); },
         "'Profile_inventory': entry ':3' has no id",
         [](const UserProfile& p) { return p.inventory.size() == 1 && p.Get("seed") == 40; }},
        {"negative best score", [](auto& s) { s.SetString("Profile_score", "1:-100;2:50"); },
         "'Profile_score': entry '1:-100': a count cannot be negative",
         [](const UserProfile& p) { return p.score.size() == 1 && p.GetScore(2) == 50; }},
        {"level zero's score", [](auto& s) { s.SetString("Profile_score", "0:100"); },
         "'Profile_score': entry '0:100' is not readable",
         [](const UserProfile& p) { return p.score.empty(); }},
    };
    for (const Case& c : cases) {
        MemoryKeyValueStore store;
        c.write(store);
        // Opened after the damage is done and closed with the round, so the count below covers
        // this read alone.
        host::ScopedMemoryLog log;
        const UserProfile profile = Utils::ReadProfileFromDevice(store, FakeClock());
        EXPECT_TRUE(c.read(profile)) << c.what;
        ASSERT_EQ(log.entries.size(), 1u) << c.what;
        EXPECT_EQ(log.entries[0].level, host::LogLevel::Warning) << c.what;
        EXPECT_TRUE(log.Contains(c.warning)) << c.what << ": " << log.entries[0].message;
        // A store is put aside once per read, not once per reported value.
        EXPECT_EQ(store.keptAsideCount(), 1) << c.what;
    }

    // The counterpart: level 0 and a count of 0 are ordinary stored values, so they must neither
    // warn nor cause a copy. Otherwise a player who is out of lives would get one on reading the
    // record.
    MemoryKeyValueStore clean;
    clean.SetInt("Profile_current_level", 0);
    clean.SetString("Profile_inventory", "life:0");
    host::ScopedMemoryLog log;
    EXPECT_EQ(Utils::ReadProfileFromDevice(clean, FakeClock()).current_level, 1);
    EXPECT_TRUE(log.entries.empty());
    EXPECT_EQ(clean.keptAsideCount(), 0);
}

}  // namespace
}  // namespace Zarvo
