/*
 * Checks Pair as an unordered couple: swapping the elements changes neither equality nor hash, so
 * either order finds the same entry in a hash container. Text and grid cells both serve as element
 * types.
 */
#include "grid/pair.hpp"

#include "grid/int2.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <unordered_set>

namespace Zarvo::Utils {
namespace {

// String literals must deduce to std::string; as const char* they would be compared by address and
// not by text.
static_assert(std::is_same_v<decltype(Pair("a", "b")), Pair<std::string>>);

TEST(Pair, TextPairIsUnordered) {
    struct Case {
        Pair<> l;
        Pair<> r;
        bool equal;
    };
    const Case cases[] = {
        {{"x", "y"}, {"x", "y"}, true},  {{"x", "y"}, {"y", "x"}, true},
        {{"x", "x"}, {"x", "x"}, true},  {{"x", "x"}, {"x", "y"}, false},
        {{"x", "y"}, {"y", "y"}, false}, {{"x", "y"}, {"x", "z"}, false},
        {{"a", "B"}, {"A", "b"}, false},  // compared ordinally, case counts
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.l.a + "," + k.l.b + " vs " + k.r.a + "," + k.r.b);
        EXPECT_EQ(k.l == k.r, k.equal);
        EXPECT_EQ(k.r == k.l, k.equal);
        EXPECT_EQ(k.l != k.r, !k.equal);
        // Only equal pairs must agree on the hash; unequal ones may collide, so nothing is
        // asserted for them.
        if (k.equal) {
            EXPECT_EQ(k.l.GetHashCode(), k.r.GetHashCode());
        }
    }
    const Pair<> p("x", "y");
    // Addition gives the same result in either order, which keeps the hash in step with the
    // unordered equality.
    EXPECT_EQ(p.GetHashCode(), std::hash<std::string>{}("x") + std::hash<std::string>{}("y"));
}

TEST(Pair, KeysHashContainersInEitherOrder) {
    std::unordered_map<Pair<>, int> combos;
    combos[Pair("Bomb", "Rocket")] = 3;
    EXPECT_EQ(combos.count(Pair("Rocket", "Bomb")), 1u);

    std::unordered_set<Pair<int2>> walls;
    walls.insert({int2(1, 1), int2(1, 2)});
    // The swapped pair is a duplicate, so three inserts leave two walls.
    walls.insert({int2(1, 2), int2(1, 1)});
    walls.insert({int2(1, 1), int2(2, 1)});
    EXPECT_EQ(walls.size(), 2u);
    EXPECT_TRUE(walls.contains({int2(2, 1), int2(1, 1)}));
}

TEST(Pair, SameInstanceIsEqualEvenWhenItsElementsAreNot) {
    // NaN is unequal to itself, so p == p can hold only because the same object is recognised
    // first; the copy is compared by elements and fails.
    const Pair<double> p(std::nan(""), 1.0);
    EXPECT_TRUE(p == p);
    EXPECT_FALSE(p == Pair<double>(p));
}

}  // namespace
}  // namespace Zarvo::Utils
