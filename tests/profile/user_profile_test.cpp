/*
 * Pins down the rules of the in-memory profile, without store or clock. Reads of absent items and
 * scores give zero and leave the maps as they were, item counts are replaced or added to, and
 * scores can only rise. The emptiness test and the text form are built from the same fields.
 */
#include "profile/user_profile.hpp"

#include <gtest/gtest.h>

namespace Zarvo {
namespace {

TEST(UserProfile, ReadingAnAbsentItemGivesZeroAndCreatesNoEntry) {
    UserProfile profile;
    EXPECT_EQ(profile.Get("life"), 0);
    EXPECT_TRUE(profile.inventory.empty());

    profile.Set("seed", 100);
    profile.Set("life", 0);
    profile.Set("seed", -3);  // no bounds: callers keep counts meaningful
    EXPECT_EQ(profile.Get("seed"), -3);
    ASSERT_EQ(profile.inventory.size(), 2u);
    EXPECT_EQ(profile.inventory.begin()->first, "seed") << "replacing keeps the entry's place";

    profile.Add("life", 2);
    profile.Add("spin", 2147483647);
    // 2147483647 + 1 would overflow a 32-bit integer; the sum stops at the maximum instead of
    // wrapping to a negative count.
    profile.Add("spin", 1);
    EXPECT_EQ(profile.Get("life"), 2);
    EXPECT_EQ(profile.Get("spin"), 2147483647) << "a sum past the 32-bit range is held at it";
}

TEST(UserProfile, SetScoreNeverLowersAStoredScore) {
    UserProfile profile;
    EXPECT_EQ(profile.GetScore(3), 0);
    EXPECT_TRUE(profile.score.empty());

    profile.SetScore(3, 500);
    profile.SetScore(3, 200);
    EXPECT_EQ(profile.GetScore(3), 500);
    profile.SetScore(3, 900);
    EXPECT_EQ(profile.GetScore(3), 900);

    // An absent score counts as 0, so -5 does not beat it, yet the level still gets an entry.
    profile.SetScore(4, -5);
    EXPECT_EQ(profile.GetScore(4), 0);
    EXPECT_TRUE(profile.score.Contains(4)) << "a negative first value stores 0";
}

TEST(UserProfile, IsEmptyUntilALevelOrAnItemIsOwned) {
    UserProfile fresh;
    EXPECT_TRUE(fresh.IsEmpty());

    UserProfile zeroCounts;
    // Entries alone do not count as owning something: a count must be above zero, and the level
    // must be past the initial 1.
    zeroCounts.Set("life", 0);
    zeroCounts.Set("seed", -2);
    EXPECT_TRUE(zeroCounts.IsEmpty());

    UserProfile oneItem;
    oneItem.Set("spoon", 1);
    EXPECT_FALSE(oneItem.IsEmpty());

    UserProfile advanced;
    advanced.current_level = 2;
    EXPECT_FALSE(advanced.IsEmpty());
}

TEST(UserProfile, ToStringListsTheSevenPartsInOrder) {
    UserProfile profile;
    profile.name = "Zoe";
    profile.facebookID = "fb1";
    profile.current_level = 7;
    profile.SetScore(1, 10);
    profile.SetScore(2, 20);
    profile.lastSave = host::DateTime::FromCivil(2024, 3, 4, 5, 6, 7, host::DateTimeKind::Utc);
    profile.next_life_time = host::DateTime::FromCivil(2024, 3, 5, 1, 2, 3);
    profile.daily_raward = host::DateTime::FromCivil(1971, 1, 1, 10);
    // The last save is printed with its time, the other two dates without. The inventory is not
    // part of the text.
    EXPECT_EQ(profile.ToString(),
              "Name: Zoe, Facebook ID: fb1, Current level: 7, Score count: 2, "
              "Last save: 2024-03-04 05:06:07, Next life time: 2024-03-05, "
              "Daily reward: 1971-01-01");
}

}  // namespace
}  // namespace Zarvo
