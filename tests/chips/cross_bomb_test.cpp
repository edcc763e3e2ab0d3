/*
 * Sets off line and cross bombs and follows the wave they send along their row, column or both.
 * Some checks come two steps after the hit, while chips ahead of the wave are still locked, and
 * others once the board rests and chips have fallen. The last test instead makes a line bomb by a
 * player's swap. EventCounter comes before each DestroyChip, so that the hit belongs to a later
 * event than the bomb's creation.
 */
#include "chips/cross_bomb.hpp"

#include "chips/powerup_fixture.hpp"
#include "chips/powerup_stats.hpp"
#include "host/node.hpp"
#include "match/match_fixture.hpp"

#include <gtest/gtest.h>

namespace Zarvo {
namespace {

using testing::BoardFixture;
using testing::BoardSpec;

TEST(CrossBomb, LineBombClearsItsRowAndLeavesOtherRowsFree) {
    BoardFixture board;
    ASSERT_TRUE(board.Build({"R G B Y P", "G B R P O", "B R G O Y"}));
    host::Weak<Chip> bomb = testing::Place(board, 2, 1, "HorizontalBomb");
    board.Step();
    EXPECT_EQ(bomb->chipType, "HorizontalBomb");
    ASSERT_NE(bomb->node().FindChild("SideTop"), nullptr);
    board.session->EventCounter();
    bomb->DestroyChip();
    board.Step(2);
    // A horizontal bomb drops the side parts that point up and down, and keeps the left one for
    // its wave.
    EXPECT_EQ(bomb->node().FindChild("SideTop"), nullptr);
    EXPECT_EQ(bomb->node().FindChild("SideBottom"), nullptr);
    EXPECT_NE(bomb->node().FindChild("SideLeft"), nullptr);
    EXPECT_TRUE(board.ChipAt(4, 1)->busy());  // locked until the wave gets there
    // The chip above the bomb may already be on its way down into the bomb's cell.
    for (int x : {0, 1, 3, 4}) {
        EXPECT_FALSE(board.ChipAt(x, 0)->busy());
        EXPECT_FALSE(board.ChipAt(x, 2)->busy());
    }
    testing::ExpectRest(board);
    // The top row fell into the cleared one.
    EXPECT_EQ(board.Rows(), (std::vector<std::string>{"_ _ _ _ _", "R G B Y P", "B R G O Y"}));
    // Four chips of the row at 3 points each; the bomb itself adds nothing.
    EXPECT_EQ(board.session->score, 12);
}

TEST(CrossBomb, WavePassesHolesAndWallsToTheEdge) {
    BoardFixture board;
    BoardSpec spec{{"R G B", "G # R", "B R #", "R G B", "G R Y", "P Y O", "R G B"}};
    spec.level["wall_horizontal"] = {{1, 2}, {1, 4}};
    spec.level["wall_vertical"] = {{2, 0}, {1, 0}};
    ASSERT_TRUE(board.Build(spec));
    host::Weak<Chip> bomb = testing::Place(board, 1, 0, "CrossBomb");
    board.Step();
    // The row of 3 and the column of 7 share the bomb's cell, which counts once, giving 9. The
    // column counts in full although (1, 5) is a hole.
    EXPECT_EQ(bomb->logic->GetPotencial(), 3 + 7 - 1);
    const auto before = testing::Snapshot(board);
    board.session->EventCounter();
    bomb->DestroyChip();
    testing::ExpectRest(board);
    for (const auto& [cell, chip] : before) {
        const bool onWave = cell.first == 1 || cell.second == 0;
        EXPECT_EQ(static_cast<bool>(chip), !onWave) << cell.first << "," << cell.second;
    }
}

TEST(CrossBomb, CagedChipIsNotLockedButTheWaveStillGetsIt) {
    BoardFixture board;
    ASSERT_TRUE(board.Build({"R G B", "G B R", "B K G"}));
    Slot* caged = board.SlotAt(1, 0);
    ASSERT_TRUE(caged->block);
    host::Weak<Chip> inCage = caged->chip();
    ASSERT_TRUE(inCage);
    host::Weak<Chip> bomb = testing::Place(board, 1, 2, "VerticalBomb");
    board.Step();
    const auto before = testing::Snapshot(board);
    board.session->EventCounter();
    bomb->DestroyChip();
    board.Step(2);
    // Two steps in, the free chip at (1, 1) is locked but the caged one below it is not. The same
    // wave later takes both the cage and its chip.
    EXPECT_FALSE(inCage->busy());
    EXPECT_TRUE(board.ChipAt(1, 1)->busy());
    testing::ExpectRest(board);
    EXPECT_FALSE(caged->block);
    EXPECT_FALSE(inCage);
    for (const auto& [cell, chip] : before)
        EXPECT_EQ(static_cast<bool>(chip), cell.first != 1) << cell.first << "," << cell.second;
}

TEST(CrossBomb, AHorizontalLineOfFourMakesALineBombOfItsColour) {
    BoardFixture board;
    testing::AddPowerupLetters(board);
    ASSERT_TRUE(board.Build(testing::Filled({"- - - - -", "R R B R -", "- - R - -"})));
    testing::LoadTables(board);
    board.session->StartRoutine(board.session->FindingSolutionsRoutine());
    // The red chip at (2, 0) moves up into the gap of "R R B R" and completes the four. The bomb
    // is then expected at (2, 1), the cell it was swapped into.
    board.session->SwapByPlayer(board.ChipAt(2, 0), board.ChipAt(2, 1), false, false);
    testing::ExpectRest(board);
    const Chip* bomb = board.ChipAt(2, 1);
    ASSERT_NE(bomb, nullptr);
    EXPECT_EQ(bomb->chipType, "HorizontalBomb");
    EXPECT_EQ(bomb->id, 0);
    EXPECT_EQ(PowerupStats::ToJson(), R"({"HorizontalBomb": 1, "mixes": 0})");
}

}  // namespace
}  // namespace Zarvo
