#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace host {

/// What a DateTime's wall reading is relative to.
enum class DateTimeKind { Unspecified, Utc, Local };

/// A calendar reading, proleptic Gregorian: month 1-12, day 1-31, hour 0-23, minute and
/// second 0-59.
struct CivilTime {
    int year = 1;
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;

    friend bool operator==(const CivilTime&, const CivilTime&) = default;
};

/// A wall-clock moment: 100-nanosecond ticks since 0001-01-01 00:00:00 of its kind's
/// clock, from MinValue (0001-01-01 00:00:00) to MaxValue (9999-12-31 23:59:59.9999999).
/// Comparisons look at the ticks only, not at the kind.
struct DateTime {
    static constexpr std::int64_t kTicksPerSecond = 10'000'000;
    static constexpr std::int64_t kTicksPerDay = 86'400 * kTicksPerSecond;
    static constexpr std::int64_t kMaxTicks = 3'652'059 * kTicksPerDay - 1;

    std::int64_t ticks = 0;
    DateTimeKind kind = DateTimeKind::Unspecified;

    /// 0001-01-01 00:00:00, Unspecified.
    static constexpr DateTime MinValue() { return {}; }
    /// 9999-12-31 23:59:59.9999999, Unspecified.
    static constexpr DateTime MaxValue() { return {kMaxTicks, DateTimeKind::Unspecified}; }

    /// The moment of a calendar reading. Throws std::out_of_range when a field is outside
    /// its range (year 1-9999, a day the month does not have, second 60, ...).
    static DateTime FromCivil(int year, int month, int day, int hour = 0, int minute = 0,
                              int second = 0, DateTimeKind kind = DateTimeKind::Unspecified);
    static DateTime FromCivil(const CivilTime& civil,
                              DateTimeKind kind = DateTimeKind::Unspecified);

    /// Reads "YYYY-MM-DD HH:MM:SS" or "YYYY-MM-DD" (midnight), as written by ToString and
    /// ToDateString; nullopt for any other text or an impossible date.
    static std::optional<DateTime> Parse(std::string_view text,
                                         DateTimeKind kind = DateTimeKind::Unspecified);

    /// The calendar reading, whole seconds (the sub-second ticks are dropped).
    CivilTime ToCivil() const;

    /// This moment moved by `seconds`, rounded to the nearest tick, same kind. Results beyond
    /// MinValue or MaxValue stop there; NaN seconds change nothing.
    DateTime AddSeconds(double seconds) const;
    /// This moment moved by `ticks`, same kind; stops at MinValue and MaxValue.
    DateTime AddTicks(std::int64_t delta) const;

    /// Seconds from `earlier` to this moment (negative when `earlier` is later); kinds are
    /// not converted, so compare values of the same kind.
    double SecondsSince(DateTime earlier) const;

    /// "YYYY-MM-DD HH:MM:SS" (whole seconds, truncated).
    std::string ToString() const;
    /// "YYYY-MM-DD".
    std::string ToDateString() const;

    friend constexpr bool operator==(DateTime a, DateTime b) { return a.ticks == b.ticks; }
    friend constexpr std::strong_ordering operator<=>(DateTime a, DateTime b) {
        return a.ticks <=> b.ticks;
    }
};

/// The wall clock and the local time zone. Game code gets one handed in and never reads the
/// system clock itself, so tests can fix the date and the zone.
class Clock {
  public:
    virtual ~Clock() = default;

    /// The current moment, kind Utc.
    virtual DateTime UtcNow() const = 0;
    /// Seconds east of UTC of the local zone at `utcMoment` (daylight saving included), so
    /// that local = utc + offset. Used to turn stored UTC values back into local ones.
    virtual std::int32_t UtcOffsetSeconds(DateTime utcMoment) const = 0;

    /// The current local wall-clock reading, kind Local.
    DateTime LocalNow() const { return ToLocal(UtcNow()); }

    /// The local reading of a UTC moment, kind Local. A Local value is returned as it is;
    /// an Unspecified one is taken as UTC.
    DateTime ToLocal(DateTime utc) const;
    /// The UTC moment of a local reading, kind Utc. A Utc value is returned as it is; an
    /// Unspecified one is taken as local. A reading that a forward zone change skips is read
    /// with the offset before the change (02:30 on a spring-forward night means 03:30); a
    /// reading that a backward change repeats means the earlier of its two moments.
    DateTime ToUtc(DateTime local) const;
};

/// The operating system's clock and zone. The zone is looked up on every call, so a zone
/// change while the game runs is picked up.
class SystemClock : public Clock {
  public:
    DateTime UtcNow() const override;
    std::int32_t UtcOffsetSeconds(DateTime utcMoment) const override;
};

/// A clock for tests: time moves only when told, in a zone with one fixed offset.
class FakeClock : public Clock {
  public:
    explicit FakeClock(DateTime utcNow = DateTime::FromCivil(2024, 1, 1, 12, 0, 0,
                                                             DateTimeKind::Utc),
                       std::int32_t utcOffsetSeconds = 0)
        : now_(utcNow), offset_(utcOffsetSeconds) {
        now_.kind = DateTimeKind::Utc;
    }

    DateTime UtcNow() const override { return now_; }
    std::int32_t UtcOffsetSeconds(DateTime) const override { return offset_; }

    void SetUtcNow(DateTime utcNow) { now_ = {utcNow.ticks, DateTimeKind::Utc}; }
    void SetUtcOffsetSeconds(std::int32_t seconds) { offset_ = seconds; }
    /// Moves the clock by `seconds` (negative goes back).
    void Advance(double seconds) { now_ = now_.AddSeconds(seconds); }

  private:
    DateTime now_;
    std::int32_t offset_;
};

}  // namespace host
