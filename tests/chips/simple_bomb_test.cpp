/*
 * Places simple bombs on small boards and checks which chips their 3 x 3 block takes, including at
 * the edge and through a second bomb. A bomb can be set off only after the session's event counter
 * has moved on from the event that created it, so the tests that want a blast call EventCounter
 * before DestroyChip.
 */
#include "chips/simple_bomb.hpp"

#include "chips/powerup_fixture.hpp"

#include <gtest/gtest.h>

namespace Zarvo {
namespace {

using testing::BoardFixture;

TEST(SimpleBomb, CreatedAndHitInTheSameEventStays) {
    BoardFixture board;
    testing::AddPowerupLetters(board);
    ASSERT_TRUE(board.Build({"R G B", "G B R", "B R G"}));
    host::Weak<Chip> bomb = testing::Place(board, 1, 1, "SimpleBomb");
    board.Step();
    // EventCounter has not been called since the bomb was placed, so this hit must have no effect,
    // even after a full second.
    bomb->DestroyChip();
    board.StepSeconds(1.0f);
    ASSERT_TRUE(bomb);
    EXPECT_FALSE(bomb->destroying);
    EXPECT_EQ(board.Rows(), (std::vector<std::string>{"R G B", "G b R", "B R G"}));
    EXPECT_EQ(board.session->score, 0);
    testing::ExpectRest(board);
}

TEST(SimpleBomb, InACornerHitsOnlyItsThreeNeighbours) {
    BoardFixture board;
    ASSERT_TRUE(board.Build({"R G B Y", "G B R P", "B R G O"}));
    host::Weak<Chip> bomb = testing::Place(board, 0, 0, "SimpleBomb");
    board.Step();
    std::vector<Chip*> dangered;
    bomb->GetDangeredChips(dangered);
    // Four rather than three, because the bomb counts itself among the endangered chips.
    EXPECT_EQ(dangered.size(), 4u);

    const auto before = testing::Snapshot(board);
    board.session->EventCounter();
    bomb->DestroyChip();
    testing::ExpectRest(board);
    EXPECT_FALSE(bomb);
    for (const auto& [cell, chip] : before) {
        // The block around (0, 0) is cut off by the board's edges, which leaves x and y from 0 to
        // 1.
        const bool hit = cell.first <= 1 && cell.second <= 1;
        EXPECT_EQ(static_cast<bool>(chip), !hit) << cell.first << "," << cell.second;
    }
    // Three neighbours at 3 points each; the bomb itself adds nothing.
    EXPECT_EQ(board.session->score, 9);
}

TEST(SimpleBomb, AChainReachesABombInItsBlock) {
    BoardFixture board;
    ASSERT_TRUE(board.Build({"R G B Y P", "G B R P O", "B R G O Y"}));
    testing::Place(board, 0, 1, "SimpleBomb");
    Chip* second = testing::Place(board, 1, 1, "SimpleBomb");
    board.Step();
    std::vector<Chip*> dangered;
    // The first bomb's own block covers columns 0 and 1, six chips. The second bomb lies in it and
    // adds column 2, for nine in all.
    board.ChipAt(0, 1)->GetDangeredChips(dangered);
    EXPECT_EQ(dangered.size(), 9u);  // columns 0 to 2
    const auto before = testing::Snapshot(board);
    board.session->EventCounter();
    // The blast starts from the second bomb, whose block already spans columns 0 to 2, so the
    // first bomb is among the chips it hits.
    second->DestroyChip();
    testing::ExpectRest(board);
    for (const auto& [cell, chip] : before)
        EXPECT_EQ(static_cast<bool>(chip), cell.first > 2) << cell.first << "," << cell.second;
}

}  // namespace
}  // namespace Zarvo
