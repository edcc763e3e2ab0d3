/*
 * Makes sure that a chip caught by several power-ups pays its points once. The first case calls
 * each hit method directly on a fresh chip and on one already being destroyed; the second sets off
 * two power-ups with overlapping areas and compares the score with the chips that are gone. Both
 * use a fixed board of 5 x 3 cells that does not refill, so the points can be counted exactly.
 */
#include "chips/bomb_support.hpp"

#include "chips/cross_bomb.hpp"
#include "chips/ladybird.hpp"
#include "chips/powerup_fixture.hpp"
#include "chips/simple_bomb.hpp"

#include <gtest/gtest.h>

#include <functional>

namespace Zarvo {
namespace {

using testing::BoardFixture;

// No generators and no three alike: what scores is what the power-ups hit.
const std::vector<std::string> kQuiet{"R G B R G", "B R G B R", "G B R G B"};

TEST(BombSupport, EveryPowerUpsHitLeavesAChipAlreadyBeingDestroyedUnscored) {
    struct Case {
        // SimpleBomb is listed twice because it has two methods that hit a cell, and both must
        // keep the rule.
        const char* kind;
        int points;
        std::function<void(Chip& powerup, Utils::int2 at)> hit;
    };
    const Case cases[] = {
        {"SimpleBomb", 3,
         [](Chip& p, Utils::int2 at) { p.node().GetComponent<SimpleBomb>()->NeighborMustDie(at); }},
        {"SimpleBomb", 3,
         [](Chip& p, Utils::int2 at) { p.node().GetComponent<SimpleBomb>()->Crush(at); }},
        {"CrossBomb", 3,
         [](Chip& p, Utils::int2 at) { p.node().GetComponent<CrossBomb>()->Crush(at, ""); }},
        {"Ladybird", 30,
         [](Chip& p, Utils::int2 at) { p.node().GetComponent<Ladybird>()->Crush(at); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        BoardFixture board;
        ASSERT_TRUE(board.Build(kQuiet));
        Chip* powerup = testing::Place(board, 0, 0, c.kind);
        board.Step();
        const int start = board.session->score;

        host::Weak<Chip> fresh = board.ChipAt(2, 1);
        // No frame passes between the hit and the checks: points and the destroying flag must be
        // set within the call.
        c.hit(*powerup, {2, 1});
        EXPECT_EQ(board.session->score - start, c.points);
        ASSERT_TRUE(fresh);
        EXPECT_TRUE(fresh->destroying);

        // Taken by another blast a moment before: its points were given there.
        host::Weak<Chip> going = board.ChipAt(3, 1);
        // Destroying a chip directly adds no points, so the total must stay at what the first hit
        // gave.
        going->DestroyChip();
        ASSERT_TRUE(going->destroying);
        c.hit(*powerup, {3, 1});
        EXPECT_EQ(board.session->score - start, c.points);
    }
}

TEST(BombSupport, OverlappingBlastsScoreEachChipOnce) {
    struct Case {
        const char* name;
        const char* first;
        const char* second;
        // Two blocks of 3 x 3 cover all 15 cells, less the two bombs: 13. One block of 9 plus (3,
        // 1) and (4, 1) of the swept row makes 11, less two: 9.
        int gone;  // chips destroyed besides the two power-ups
    };
    // The bombs sit at (1, 1) and (3, 1); their blocks share column 2. A horizontal line bomb
    // at (3, 1) sweeps row 1, through the simple bomb's block.
    const Case cases[] = {
        {"two bombs", "SimpleBomb", "SimpleBomb", 13},
        {"a bomb and a line bomb", "SimpleBomb", "HorizontalBomb", 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BoardFixture board;
        testing::AddPowerupLetters(board);
        ASSERT_TRUE(board.Build(kQuiet));
        Chip* first = testing::Place(board, 1, 1, c.first);
        Chip* second = testing::Place(board, 3, 1, c.second);
        board.Step();
        board.session->EventCounter();
        // Both are set off in the same frame, before either blast can reach the other power-up.
        first->DestroyChip();
        second->DestroyChip();
        testing::ExpectRest(board);
        int left = 0;
        for (const std::string& row : board.Rows())
            left += static_cast<int>(std::count_if(row.begin(), row.end(),
                                                   [](char ch) { return ch != ' ' && ch != '_'; }));
        EXPECT_EQ(15 - 2 - left, c.gone);
        // 39 and 27 points. If column 2 were paid for twice, the two bombs would give 48.
        EXPECT_EQ(board.session->score, 3 * c.gone);
    }
}

}  // namespace
}  // namespace Zarvo
