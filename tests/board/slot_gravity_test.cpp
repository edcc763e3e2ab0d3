#include "board/slot_gravity.hpp"

#include "board/board_fixture.hpp"
#include "fake_block.hpp"

#include <gtest/gtest.h>

#include <set>

namespace Zarvo {
namespace {

using testing::BoardFixture;
using testing::BoardSpec;
using testing::FakeBlock;

TEST(SlotGravity, GeneratorsFillAnEmptyBoardAndEveryLandingGetsItsOwnStamp) {
    BoardFixture board(5);
    ASSERT_TRUE(board.Build({"* * *", "_ _ _", "_ _ _"}));
    ASSERT_TRUE(board.Settle());
    std::set<int> ids;
    for (Slot* s : Slot::all) {
        ASSERT_NE(s->chip(), nullptr) << s->coord;
        EXPECT_GT(s->chip()->movementID, 0);
        ids.insert(s->chip()->movementID);
    }
    EXPECT_EQ(ids.size(), Slot::all.size());
    EXPECT_EQ(*ids.rbegin(), board.session->lastMovementId);
}

TEST(SlotGravity, AChipFallsThroughFreeCellsAndLandsOnce) {
    BoardFixture board;
    ASSERT_TRUE(board.Build({"R", "_", "_", "_"}));
    Chip* chip = board.ChipAt(0, 3);
    ASSERT_NE(chip, nullptr);
    EXPECT_EQ(chip->movementID, 0);
    float fastest = 0.0f;
    for (int frame = 0; frame < 120 && board.ChipAt(0, 0) != chip; ++frame) {
        board.Step();
        fastest = std::max(fastest, chip->velocity);
    }
    ASSERT_TRUE(board.Settle());
    EXPECT_EQ(board.Rows(), (std::vector<std::string>{"_", "_", "_", "R"}));
    // It passed the cells above without stopping: one landing, one stamp.
    EXPECT_EQ(chip->movementID, 1);
    EXPECT_EQ(board.session->lastMovementId, 1);
    EXPECT_LT(chip->velocity, fastest);
    EXPECT_LT((chip->node().position() - board.SlotAt(0, 0)->node().position()).sqrMagnitude(),
              1e-10f);
}

TEST(SlotGravity, AMovingChipFinishesItsMoveBeforeFalling) {
    BoardFixture board;
    ASSERT_TRUE(board.Build({"R", "_"}));
    Chip* chip = board.ChipAt(0, 1);
    chip->node().localPosition = {0.6f, 0.0f, 0.0f};  // pushed aside
    const float column = board.SlotAt(0, 1)->node().position().x;
    float offset = 0.6f;
    while (chip->slot.get() == board.SlotAt(0, 1)) {
        offset = chip->node().position().x - column;
        board.Step();
    }
    // Handed on only once it was back over its own cell.
    EXPECT_LT(offset, 0.1f);
    ASSERT_TRUE(board.Settle());
    EXPECT_EQ(board.ChipAt(0, 0), chip);
}

TEST(SlotGravity, NothingFallsWhileAChipHoldsGravityOrTheSessionIsNotPlaying) {
    BoardFixture board;
    ASSERT_TRUE(board.Build({"R G", "_ _"}));
    board.ChipAt(1, 1)->SetGravity(false);
    board.StepSeconds(1.0f);
    EXPECT_EQ(board.Rows(), (std::vector<std::string>{"R G", "_ _"}));
    board.ChipAt(1, 1)->SetGravity(true);
    board.session->isPlaying = false;
    board.StepSeconds(1.0f);
    EXPECT_EQ(board.Rows(), (std::vector<std::string>{"R G", "_ _"}));
    board.session->isPlaying = true;
    ASSERT_TRUE(board.Settle());
    EXPECT_EQ(board.Rows(), (std::vector<std::string>{"_ _", "R G"}));
}

// Generators feed the two left columns; the right column hangs under a hole, in shadow.
const std::vector<std::string> kShadowCorner{"+ + #", "1 2 _", "3 4 5"};

TEST(SlotGravity, ABlockedChipSlidesDiagonallyIntoAShadowCell) {
    BoardFixture board(3);
    ASSERT_TRUE(board.Build(kShadowCorner));
    EXPECT_FALSE(board.SlotAt(1, 1)->GetShadow());
    EXPECT_TRUE(board.SlotAt(2, 1)->GetShadow());
    ASSERT_TRUE(board.Settle());
    EXPECT_NE(board.ChipAt(2, 1), nullptr);
}

TEST(SlotGravity, NoSlideIntoACellThatAGeneratorFeeds) {
    BoardFixture board(3);
    ASSERT_TRUE(board.Build({"+ + +", "1 2 _", "3 4 5"}));
    Chip* corner = board.ChipAt(1, 2);
    EXPECT_FALSE(board.SlotAt(2, 1)->GetShadow());
    ASSERT_TRUE(board.Settle());
    // The gap was filled from above, by the generator over it, never from the side.
    EXPECT_EQ(board.ChipAt(1, 2), corner);
    EXPECT_NE(board.ChipAt(2, 1), nullptr);
}

TEST(SlotGravity, NoSlideIntoACellAChipIsAlreadyComingDownTo) {
    // No generators: every cell is in shadow. R is blocked by B; the gap under G is the one
    // cell it could slide into.
    BoardFixture board;
    ASSERT_TRUE(board.Build({"G R", "_ B", "Y P"}));
    board.session->isPlaying = false;
    Chip* green = board.ChipAt(0, 1) ? board.ChipAt(0, 1) : board.ChipAt(0, 2);
    ASSERT_NE(green, nullptr);
    board.SlotAt(0, 2)->SetChip(green);
    // Still on its way into its cell from above, so it cannot fall on yet.
    green->node().localPosition = {0.0f, 0.5f, 0.0f};
    ASSERT_TRUE(board.SlotAt(0, 1)->GetChipShadow());
    board.session->isPlaying = true;
    ASSERT_TRUE(board.Settle());
    // G goes on down its own column; R does not cut in front of it.
    EXPECT_EQ(board.Rows(), (std::vector<std::string>{"_ R", "G B", "Y P"}));
}

TEST(SlotGravity, NoSlideAroundAWalledCorner) {
    for (std::uint64_t seed = 1; seed <= 5; ++seed) {
        BoardFixture board(seed);
        ASSERT_TRUE(board.Build(BoardSpec{kShadowCorner, {{"wall_vertical", {{2, 1}}}}}));
        board.StepSeconds(2.0f);
        EXPECT_EQ(board.ChipAt(2, 1), nullptr) << "seed " << seed;
    }
}

TEST(SlotGravity, AWallBelowStopsTheChipWithoutASlide) {
    BoardFixture board;
    ASSERT_TRUE(board.Build(BoardSpec{{"R #", "_ _"}, {{"wall_horizontal", {{0, 1}}}}}));
    board.StepSeconds(2.0f);
    EXPECT_EQ(board.Rows(), (std::vector<std::string>{"R #", "_ _"}));
}

TEST(SlotGravity, SidewaysGravitySlidesToTheDiagonalsOfItsOwnDirection) {
    std::set<std::string> outcomes;
    for (std::uint64_t seed = 1; seed <= 16; ++seed) {
        BoardFixture board(seed);
        ASSERT_TRUE(
            board.Build(BoardSpec{{"_ #", "R G", "_ #"}, {{"gravity", {"< .", "< <", "< ."}}}}));
        ASSERT_TRUE(board.Settle());
        const auto rows = board.Rows();
        EXPECT_EQ(rows[1], "R _");
        outcomes.insert(rows[0] + "|" + rows[2]);
    }
    // TopLeft or BottomLeft, chosen at random.
    EXPECT_EQ(outcomes, (std::set<std::string>{"G #|_ #", "_ #|G #"}));
}

TEST(SlotGravity, ACellWhoseGravityTurnsSlidesAlongItsNewDirection) {
    // No generators: every cell is in shadow. G rests on Y with both lower diagonals taken.
    BoardFixture board;
    ASSERT_TRUE(board.Build({"_ _ _", "R G _", "B Y B"}));
    ASSERT_TRUE(board.Settle());
    Chip* green = board.ChipAt(1, 1);
    ASSERT_NE(green, nullptr);
    // Pointing left, R is ahead; TopLeft is free, BottomLeft is taken.
    board.SlotAt(1, 1)->slotGravity->gravityDirection = Utils::Side::Left;
    for (int frame = 0; frame < 60 && green->slot.get() == board.SlotAt(1, 1); ++frame)
        board.Step();
    EXPECT_EQ(green->slot.get(), board.SlotAt(0, 2));
}

TEST(SlotGravity, ABlockerShadesTheColumnBelowUntilItBreaks) {
    BoardFixture board;
    ASSERT_TRUE(board.Build({"+", "1", "2", "1"}));
    ASSERT_TRUE(board.Settle());
    FakeBlock* block = FakeBlock::On(*board.SlotAt(0, 2));
    SlotGravity::Reshading();
    EXPECT_FALSE(board.SlotAt(0, 3)->GetShadow());
    EXPECT_TRUE(board.SlotAt(0, 2)->GetShadow());
    EXPECT_TRUE(board.SlotAt(0, 1)->GetShadow());
    EXPECT_TRUE(board.SlotAt(0, 0)->GetShadow());
    block->BlockCrush(false);
    for (Slot* s : Slot::all)
        EXPECT_FALSE(s->GetShadow()) << s->coord;
}

}  // namespace
}  // namespace Zarvo
