#include "host/clock.hpp"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <stdexcept>

namespace host {

namespace {

// Day 0 is 0001-01-01; the Unix epoch falls on day 719162.
constexpr std::int64_t kUnixEpochDay = 719'162;
constexpr std::int64_t kUnixEpochTicks = kUnixEpochDay * DateTime::kTicksPerDay;

constexpr std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    const std::int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

// Howard Hinnant's days_from_civil and civil_from_days, counted from 1970-01-01: exact for
// the whole proleptic Gregorian calendar without tables or loops.
constexpr std::int64_t DaysFromCivil(std::int64_t y, int m, int d) {
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yoe = y - era * 400;
    const std::int64_t doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146'097 + doe - 719'468;
}

struct YearMonthDay {
    std::int64_t year;
    int month;
    int day;
};

constexpr YearMonthDay CivilFromDays(std::int64_t z) {
    z += 719'468;
    const std::int64_t era = (z >= 0 ? z : z - 146'096) / 146'097;
    const std::int64_t doe = z - era * 146'097;
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36'524 - doe / 146'096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    const auto day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    const auto month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    return {yoe + era * 400 + (month <= 2), month, day};
}

constexpr bool IsLeapYear(int year) {
    return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

constexpr int DaysInMonth(int year, int month) {
    constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

constexpr bool IsValid(const CivilTime& c) {
    return c.year >= 1 && c.year <= 9999 && c.month >= 1 && c.month <= 12 && c.day >= 1 &&
           c.day <= DaysInMonth(c.year, c.month) && c.hour >= 0 && c.hour <= 23 && c.minute >= 0 &&
           c.minute <= 59 && c.second >= 0 && c.second <= 59;
}

DateTime FromValidCivil(const CivilTime& c, DateTimeKind kind) {
    const std::int64_t day = DaysFromCivil(c.year, c.month, c.day) + kUnixEpochDay;
    const std::int64_t second = c.hour * 3600 + c.minute * 60 + c.second;
    return {day * DateTime::kTicksPerDay + second * DateTime::kTicksPerSecond, kind};
}

// Reads exactly `count` decimal digits at `at`; -1 when any is not a digit.
int Digits(std::string_view text, std::size_t at, std::size_t count) {
    int value = 0;
    for (std::size_t i = at; i < at + count; ++i) {
        if (text[i] < '0' || text[i] > '9') return -1;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

}  // namespace

DateTime DateTime::FromCivil(int year, int month, int day, int hour, int minute, int second,
                             DateTimeKind kind) {
    return FromCivil(CivilTime{year, month, day, hour, minute, second}, kind);
}

DateTime DateTime::FromCivil(const CivilTime& civil, DateTimeKind kind) {
    if (!IsValid(civil)) {
        char text[96];
        std::snprintf(text, sizeof text, "DateTime::FromCivil: no such time %d-%d-%d %d:%d:%d",
                      civil.year, civil.month, civil.day, civil.hour, civil.minute, civil.second);
        throw std::out_of_range(text);
    }
    return FromValidCivil(civil, kind);
}

std::optional<DateTime> DateTime::Parse(std::string_view text, DateTimeKind kind) {
    if (text.size() != 10 && text.size() != 19) return std::nullopt;
    if (text[4] != '-' || text[7] != '-') return std::nullopt;
    CivilTime c{Digits(text, 0, 4), Digits(text, 5, 2), Digits(text, 8, 2), 0, 0, 0};
    if (text.size() == 19) {
        if (text[10] != ' ' || text[13] != ':' || text[16] != ':') return std::nullopt;
        c.hour = Digits(text, 11, 2);
        c.minute = Digits(text, 14, 2);
        c.second = Digits(text, 17, 2);
    }
    if (!IsValid(c)) return std::nullopt;
    return FromValidCivil(c, kind);
}

CivilTime DateTime::ToCivil() const {
    const std::int64_t day = FloorDiv(ticks, kTicksPerDay);
    const std::int64_t secondOfDay = (ticks - day * kTicksPerDay) / kTicksPerSecond;
    const YearMonthDay ymd = CivilFromDays(day - kUnixEpochDay);
    return {static_cast<int>(ymd.year),
            ymd.month,
            ymd.day,
            static_cast<int>(secondOfDay / 3600),
            static_cast<int>(secondOfDay / 60 % 60),
            static_cast<int>(secondOfDay % 60)};
}

DateTime DateTime::AddTicks(std::int64_t delta) const {
    std::int64_t result = 0;
    if (__builtin_add_overflow(ticks, delta, &result)) result = delta > 0 ? kMaxTicks : 0;
    if (result < 0) result = 0;
    if (result > kMaxTicks) result = kMaxTicks;
    return {result, kind};
}

DateTime DateTime::AddSeconds(double seconds) const {
    if (std::isnan(seconds)) return *this;
    // Any move longer than the whole range lands on an end; clamping first keeps the
    // conversion to integer ticks defined.
    constexpr double kLimit = 2.0 * static_cast<double>(kMaxTicks);
    const double delta = seconds * static_cast<double>(kTicksPerSecond);
    return AddTicks(std::llround(delta > kLimit ? kLimit : delta < -kLimit ? -kLimit : delta));
}

double DateTime::SecondsSince(DateTime earlier) const {
    std::int64_t difference = 0;
    // Subtract as integers so nearby moments far from year 1 keep every tick; doubles only
    // for values outside the range, where the integers would overflow.
    if (__builtin_sub_overflow(ticks, earlier.ticks, &difference)) {
        return (static_cast<double>(ticks) - static_cast<double>(earlier.ticks)) /
               static_cast<double>(kTicksPerSecond);
    }
    return static_cast<double>(difference) / static_cast<double>(kTicksPerSecond);
}

std::string DateTime::ToString() const {
    const CivilTime c = ToCivil();
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", c.year, c.month, c.day,
                  c.hour, c.minute, c.second);
    return text;
}

std::string DateTime::ToDateString() const {
    const CivilTime c = ToCivil();
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", c.year, c.month, c.day);
    return text;
}

// ---------------------------------------------------------------------------------------------

DateTime Clock::ToLocal(DateTime utc) const {
    if (utc.kind == DateTimeKind::Local) return utc;
    const std::int64_t offset = UtcOffsetSeconds(utc);
    return {utc.AddTicks(offset * DateTime::kTicksPerSecond).ticks, DateTimeKind::Local};
}

DateTime Clock::ToUtc(DateTime local) const {
    if (local.kind == DateTimeKind::Utc) return local;
    // The offset belongs to the UTC moment we are looking for. Zones change offset at most
    // once in any two days, so the offsets a day either side are the only candidates: `before`
    // is in force until a change near this reading, `after` from it on.
    auto minus = [&](std::int64_t offsetSeconds) {
        return DateTime{local.AddTicks(-offsetSeconds * DateTime::kTicksPerSecond).ticks,
                        DateTimeKind::Utc};
    };
    const std::int64_t before = UtcOffsetSeconds(local.AddTicks(-DateTime::kTicksPerDay));
    const std::int64_t after = UtcOffsetSeconds(local.AddTicks(DateTime::kTicksPerDay));
    const DateTime withBefore = minus(before);
    if (before == after) return withBefore;
    const DateTime withAfter = minus(after);
    const bool beforeFits = UtcOffsetSeconds(withBefore) == before;
    const bool afterFits = UtcOffsetSeconds(withAfter) == after;
    // Only `after` fits: the reading is past the change. Both fit: a repeated reading, and
    // the old offset gives the earlier moment. Neither fits: a skipped reading, and the old
    // offset moves it forward past the gap.
    return afterFits && !beforeFits ? withAfter : withBefore;
}

// ---------------------------------------------------------------------------------------------

DateTime SystemClock::UtcNow() const {
    using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, DateTime::kTicksPerSecond>>;
    const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
    return {kUnixEpochTicks + std::chrono::floor<Ticks>(sinceEpoch).count(), DateTimeKind::Utc};
}

std::int32_t SystemClock::UtcOffsetSeconds(DateTime utcMoment) const {
    const auto seconds = static_cast<std::time_t>(
        FloorDiv(utcMoment.ticks - kUnixEpochTicks, DateTime::kTicksPerSecond));
    // Re-reads TZ and the zone files, so a zone change while the game runs is seen.
    tzset();
    std::tm local{};
    if (localtime_r(&seconds, &local) == nullptr) return 0;
    return static_cast<std::int32_t>(local.tm_gmtoff);
}

}  // namespace host
