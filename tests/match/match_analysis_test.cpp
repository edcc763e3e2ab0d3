/*
 * Checks which matches are found on boards drawn as rows of letters, where the first row is the
 * top one and y counts up from the bottom. MatchAnaliz looks for lines through one slot,
 * MatchSquareAnaliz looks for squares, and FindSolutions searches the whole board and reports a
 * match once for each cell that sees it. The board has to be built before slots or chips are
 * looked up, and special chips are made by changing a built chip. The last test holds the
 * board-wide search against the one-cell analyses on scrambled boards.
 */
#include "match/match_fixture.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

namespace Zarvo {
namespace {

using testing::BoardFixture;
using testing::BoardSpec;
using testing::Cells;
using testing::Filled;
using Utils::int2;
using Solution = SessionAssistant::Solution;

// Keeps the order of the search and may return several solutions, since a cell can be on a line
// and in a square at once. Callers use at(0), which throws if the cell has none.
std::vector<Solution> From(const std::vector<Solution>& all, int x, int y) {
    std::vector<Solution> out;
    std::copy_if(all.begin(), all.end(), std::back_inserter(out),
                 [&](const Solution& s) { return s.x == x && s.y == y; });
    return out;
}

TEST(MatchAnalysis, LineOfThreeIsReportedFromEachOfItsCells) {
    BoardFixture board;
    ASSERT_TRUE(board.Build(Filled({"- - - - -", "- R R R -", "- - - - -"})));
    const std::vector<Solution> found = board.session->FindSolutions();
    // One match gives three solutions, one for each of its cells. Merging them is left to
    // MatchSolutions.
    ASSERT_EQ(found.size(), 3u);
    for (const Solution& s : found) {
        EXPECT_EQ(s.count, 3);
        EXPECT_TRUE(s.h);
        EXPECT_FALSE(s.v);
        EXPECT_FALSE(s.q);
        EXPECT_EQ(s.id, 0);
        EXPECT_EQ(s.y, 1);
        EXPECT_EQ(s.potential, 6);  // target None, no blocks: 2 per simple chip
    }
    EXPECT_EQ(found[0].x, 1);  // cell order: bottom row first, left to right
    const Solution middle = From(found, 2, 1).at(0);
    // The analysed chip comes first, then those to its right, then those to its left.
    EXPECT_EQ(Cells(middle), (std::vector<int2>{{2, 1}, {3, 1}, {1, 1}}));
}

TEST(MatchAnalysis, VerticalLineKeepsOnlyItsOwnAxis) {
    BoardFixture board;
    // A lone partner to the right of the middle chip adds nothing.
    ASSERT_TRUE(board.Build(Filled({"- R - -", "- R R -", "- R - -", "- - - -"})));
    // The middle chip sees two reds across, (1,2) and (2,2), which is short of three, so that
    // partner is left out of both the flags and the chips. Up comes before down in the list.
    const auto line = board.session->MatchAnaliz(board.SlotAt(1, 2));
    ASSERT_TRUE(line);
    EXPECT_TRUE(line->v);
    EXPECT_FALSE(line->h);
    EXPECT_EQ(Cells(*line), (std::vector<int2>{{1, 2}, {1, 3}, {1, 1}}));
}

TEST(MatchAnalysis, LOfFiveIsWholeFromTheCornerAndALineFromTheArms) {
    BoardFixture board;
    ASSERT_TRUE(board.Build(Filled({"- R - - -", "- R - - -", "- R R R -", "- - - - -"})));
    const auto corner = board.session->MatchAnaliz(board.SlotAt(1, 1));
    ASSERT_TRUE(corner);
    EXPECT_EQ(corner->count, 5);
    EXPECT_TRUE(corner->h && corner->v);
    // Both arms hold three chips and share the corner, so the count is 3 + 3 - 1 = 5. The
    // horizontal arm is listed before the vertical one.
    EXPECT_EQ(Cells(*corner), (std::vector<int2>{{1, 1}, {2, 1}, {3, 1}, {1, 2}, {1, 3}}));
    // From the tip of an arm only that arm is a line. The other arm does not pass through the
    // tip's row or column, so the count stays at 3.
    for (const int2 arm : {int2{3, 1}, int2{1, 3}}) {
        const auto line = board.session->MatchAnaliz(board.SlotAt(arm.x, arm.y));
        ASSERT_TRUE(line);
        EXPECT_EQ(line->count, 3);
        // Exactly one of the two axes may be set.
        EXPECT_NE(line->h, line->v);
    }
}

TEST(MatchAnalysis, FiveInARowIsFiveFromTheEndToo) {
    BoardFixture board;
    ASSERT_TRUE(board.Build(Filled({"- - - - - - -", "- R R R R R -", "- - - - - - -"})));
    // From x = 3 the run extends two cells each way, from x = 1 four cells to the right. A walk
    // limited to two cells would report 3 from the end.
    for (const int x : {3, 1}) {
        const auto line = board.session->MatchAnaliz(board.SlotAt(x, 1));
        ASSERT_TRUE(line);
        EXPECT_EQ(line->count, 5);
    }
}

TEST(MatchAnalysis, SquareOfFourDependsOnTheSwitch) {
    for (const bool squares : {true, false}) {
        SCOPED_TRACE(squares);
        BoardFixture board;
        board.session->squareCombination = squares;
        ASSERT_TRUE(board.Build(Filled({"- - - -", "- B B -", "- B B -", "- - - -"})));
        const std::vector<Solution> found = board.session->FindSolutions();
        // Two chips a side make no line of three, so with squares switched off nothing is left to
        // find.
        if (!squares) {
            EXPECT_TRUE(found.empty());
            continue;
        }
        ASSERT_EQ(found.size(), 4u);
        for (const Solution& s : found) {
            EXPECT_TRUE(s.q);
            EXPECT_FALSE(s.h || s.v);
            EXPECT_EQ(s.count, 4);
        }
        // Analysed from the bottom-left cell: itself, then the square above-right of it.
        const Solution s = From(found, 1, 1).at(0);
        // The order goes round the square: up, diagonal, right.
        EXPECT_EQ(Cells(s), (std::vector<int2>{{1, 1}, {1, 2}, {2, 2}, {2, 1}}));
    }
}

TEST(MatchAnalysis, SquaresMergeAndShareCellsWithLines) {
    BoardFixture board;
    ASSERT_TRUE(board.Build(Filled({"- - - - -", "- B B B -", "- B B B -", "- - - - -"})));
    // The middle of the long side of a 2 x 3 block sees both squares: 6 chips.
    const auto square = board.session->MatchSquareAnaliz(board.SlotAt(2, 1));
    ASSERT_TRUE(square);
    // The two squares share the column x = 2, so 4 + 4 - 2 = 6. A shared chip is counted once.
    EXPECT_EQ(square->count, 6);
    // The same cell is on a line of three too.
    const std::vector<Solution> found = board.session->FindSolutions();
    const auto here = From(found, 2, 1);
    ASSERT_EQ(here.size(), 2u);
    // For one cell the line is reported before the square.
    EXPECT_TRUE(here[0].h);
    EXPECT_TRUE(here[1].q);
}

TEST(MatchAnalysis, UniversalChipTakesTheColourOfItsPartners) {
    BoardFixture board;
    ASSERT_TRUE(board.Build(Filled({"- - - - - -", "- B R B B -", "- - - - - -"})));
    Chip* universal = board.ChipAt(2, 1);
    // The R is just a place holder: the id is changed after the build, so the row becomes blue,
    // universal, blue, blue.
    universal->id = Chip::universalColorId;

    const auto own = board.session->MatchAnaliz(board.SlotAt(2, 1));
    ASSERT_TRUE(own);
    // 2 is the id of blue here. The solution carries the partners' colour, not the universal id.
    EXPECT_EQ(own->id, 2);
    EXPECT_EQ(own->count, 4);
    // The analysis must leave the chip itself universal, even though it matched as blue.
    EXPECT_EQ(universal->id, Chip::universalColorId);

    // From a blue chip the walk goes on past the universal chip.
    const auto blue = board.session->MatchAnaliz(board.SlotAt(1, 1));
    ASSERT_TRUE(blue);
    EXPECT_EQ(blue->count, 4);
    EXPECT_EQ(Cells(*blue), (std::vector<int2>{{1, 1}, {2, 1}, {3, 1}, {4, 1}}));
}

TEST(MatchAnalysis, UniversalChipWithoutPartnersKeepsItsId) {
    BoardFixture board;
    // The filler gives G at column 0 and P at column 2, so the universal chip has no two partners
    // of one colour, and a single row leaves no room for a square.
    ASSERT_TRUE(board.Build(Filled({"- R -"})));
    Chip* universal = board.ChipAt(1, 0);
    universal->id = Chip::universalColorId;
    EXPECT_FALSE(board.session->MatchAnaliz(board.SlotAt(1, 0)));
    EXPECT_FALSE(board.session->MatchSquareAnaliz(board.SlotAt(1, 0)));
    EXPECT_EQ(universal->id, Chip::universalColorId);
}

TEST(MatchAnalysis, UnmatchableChipEndsTheRun) {
    BoardFixture board;
    ASSERT_TRUE(board.Build(Filled({"- - - - - - -", "- R R R R R -", "- - - - - - -"})));
    // The reds are at x = 1 to 5. With x = 4 unable to match, the right end is alone and the left
    // side keeps 1 to 3, which is still a line.
    board.ChipAt(4, 1)->destroying = true;
    EXPECT_FALSE(board.session->MatchAnaliz(board.SlotAt(4, 1)));
    EXPECT_FALSE(board.session->MatchAnaliz(board.SlotAt(5, 1)));
    const auto left = board.session->MatchAnaliz(board.SlotAt(1, 1));
    ASSERT_TRUE(left);
    EXPECT_EQ(left->count, 3);
    board.ChipAt(4, 1)->destroying = false;
}

TEST(MatchAnalysis, WallsDoNotCutAMatch) {
    BoardFixture board;
    BoardSpec spec{Filled({"- - - - -", "- R R R -", "- - - - -"})};
    spec.level["wall_vertical"] = nlohmann::json::array({nlohmann::json::array({2, 1})});
    ASSERT_TRUE(board.Build(spec));
    // Proves that the wall really cut the link between (1,1) and (2,1), without which the test
    // would pass on an open board. The count of 3 then shows that a match does not depend on the
    // side links.
    ASSERT_EQ((*board.SlotAt(2, 1))[Utils::Side::Left], nullptr);
    const auto line = board.session->MatchAnaliz(board.SlotAt(1, 1));
    ASSERT_TRUE(line);
    EXPECT_EQ(line->count, 3);
}

TEST(MatchAnalysis, EmptyCellsAndHolesYieldNothing) {
    BoardFixture board;
    ASSERT_TRUE(board.Build(Filled({"- - - -", "- R # R", "- - - -"})));
    // A null slot is a valid argument and gives no solution.
    EXPECT_FALSE(board.session->MatchAnaliz(nullptr));
    EXPECT_TRUE(board.session->FindSolutions().empty());
}

TEST(MatchAnalysis, BoardWideSearchFindsWhatEachCellFinds) {
    for (const bool squares : {false, true}) {
        for (const std::uint64_t seed : {1u, 2u, 3u}) {
            SCOPED_TRACE(::testing::Message() << "squares " << squares << ", seed " << seed);
            BoardFixture board;
            board.session->squareCombination = squares;
            ASSERT_TRUE(
                board.Build({". . . . . . . . .", ". . # . . . . . .", ". . . . . . X . .",
                             ". . . . . . . . .", ". . . . # . . . .", ". . . . . . . . .",
                             ". X . . . . . . .", ". . . . . . . . .", ". . . . . . . . ."}));
            // Must follow the build, since it recolours the chips already on the board. Three
            // colours make matches frequent, and a fixed seed gives the same board on each run.
            testing::ScrambleChips(seed, 3);
            // Colour-target potentials count a universal chip as the colour it matches in.
            LevelProfile::main->target = FieldTarget::Color;
            board.session->countOfEachTargetCount = {3, 0, 2, 0, 0, 0};

            std::vector<Solution> expected;
            for (const Slot* s : Slot::all) {
                if (auto line = board.session->MatchAnaliz(s)) expected.push_back(*line);
                // Called with squares off as well: the sizes can agree only if this call obeys the
                // switch just as FindSolutions does.
                if (auto square = board.session->MatchSquareAnaliz(s)) expected.push_back(*square);
            }
            const std::vector<Solution> found = board.session->FindSolutions();
            // Guards against a pass on a board with hardly any matches, where the comparison would
            // prove little.
            EXPECT_GT(expected.size(), 10u);
            // The loop indexes both vectors by one counter, so unequal sizes have to end the test
            // first. Comparing by index also fixes the order: slots as in Slot::all, line before
            // square.
            ASSERT_EQ(found.size(), expected.size());
            for (std::size_t i = 0; i < found.size(); ++i) {
                SCOPED_TRACE(i);
                testing::ExpectSameSolution(found[i], expected[i]);
            }
        }
    }
}

}  // namespace
}  // namespace Zarvo
