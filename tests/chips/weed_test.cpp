#include "chips/weed.hpp"

#include "board/board_fixture.hpp"
#include "chips/blocker_stats.hpp"
#include "match/match_fixture.hpp"

#include <gtest/gtest.h>

namespace Zarvo {
namespace {

using testing::BoardFixture;
using testing::Filled;

// A move that stood, as the swap counts it; the weed Routine reacts once the board rests.
void QuietMove(BoardFixture& board) {
    board.session->swapEvent += 1;
    board.StepSeconds(0.5f);
}

int WeedCount() {
    return static_cast<int>(Weed::all.size());
}

TEST(Weed, GrowsExactlyOneCellAfterAQuietMoveAndOvergrownChipsScoreNothing) {
    BoardFixture board(3);
    // The R chips leave a move far from the weed, so the board is never shuffled.
    ASSERT_TRUE(board.Build(Filled({"- - - - - -", "- W - - - -", "- - - - - -", "- - R R - R"})));
    board.StepSeconds(1.5f);
    ASSERT_EQ(WeedCount(), 1);
    const auto targets = board.session->countOfEachTargetCount;

    QuietMove(board);
    ASSERT_EQ(WeedCount(), 2);
    Weed* grown = Weed::all[1];
    Slot* cell = grown->slot.get();
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(grown->node().name, "New_Weed");
    EXPECT_EQ(cell->block.get(), grown);
    EXPECT_EQ(cell->chip(), nullptr);
    const Utils::int2 d = cell->coord - Utils::int2(1, 2);
    EXPECT_EQ(std::abs(d.x) + std::abs(d.y), 1) << "a straight neighbour";

    QuietMove(board);
    EXPECT_EQ(WeedCount(), 3);
    board.StepSeconds(0.5f);
    EXPECT_EQ(board.session->score, 0);
    EXPECT_EQ(board.session->countOfEachTargetCount, targets);
    // Only the weed the level started with counts as its start.
    EXPECT_EQ(BlockerStats::Counts().at("Weed"), (BlockerStats::Count{1, 0}));
}

TEST(Weed, RealMovesGrowWeedOnlyWhenTheyDestroyedNone) {
    BoardFixture board(5);
    ASSERT_TRUE(board.Build(Filled({"- - R - - -", "R R B - B -", "- - - B - B", "W - - - W -"})));
    board.StepSeconds(1.5f);
    ASSERT_EQ(WeedCount(), 2);

    // B B B over the weed at (4, 0): it is destroyed, and nothing grows this move.
    board.session->SwapByPlayer(board.ChipAt(4, 1), board.ChipAt(4, 2), false, false);
    ASSERT_TRUE(board.Settle());
    board.StepSeconds(1.0f);
    EXPECT_EQ(board.session->swapEvent, 1);
    EXPECT_EQ(board.SlotAt(4, 0)->block.get(), nullptr);
    EXPECT_EQ(WeedCount(), 1);

    // R R R far from the weed left: one growth.
    board.session->SwapByPlayer(board.ChipAt(2, 3), board.ChipAt(2, 2), false, false);
    ASSERT_TRUE(board.Settle());
    board.StepSeconds(1.0f);
    EXPECT_EQ(board.session->swapEvent, 2);
    EXPECT_EQ(WeedCount(), 2);
}

TEST(Weed, GrowsOnlyOnceTheWholeCascadeOfAMoveHasSettled) {
    BoardFixture board(5);
    // R R R on the swap, then the fallen B B lines up with the swapped-in B: two passes of
    // one move. The R chips at the top leave a move, so the board is never shuffled.
    ASSERT_TRUE(board.Build(Filled({"- - - - R R - R", "- - - - - - - -", "G B B Y - - - -",
                                    "R R B R - - - -", "- - - - - - - W"})));
    board.StepSeconds(1.5f);
    ASSERT_EQ(WeedCount(), 1);
    const int passes = board.session->matchCount;

    board.session->SwapByPlayer(board.ChipAt(2, 1), board.ChipAt(3, 1), false, false);
    int passesWhenGrown = -1;
    for (int frame = 0; frame < 600 && passesWhenGrown < 0; ++frame) {
        board.Step();
        if (WeedCount() > 1) passesWhenGrown = board.session->matchCount - passes;
    }
    ASSERT_TRUE(board.Settle());
    EXPECT_EQ(board.session->matchCount - passes, 2);
    EXPECT_EQ(passesWhenGrown, 2);
    EXPECT_EQ(WeedCount(), 2);
}

TEST(Weed, AMoveThatDestroyedWeedGrowsNone) {
    BoardFixture board(5);
    ASSERT_TRUE(board.Build(Filled({"- - - - -", "- W - W -", "- - - - -"})));
    board.StepSeconds(1.5f);
    ASSERT_EQ(WeedCount(), 2);

    board.session->swapEvent += 1;
    board.session->EventCounter();
    board.field->BlockCrush({1, 1}, false, false);
    EXPECT_EQ(board.session->score, 10);
    // It keeps its cell while it goes.
    EXPECT_NE(board.SlotAt(1, 1)->block.get(), nullptr);
    board.StepSeconds(1.0f);
    EXPECT_EQ(WeedCount(), 1);
    EXPECT_EQ(board.SlotAt(1, 1)->block.get(), nullptr);

    QuietMove(board);
    EXPECT_EQ(WeedCount(), 2);
    EXPECT_EQ(BlockerStats::Counts().at("Weed"), (BlockerStats::Count{2, 1}));
}

TEST(Weed, NeverGrowsIntoBlocksOrSugarDropsAndOwedGrowthsAreMadeUpLater) {
    BoardFixture board(9);
    ASSERT_TRUE(board.Build(Filled({"# D # - - - -", "X W X - - - -", "# # # R R - R"})));
    board.StepSeconds(1.5f);
    QuietMove(board);
    QuietMove(board);
    EXPECT_EQ(WeedCount(), 1);
    EXPECT_EQ(Weed::seed, 2);
    ASSERT_NE(board.ChipAt(1, 2), nullptr);
    EXPECT_EQ(board.ChipAt(1, 2)->chipType, "Sugar");

    board.field->BlockCrush({0, 1}, false, true);
    board.field->BlockCrush({2, 1}, false, true);
    board.StepSeconds(1.0f);
    // One more move owes a third growth: both freed cells are grown into at once.
    QuietMove(board);
    EXPECT_EQ(WeedCount(), 3);
    EXPECT_EQ(Weed::seed, 1);
    EXPECT_NE(dynamic_cast<Weed*>(board.SlotAt(0, 1)->block.get()), nullptr);
    EXPECT_NE(dynamic_cast<Weed*>(board.SlotAt(2, 1)->block.get()), nullptr);
    EXPECT_EQ(board.ChipAt(1, 2)->chipType, "Sugar");
}

TEST(Weed, GrowsIntoACellOnlyOncePerCall) {
    // The middle cell is listed by both weeds; with two growths owed it still gets one weed.
    BoardFixture board(11);
    ASSERT_TRUE(board.Build(Filled({"# _ # # - - - -", "W _ W # - - - -", "# # # # R R - R"})));
    board.StepSeconds(1.5f);
    board.session->swapEvent += 2;
    board.StepSeconds(0.5f);
    int weedsOnMiddle = 0;
    for (const Weed* w : Weed::all)
        weedsOnMiddle += w->slot.get() == board.SlotAt(1, 1) ? 1 : 0;
    EXPECT_EQ(weedsOnMiddle, 1);
    EXPECT_EQ(WeedCount(), 3);
    EXPECT_EQ(Weed::seed, 1);
}

}  // namespace
}  // namespace Zarvo
