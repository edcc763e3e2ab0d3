/*
 * Follows sugar drops from the board to an exit and checks when they may be collected. A drop
 * refuses destruction until it rests on an exit while the game is being played and no chip is
 * busy; then it destroys itself without a call from outside. The tests share one board
 * description, changing its rows where needed, and also watch the static count of live drops,
 * which must follow them through collection, field removal and the end of the scene.
 */
#include "chips/sugar_chip.hpp"

#include "board/board_fixture.hpp"

#include <gtest/gtest.h>

namespace Zarvo {
namespace {

using testing::BoardFixture;
using testing::BoardSpec;

// The exit at the bottom left starts empty.
const BoardSpec kDrop{{"D R", "_ G", "E B"},
                      {{"target", "SugarDrop"},
                       {"targetSugarDropsCount", 1},
                       {"cells", {{{"at", {0, 0}}, {"chip", ""}}}}}};

TEST(SugarChip, IsIndestructibleUntilItRestsOnAnExit) {
    BoardFixture board;
    ASSERT_TRUE(board.Build(kDrop));
    EXPECT_EQ(SugarChip::live_count, 1);
    Chip* drop = board.ChipAt(0, 2);
    EXPECT_FALSE(drop->destroyable);
    // The call must be ignored altogether, leaving the drop unmarked.
    drop->DestroyChip();
    EXPECT_FALSE(drop->destroying);
    EXPECT_FALSE(drop->IsMatcheble());

    host::Weak<Chip> weak = drop;
    // Runs until the drop starts to go by itself. The frame limit makes a drop that never gets
    // there fail the test instead of hanging it.
    while (weak && !weak->destroying) {
        board.Step();
        ASSERT_LT(board.scene().time().frameCount, 600u);
    }
    // The loop also ends if the drop vanishes, so this makes sure that it is still there to be
    // examined.
    ASSERT_TRUE(weak);
    // Collected only once it rested on the exit with the board still.
    EXPECT_EQ(board.session->targetSugarDropsCount, 1);
    EXPECT_TRUE(weak->destroyable);
    EXPECT_EQ(board.ChipAt(0, 0), weak.get());
    board.StepSeconds(3.0f);
    EXPECT_FALSE(weak);  // flew off the board
    EXPECT_EQ(SugarChip::live_count, 0);
    EXPECT_EQ(board.session->targetSugarDropsCount, 1);
}

TEST(SugarChip, WaitsForTheWholeBoardToBeStill) {
    BoardFixture board;
    BoardSpec spec = kDrop;
    spec.rows = {"E R"};
    ASSERT_TRUE(board.Build(spec));
    board.session->isPlaying = false;
    // The exit cell was built empty, so the drop is put straight onto it and does not have to fall
    // first.
    Chip* drop = board.field->GetSugarChip({0, 0}, board.SlotAt(0, 0)->node().position());
    board.Step(5);
    EXPECT_FALSE(drop->destroying);  // not playing
    board.session->isPlaying = true;
    // The other chip is marked busy by hand, which is enough to hold the drop back though nothing
    // really moves.
    board.ChipAt(1, 0)->SetBusy(true);
    board.Step(5);
    EXPECT_FALSE(drop->destroying);  // something moves
    board.ChipAt(1, 0)->SetBusy(false);
    // With both obstacles gone, a single frame is enough.
    board.Step();
    EXPECT_TRUE(drop->destroying);
}

TEST(SugarChip, LiveCountFollowsTheDropsOnTheBoard) {
    {
        BoardFixture board;
        BoardSpec spec = kDrop;
        spec.rows = {"D D", "E _"};
        ASSERT_TRUE(board.Build(spec));
        EXPECT_EQ(SugarChip::live_count, 2);
        board.field->RemoveField();
        // The removed drops are counted out by the next frame, so the count is read after a step.
        board.Step();
        EXPECT_EQ(SugarChip::live_count, 0);
        spec.rows = {"D _", "E _"};
        ASSERT_TRUE(board.Build(spec));
        // Building again on the same fixture must count from zero: one drop, not three.
        EXPECT_EQ(SugarChip::live_count, 1);
    }
    EXPECT_EQ(SugarChip::live_count, 0);  // the scene's end takes the rest
}

}  // namespace
}  // namespace Zarvo
