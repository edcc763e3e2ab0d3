/*
 * Checks the grid coordinate int2 as a plain value: comparison, hashing, named constants,
 * arithmetic with cells and sides, range tests, text and cloning. The tests share no state.
 * Equality looks at both components in order, while the hash is only their sum, so different cells
 * may collide; the last test relies on both at once by using cells as map keys.
 */
#include "grid/int2.hpp"

#include <gtest/gtest.h>

#include <climits>
#include <type_traits>
#include <unordered_map>

namespace Zarvo::Utils {
namespace {

TEST(Int2, EqualityIsByValueAndHashIsTheSum) {
    EXPECT_EQ(int2(2, 3), int2(2, 3));
    EXPECT_FALSE(int2(2, 3) != int2(2, 3));
    EXPECT_NE(int2(2, 3), int2(3, 2));
    EXPECT_FALSE(int2(2, 3) == int2(3, 2));
    EXPECT_EQ(int2(2, 3).GetHashCode(), 5);
    EXPECT_EQ(int2(3, 2).GetHashCode(), 5);
    EXPECT_EQ(int2(-4, 1).GetHashCode(), -3);
    // The sum wraps at 32 bits rather than overflowing.
    EXPECT_EQ(int2(INT_MAX, 1).GetHashCode(), INT_MIN);
    // INT_MIN + INT_MIN wraps to 0, so Null has the same hash as int2(0, 0) and only equality
    // tells them apart.
    EXPECT_EQ(int2::Null.GetHashCode(), 0);
    EXPECT_EQ(std::hash<int2>{}(int2(2, 3)), std::hash<int2>{}(int2(3, 2)));
}

TEST(Int2, ConstantsAreSharedAndReadOnly) {
    static_assert(std::is_const_v<decltype(int2::right)>);
    static_assert(std::is_const_v<decltype(int2::Null)>);
    EXPECT_EQ(int2(), int2(0, 0));
    EXPECT_EQ(int2::right, int2(1, 0));
    EXPECT_EQ(int2::up, int2(0, 1));
    EXPECT_EQ(int2::left, int2(-1, 0));
    EXPECT_EQ(int2::down, int2(0, -1));
    EXPECT_EQ(int2::Null, int2(INT_MIN, INT_MIN));
}

TEST(Int2, NullDiffersFromEveryBoardCell) {
    for (int x = 0; x < 12; ++x)
        for (int y = 0; y < 12; ++y)
            EXPECT_NE(int2::Null, int2(x, y)) << x << "," << y;
    // One INT_MIN component is not enough to make a cell equal to Null; both must match.
    EXPECT_NE(int2::Null, int2(INT_MIN, 0));
    EXPECT_NE(int2::Null, int2(0, INT_MIN));
}

TEST(Int2, Arithmetic) {
    const int2 a(3, -2);
    const int2 b(-1, 5);
    EXPECT_EQ(a + b, int2(2, 3));
    EXPECT_EQ(a - b, int2(4, -7));
    EXPECT_EQ(a * 3, int2(9, -6));
    EXPECT_EQ(-2 * a, int2(-6, 4));
    // TopLeft stands for the offset (-1, 1), so (3, -2) becomes (2, -1) when it is added and (4,
    // -3) when it is subtracted.
    EXPECT_EQ(a + Side::TopLeft, int2(2, -1));
    EXPECT_EQ(a - Side::TopLeft, int2(4, -3));
    EXPECT_EQ(a + Side::Bottom, int2(3, -3));
    EXPECT_EQ(a + Side::Null, a);
    // Stepping off Null must not be undefined behaviour.
    EXPECT_EQ(int2::Null - Side::Right, int2(INT_MAX, INT_MIN));
}

TEST(Int2, IsItHitIncludesBothEnds) {
    struct Case {
        int2 c;
        bool hit;
    };
    const Case cases[] = {
        {{0, 0}, true},  {{4, 7}, true},   {{2, 3}, true},  {{-1, 3}, false},
        {{5, 3}, false}, {{2, -1}, false}, {{2, 8}, false}, {int2::Null, false},
    };
    for (const Case& k : cases)
        EXPECT_EQ(k.c.IsItHit(0, 0, 4, 7), k.hit) << k.c;
}

TEST(Int2, TextAndClone) {
    EXPECT_EQ(int2(3, 5).ToString(), "(3, 5)");
    EXPECT_EQ(int2(-1, 0).ToString(), "(-1, 0)");
    const int2 original(7, 8);
    int2 clone = original.GetClone();
    EXPECT_EQ(clone, original);
    clone.x = 1;
    EXPECT_EQ(original, int2(7, 8));
}

TEST(Int2, KeysAHashMap) {
    std::unordered_map<int2, int> cells;
    cells[int2(2, 3)] = 1;
    cells[int2(3, 2)] = 2;  // same hash, different key
    // Finds the entry made two lines up, so 1 + 10 gives 11 and the map still holds two cells.
    cells[int2(2, 3)] += 10;
    EXPECT_EQ(cells.size(), 2u);
    EXPECT_EQ(cells.at(int2(2, 3)), 11);
    EXPECT_EQ(cells.at(int2(3, 2)), 2);
    EXPECT_EQ(cells.count(int2::Null), 0u);
}

}  // namespace
}  // namespace Zarvo::Utils
