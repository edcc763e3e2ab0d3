/*
 * Checks the arithmetic that turns overdue time into lives. Each call takes the current lives, the
 * next due time, the present, a limit and a period in ticks, and returns the new lives, how many
 * were added and the next due time. The clock is passed in, so fixed dates make the results
 * repeatable.
 */
#include "profile/life_refill.hpp"

#include <gtest/gtest.h>

namespace Zarvo {
namespace {

using host::DateTime;
using host::DateTimeKind;

const DateTime kNow = DateTime::FromCivil(2024, 6, 1, 12, 0, 0, DateTimeKind::Local);
const std::int64_t kPeriod = LifeRefill::PeriodTicks(30);

TEST(LifeRefill, EveryOverdueLifeArrivesInOnePassUpToTheLimit) {
    // Due times fall 3, 2, 1 and 0 periods ago, so four lives are due, but a limit of 5 leaves
    // room for three.
    const DateTime due = kNow.AddTicks(-3 * kPeriod);
    const LifeRefill r = LifeRefill::Tick(2, due, kNow, 5, kPeriod);
    EXPECT_EQ(r.lives, 5);
    EXPECT_EQ(r.added, 3);
    EXPECT_EQ(r.next_life_time, kNow.AddTicks(kPeriod)) << "full lives: now plus one period";
    EXPECT_EQ(r.next_life_time.kind, DateTimeKind::Local);
}

TEST(LifeRefill, OneLifeFallsDueOnePeriodAfterThePreviousDueTime) {
    const DateTime due = kNow.AddSeconds(10 * 60);
    const LifeRefill before = LifeRefill::Tick(2, due, kNow, 5, kPeriod);
    EXPECT_EQ(before.lives, 2);
    EXPECT_EQ(before.next_life_time, due);

    const DateTime later = due.AddSeconds(1);
    const LifeRefill after = LifeRefill::Tick(2, due, later, 5, kPeriod);
    EXPECT_EQ(after.lives, 3);
    // Due at 12:10:00 and seen at 12:10:01, the next life comes at 12:40:00, so late checks do not
    // add up to a drift.
    EXPECT_EQ(after.next_life_time, due.AddTicks(kPeriod)) << "not one period after now";

    const LifeRefill exactly = LifeRefill::Tick(2, due, due, 5, kPeriod);
    EXPECT_EQ(exactly.lives, 3) << "a due time equal to now counts as reached";
}

TEST(LifeRefill, LivesAtOrAboveTheLimitOnlyMoveTheDueTime) {
    // At the limit and above it: a surplus sixth life is kept, and nine overdue periods add
    // nothing.
    for (int lives : {5, 6}) {
        const LifeRefill r = LifeRefill::Tick(lives, kNow.AddTicks(-9 * kPeriod), kNow, 5, kPeriod);
        EXPECT_EQ(r.lives, lives);
        EXPECT_EQ(r.added, 0);
        EXPECT_EQ(r.next_life_time, kNow.AddTicks(kPeriod));
    }
}

TEST(LifeRefill, AFreshProfileWithTheMinimumDateFillsUpAtOnce) {
    const LifeRefill r = LifeRefill::Tick(0, DateTime::MinValue(), kNow, 5, kPeriod);
    EXPECT_EQ(r.lives, 5);
    EXPECT_EQ(r.next_life_time, kNow.AddTicks(kPeriod));

    // A limit far above what fell due since year 1: only the lives that fell due arrive.
    const LifeRefill huge = LifeRefill::Tick(0, DateTime::MinValue(), kNow, 2'000'000'000, kPeriod);
    // The extra one is the life due at tick zero: after 3.5 periods, those at 0, 1, 2 and 3 have
    // arrived, which makes four.
    EXPECT_EQ(huge.lives, kNow.ticks / kPeriod + 1);
    EXPECT_GT(huge.next_life_time, kNow);
    EXPECT_LE(huge.next_life_time, kNow.AddTicks(kPeriod));
}

TEST(LifeRefill, ZeroOrNegativeMinutesMeanNoWait) {
    EXPECT_EQ(LifeRefill::PeriodTicks(-4), 0);
    EXPECT_EQ(LifeRefill::PeriodTicks(1), 60 * DateTime::kTicksPerSecond);
    // With a zero period the due time cannot move past now, so only the limit ends the refill.
    const LifeRefill r = LifeRefill::Tick(1, kNow, kNow, 5, 0);
    EXPECT_EQ(r.lives, 5);
}

}  // namespace
}  // namespace Zarvo
