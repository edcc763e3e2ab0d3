/*
 * Pins down calendar arithmetic on DateTime, a count of ticks since the start of year 1 plus a
 * kind tag, and the clocks that convert it between UTC and local time. The DateTime tests come
 * first because the clock tests build their moments and expected texts with FromCivil, Parse and
 * ToString. FakeClock has a fixed offset and a settable time, so its results are exact.
 * SystemClock depends on the process-wide TZ variable, which its fixture saves and restores around
 * each test.
 */
#include "host/clock.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>

namespace host {

// Failures print readable moments instead of bytes.
void PrintTo(const DateTime& t, std::ostream* os) {
    *os << t.ToString() << " (" << t.ticks << ")";
}

namespace {

using Kind = DateTimeKind;
constexpr std::int64_t kTicksPerHour = 3600 * DateTime::kTicksPerSecond;

// The day walk takes its month and year lengths from here instead of from DateTime, so a leap-year
// mistake there cannot cancel itself out. 1900 is not a leap year, 2000 and 2024 are.
bool IsLeap(int year) {
    return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

// ---------------------------------------------------------------------------------------------
// DateTime.

TEST(DateTime, KnownMomentsHaveTheirTicks) {
    struct Case {
        CivilTime civil;
        std::int64_t ticks;
    };
    // The first moment of year 1 is tick 0. In 2000, 31 days of January and 29 of February put
    // March 1 exactly 60 days after January 1. The last whole second of 9999 starts 9,999,999
    // ticks before MaxValue, which is the final tick of that second.
    const Case cases[] = {
        {{1, 1, 1, 0, 0, 0}, 0},
        {{1, 1, 2, 0, 0, 0}, DateTime::kTicksPerDay},
        {{1970, 1, 1, 0, 0, 0}, 621'355'968'000'000'000},
        {{2000, 1, 1, 0, 0, 0}, 630'822'816'000'000'000},
        {{2000, 3, 1, 0, 0, 1},
         630'822'816'000'000'000 + 60 * DateTime::kTicksPerDay + DateTime::kTicksPerSecond},
        {{9999, 12, 31, 23, 59, 59}, DateTime::MaxValue().ticks - (DateTime::kTicksPerSecond - 1)},
    };
    for (const Case& c : cases) {
        const DateTime t = DateTime::FromCivil(c.civil);
        EXPECT_EQ(t.ticks, c.ticks) << t.ToString();
        EXPECT_EQ(t.ToCivil(), c.civil) << t.ToString();
    }
    EXPECT_EQ(DateTime::MinValue().ticks, 0);
    EXPECT_EQ(DateTime::MinValue().kind, Kind::Unspecified);
    EXPECT_EQ(DateTime::MaxValue().ToString(), "9999-12-31 23:59:59");
}

// Walks day by day against a plain day counter, so every month length and every leap-year
// rule (4, 100, 400) is checked both ways. The calendar repeats every 400 years, so the walk
// covers six whole cycles from year 1 and the last 400 years up to 9999, counting the years
// between by their lengths.
TEST(DateTime, EveryDayOfWholeLeapCyclesRoundTrips) {
    // Whole days since 0001-01-01, so it is 0 for that date itself.
    std::int64_t day = 0;
    for (int year = 1; year <= 9999; ++year) {
        // Years 2401 to 9599 only add their length, which keeps the counter right when the daily
        // checks resume at 9600.
        if (year > 2400 && year < 9600) {
            day += IsLeap(year) ? 366 : 365;
            continue;
        }
        for (int month = 1; month <= 12; ++month) {
            const int lengths[] = {31, IsLeap(year) ? 29 : 28, 31, 30, 31, 30, 31, 31, 30, 31, 30,
                                   31};
            for (int d = 1; d <= lengths[month - 1]; ++d, ++day) {
                // Noon puts a non-zero time of day into the ticks, so splitting them into a day
                // and an hour is checked too.
                const std::int64_t ticks = day * DateTime::kTicksPerDay + 12 * kTicksPerHour;
                const CivilTime civil{year, month, d, 12, 0, 0};
                // Plain comparisons: a million gtest assertions would dominate the run.
                if (DateTime::FromCivil(civil).ticks != ticks ||
                    DateTime{ticks}.ToCivil() != civil) {
                    // FAIL returns from the test, so only the first wrong day is reported.
                    FAIL() << "day " << day << " is " << year << "-" << month << "-" << d
                           << ", read back as " << DateTime{ticks}.ToString();
                }
            }
        }
    }
    // After the loop the counter stands at the first day past 9999-12-31, and one tick before that
    // day is the largest value allowed.
    EXPECT_EQ(day * DateTime::kTicksPerDay - 1, DateTime::MaxValue().ticks);
}

TEST(DateTime, FromCivilRejectsReadingsThatDoNotExist) {
    // Each reading breaks a single rule, so no other check can hide a missing one. April 31 and
    // February 30 need the length of the month, February 29 of 1900 needs the century rule, and
    // second 60 shows that leap seconds have no reading.
    const CivilTime impossible[] = {
        {0, 12, 31, 0, 0, 0},   {10000, 1, 1, 0, 0, 0}, {2024, 0, 1, 0, 0, 0},
        {2024, 13, 1, 0, 0, 0}, {2024, 1, 0, 0, 0, 0},  {2024, 1, 32, 0, 0, 0},
        {2024, 4, 31, 0, 0, 0}, {2023, 2, 29, 0, 0, 0}, {1900, 2, 29, 0, 0, 0},
        {2024, 2, 30, 0, 0, 0}, {2024, 1, 1, 24, 0, 0}, {2024, 1, 1, 0, 60, 0},
        {2024, 1, 1, 0, 0, 60}, {2024, 1, 1, -1, 0, 0},
    };
    for (const CivilTime& c : impossible) {
        EXPECT_THROW(DateTime::FromCivil(c), std::out_of_range)
            << c.year << "-" << c.month << "-" << c.day << " " << c.hour << ":" << c.minute << ":"
            << c.second;
    }
    // The 400-year rule makes this day real, unlike the same day in 1900 above.
    EXPECT_NO_THROW(DateTime::FromCivil(2000, 2, 29));
}

TEST(DateTime, ArithmeticKeepsTheKindAndStopsAtTheEnds) {
    const DateTime newYearsEve = DateTime::FromCivil(2023, 12, 31, 23, 59, 59, Kind::Utc);
    // The result is half a second past midnight. The text shows whole seconds only, so the tick
    // difference below is what proves the half second was kept.
    const DateTime later = newYearsEve.AddSeconds(1.5);
    EXPECT_EQ(later.kind, Kind::Utc);
    EXPECT_EQ(later.ToString(), "2024-01-01 00:00:00");
    EXPECT_EQ(later.ticks - newYearsEve.ticks, 15'000'000);
    // One tick is 1e-7 s, so this adds 0.6 of a tick. Rounding gives 1 where truncation would give
    // 0.
    EXPECT_EQ(newYearsEve.AddSeconds(1e-7 * 0.6).ticks, newYearsEve.ticks + 1) << "rounds";
    EXPECT_EQ(later.AddSeconds(-1.5), newYearsEve);
    EXPECT_EQ(newYearsEve.AddTicks(-DateTime::kTicksPerDay).ToDateString(), "2023-12-30");

    // February 29 lies between these two dates in 2024 but not in 2023, hence two days here and
    // one below.
    EXPECT_DOUBLE_EQ(DateTime::FromCivil(2024, 3, 1).SecondsSince(DateTime::FromCivil(2024, 2, 28)),
                     2 * 86400.0);
    EXPECT_DOUBLE_EQ(DateTime::FromCivil(2023, 3, 1).SecondsSince(DateTime::FromCivil(2023, 2, 28)),
                     86400.0);
    EXPECT_DOUBLE_EQ(newYearsEve.SecondsSince(later), -1.5);
    // Far from year 1 a double of ticks loses precision; the difference must not.
    const DateTime far = DateTime::MaxValue();
    // MaxValue is near 3.16e18 ticks, where neighbouring doubles are 512 apart. Converting both
    // sides before subtracting would make this one-tick gap 0, so the subtraction has to be done
    // on integers.
    EXPECT_DOUBLE_EQ(far.SecondsSince(far.AddTicks(-1)), 1e-7);

    EXPECT_EQ(DateTime::MaxValue().AddSeconds(1), DateTime::MaxValue());
    EXPECT_EQ(DateTime::MinValue().AddTicks(-1), DateTime::MinValue());
    // 1e300 seconds does not fit in a 64-bit tick count, and converting such a double to an
    // integer is undefined behaviour. The limit must therefore be applied before the conversion.
    EXPECT_EQ(newYearsEve.AddSeconds(1e300), DateTime::MaxValue());
    EXPECT_EQ(newYearsEve.AddSeconds(-std::numeric_limits<double>::infinity()),
              DateTime::MinValue());
    // The plain sum would overflow a signed 64-bit integer, which is undefined, so the limit has
    // to be found without computing that sum first.
    EXPECT_EQ(newYearsEve.AddTicks(std::numeric_limits<std::int64_t>::max()), DateTime::MaxValue());
    EXPECT_EQ(newYearsEve.AddTicks(std::numeric_limits<std::int64_t>::min()), DateTime::MinValue());
    // NaN compares false with both limits, so it needs its own rule: the moment stays unchanged.
    EXPECT_EQ(newYearsEve.AddSeconds(std::numeric_limits<double>::quiet_NaN()), newYearsEve);
}

TEST(DateTime, ComparesTicksOnly) {
    const DateTime utc = DateTime::FromCivil(2024, 6, 1, 8, 0, 0, Kind::Utc);
    // Equality ignores the kind, which is why other tests check kind separately where it matters.
    const DateTime local{utc.ticks, Kind::Local};
    EXPECT_EQ(utc, local);
    EXPECT_LT(utc, utc.AddTicks(1));
    EXPECT_GT(utc, DateTime::MinValue());
}

TEST(DateTime, TextIsZeroPaddedAndReadsBack) {
    EXPECT_EQ(DateTime::MinValue().ToString(), "0001-01-01 00:00:00");
    EXPECT_EQ(DateTime::MinValue().ToDateString(), "0001-01-01");
    // The added ticks stop one short of the next second, so rounding would print 04:03:03.
    const DateTime t = DateTime::FromCivil(987, 6, 5, 4, 3, 2).AddTicks(9'999'999);
    EXPECT_EQ(t.ToString(), "0987-06-05 04:03:02") << "sub-second ticks are truncated";
    EXPECT_EQ(t.ToDateString(), "0987-06-05");

    const std::optional<DateTime> read = DateTime::Parse("2024-02-29 23:59:58", Kind::Local);
    // ASSERT ends the test here, before an empty optional could be dereferenced.
    ASSERT_TRUE(read);
    EXPECT_EQ(*read, DateTime::FromCivil(2024, 2, 29, 23, 59, 58));
    EXPECT_EQ(read->kind, Kind::Local);
    // A date without a time reads as midnight.
    EXPECT_EQ(DateTime::Parse("9999-12-31"), DateTime::FromCivil(9999, 12, 31));

    // The texts fail on different rules: dates or hours that do not exist, a missing digit, a
    // trailing space or letter, and other separators. \"+024\" has the right width, so a reader
    // that accepts a sign would let it through.
    for (const char* bad : {"", "2024-02-30", "2023-02-29 00:00:00", "2024-1-01", "2024-01-01 ",
                            "2024-01-01T00:00:00", "2024-01-01 24:00:00", "2024-01-01 00:00:0x",
                            "0000-01-01", "+024-01-01", "2024/01/01"}) {
        EXPECT_FALSE(DateTime::Parse(bad)) << "'" << bad << "'";
    }
}

// ---------------------------------------------------------------------------------------------
// Clock conversions, with a fixed zone.

TEST(FakeClock, MovesOnlyWhenTold) {
    // Two hours from 23:00 on February 28 lead to 01:00 on the leap day, and the 3600-second
    // offset makes that 02:00 local.
    const DateTime start = DateTime::FromCivil(2024, 2, 28, 23, 0, 0, Kind::Utc);
    FakeClock clock(start, 3600);
    EXPECT_EQ(clock.UtcNow(), start);
    EXPECT_EQ(clock.UtcNow().kind, Kind::Utc);
    clock.Advance(2 * 3600.0);
    EXPECT_EQ(clock.UtcNow().ToString(), "2024-02-29 01:00:00");
    EXPECT_EQ(clock.LocalNow().ToString(), "2024-02-29 02:00:00");
    EXPECT_EQ(clock.LocalNow().kind, Kind::Local);
    clock.SetUtcNow(DateTime::FromCivil(2030, 1, 1));
    EXPECT_EQ(clock.UtcNow().kind, Kind::Utc) << "a set moment is UTC whatever it was tagged";
}

TEST(FakeClock, LocalAndUtcConvertWithTheZoneOffset) {
    // The offset is the number of seconds added to UTC to get local time. For example 19'800 is
    // 5.5 hours, so 20:00 on December 31 becomes 01:30 on January 1.
    struct Case {
        std::int32_t offset;
        const char* utc;
        const char* local;
    };
    const Case cases[] = {
        {0, "2024-01-01 12:00:00", "2024-01-01 12:00:00"},
        {19'800, "2023-12-31 20:00:00", "2024-01-01 01:30:00"},   // +05:30
        {20'700, "2024-02-28 20:00:00", "2024-02-29 01:45:00"},   // +05:45, into a leap day
        {-28'800, "2024-03-01 03:00:00", "2024-02-29 19:00:00"},  // -08:00, back over one
        {50'400, "2023-12-31 10:00:00", "2024-01-01 00:00:00"},   // +14:00
        {-43'200, "2024-01-01 11:59:59", "2023-12-31 23:59:59"},  // -12:00
    };
    for (const Case& c : cases) {
        FakeClock clock(DateTime::FromCivil(2024, 1, 1, 0, 0, 0, Kind::Utc), c.offset);
        // The result of Parse is dereferenced without a check, so texts in the table must be valid
        // dates.
        const DateTime utc = *DateTime::Parse(c.utc, Kind::Utc);
        const DateTime local = clock.ToLocal(utc);
        EXPECT_EQ(local.ToString(), c.local) << "offset " << c.offset;
        EXPECT_EQ(local.kind, Kind::Local);
        const DateTime back = clock.ToUtc(local);
        EXPECT_EQ(back, utc) << "offset " << c.offset;
        EXPECT_EQ(back.kind, Kind::Utc);
    }

    FakeClock clock(DateTime::FromCivil(2024, 1, 1, 0, 0, 0, Kind::Utc), 3600);
    // The kind is left Unspecified here. Because == compares ticks only, the checks below tell
    // whether a conversion moved the time by the hour, not how the result is tagged.
    const DateTime noon = DateTime::FromCivil(2024, 1, 1, 12, 0, 0);
    // Values that already are what was asked for stay as they are.
    EXPECT_EQ(clock.ToLocal(DateTime{noon.ticks, Kind::Local}), noon);
    EXPECT_EQ(clock.ToUtc(DateTime{noon.ticks, Kind::Utc}), noon);
    // Unspecified reads as UTC going to local, and as local going to UTC.
    EXPECT_EQ(clock.ToLocal(noon).ToString(), "2024-01-01 13:00:00");
    EXPECT_EQ(clock.ToUtc(noon).ToString(), "2024-01-01 11:00:00");
    // At the ends of the range the conversion stops rather than wrapping.
    EXPECT_EQ(clock.ToUtc(DateTime{0, Kind::Local}), DateTime::MinValue());
    EXPECT_EQ(clock.ToLocal(DateTime{DateTime::kMaxTicks, Kind::Utc}), DateTime::MaxValue());
}

// ---------------------------------------------------------------------------------------------
// The system clock, in zones set through TZ (POSIX rules, so no zone files are needed).

class SystemClockZone : public testing::Test {
  protected:
    // Must run before UseZone changes the variable. The value is copied into a string because the
    // pointer from getenv may stop being valid after a later setenv.
    void SetUp() override {
        const char* tz = std::getenv("TZ");
        if (tz) savedTz = tz;
    }
    // An empty savedTz means TZ was not set at all, which differs from being set to an empty text,
    // so it is removed again. tzset then makes the C library reread the variable, otherwise later
    // tests in the process could run in this test's zone.
    void TearDown() override {
        if (savedTz) {
            setenv("TZ", savedTz->c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
    }
    // Leaves out tzset on purpose of the check: the clock itself has to notice the new zone.
    static void UseZone(const char* tz) { setenv("TZ", tz, 1); }

    std::optional<std::string> savedTz;
    SystemClock clock;
};

TEST_F(SystemClockZone, UtcNowIsTheSystemTime) {
    using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, DateTime::kTicksPerSecond>>;
    // Rounds the system time down to a whole tick and shifts it from the 1970 epoch to year 1,
    // giving the scale DateTime uses.
    auto systemTicks = [] {
        return std::chrono::floor<Ticks>(std::chrono::system_clock::now().time_since_epoch())
                   .count() +
               DateTime::FromCivil(1970, 1, 1).ticks;
    };
    // The clock's reading must fall between two direct readings. This holds as long as the system
    // time is not set back in between.
    const std::int64_t before = systemTicks();
    const DateTime now = clock.UtcNow();
    const std::int64_t after = systemTicks();
    EXPECT_EQ(now.kind, Kind::Utc);
    EXPECT_LE(before, now.ticks);
    EXPECT_LE(now.ticks, after);
}

TEST_F(SystemClockZone, FollowsTheZoneIncludingAChangeWhileRunning) {
    const DateTime moment = DateTime::FromCivil(2024, 7, 1, 12, 0, 0, Kind::Utc);
    UseZone("UTC0");
    EXPECT_EQ(clock.UtcOffsetSeconds(moment), 0);
    // POSIX counts offsets as positive to the west, so -5:30 means 5.5 hours ahead of UTC, or
    // 19'800 seconds.
    UseZone("<+0530>-5:30");
    EXPECT_EQ(clock.UtcOffsetSeconds(moment), 19'800);
    EXPECT_EQ(clock.ToLocal(moment).ToString(), "2024-07-01 17:30:00");
}

// US Eastern rules: 2024-03-10 02:00 local jumps to 03:00 (07:00 UTC); 2024-11-03 02:00
// local falls back to 01:00 (06:00 UTC).
TEST_F(SystemClockZone, DaylightSavingChangesConvertBothWays) {
    // EST is 5 hours behind UTC. Daylight time runs from the second Sunday in March to the first
    // Sunday in November, and both changes come at 02:00 local time because the rule gives no
    // other hour.
    UseZone("EST5EDT,M3.2.0,M11.1.0");
    EXPECT_EQ(clock.UtcOffsetSeconds(DateTime::FromCivil(2024, 1, 15)), -5 * 3600);
    EXPECT_EQ(clock.UtcOffsetSeconds(DateTime::FromCivil(2024, 7, 15)), -4 * 3600);

    struct Case {
        const char* local;
        const char* utc;
    };
    // Several cases sit right at a change. 01:59:59 EST is 06:59:59 UTC and 03:00:00 EDT is
    // 07:00:00 UTC: one second apart, though the local readings differ by more than an hour.
    const Case cases[] = {
        {"2024-03-10 01:59:59", "2024-03-10 06:59:59"},
        {"2024-03-10 02:30:00", "2024-03-10 07:30:00"},  // skipped: read as EST, i.e. 03:30 EDT
        {"2024-03-10 03:00:00", "2024-03-10 07:00:00"},
        {"2024-03-10 12:00:00", "2024-03-10 16:00:00"},
        {"2024-03-09 23:00:00", "2024-03-10 04:00:00"},
        {"2024-11-03 00:59:59", "2024-11-03 04:59:59"},
        {"2024-11-03 01:30:00", "2024-11-03 05:30:00"},  // repeated: the earlier, EDT moment
        {"2024-11-03 02:00:00", "2024-11-03 07:00:00"},
        {"2024-11-03 23:00:00", "2024-11-04 04:00:00"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(clock.ToUtc(*DateTime::Parse(c.local, Kind::Local)).ToString(), c.utc) << c.local;
    }

    // Every UTC moment across both changes reads back from its local reading, except the
    // hour after the fall-back change, whose local readings also belong to the hour before.
    for (const DateTime start : {DateTime::FromCivil(2024, 3, 9, 0, 0, 0, Kind::Utc),
                                 DateTime::FromCivil(2024, 11, 2, 0, 0, 0, Kind::Utc)}) {
        // 06:00 UTC reads 01:00 EST, and 05:00 UTC already read 01:00 EDT.
        const DateTime repeatedFrom = DateTime::FromCivil(2024, 11, 3, 6, 0, 0, Kind::Utc);
        // 192 quarter-hour steps make two days, and each change falls on the second of them.
        for (std::int64_t step = 0; step < 48 * 4; ++step) {
            const DateTime utc = start.AddTicks(step * kTicksPerHour / 4);
            if (utc >= repeatedFrom && utc < repeatedFrom.AddTicks(kTicksPerHour)) {
                // ToUtc picks the earlier of two matching moments. 06:30 UTC reads 01:30 local,
                // which converts back to 05:30 UTC.
                EXPECT_EQ(clock.ToUtc(clock.ToLocal(utc)), utc.AddTicks(-kTicksPerHour));
            } else {
                EXPECT_EQ(clock.ToUtc(clock.ToLocal(utc)), utc) << utc.ToString();
            }
        }
    }
}

}  // namespace
}  // namespace host
