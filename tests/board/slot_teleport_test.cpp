#include "board/slot_teleport.hpp"

#include "board/board_fixture.hpp"
#include "board/slot_gravity.hpp"

#include <gtest/gtest.h>

namespace Zarvo {
namespace {

using testing::BoardFixture;
using testing::BoardSpec;

// A chip resting on (0, 1) is passed to (1, 0), across the holes.
const BoardSpec kJump{{"R #", "# _"}, {{"cells", {{{"at", {0, 1}}, {"teleport", {1, 0}}}}}}};

TEST(SlotTeleport, PassesARestingChipWithAShrinkAndAGrow) {
    BoardFixture board;
    BoardSpec spec = kJump;
    spec.rows = {"* #", "# _"};  // a generator on the sending cell
    ASSERT_TRUE(board.Build(spec));
    EXPECT_TRUE(board.SlotAt(1, 0)->teleportTarget);
    EXPECT_FALSE(board.SlotAt(1, 0)->GetShadow());  // shadows follow teleports
    Slot* sender = board.SlotAt(0, 1);
    while (!sender->chip())
        board.Step();
    Chip* chip = sender->chip();
    while (chip->slot.get() == sender) {
        EXPECT_FALSE(chip->busy() && chip->node().localScale.x < 1.0f);
        board.Step();
    }
    // The sender's chip was at rest when it went.
    float smallest = 1.0f;
    bool alwaysBusy = true;
    while (chip->busy() || chip->node().localScale.x < 1.0f) {
        smallest = std::min(smallest, chip->node().localScale.x);
        alwaysBusy = alwaysBusy && chip->busy();
        board.Step();
        ASSERT_LT(board.scene().time().frameCount, 1000u);
    }
    EXPECT_EQ(smallest, 0.0f);
    EXPECT_TRUE(alwaysBusy);
    EXPECT_EQ(chip->slot.get(), board.SlotAt(1, 0));
    EXPECT_EQ(chip->node().localPosition, host::Vector3::zero());
    EXPECT_EQ(chip->node().localScale, host::Vector3::one());
    // The generator refills the sender, whose chip now stays: the target is taken.
    ASSERT_TRUE(board.Settle());
    EXPECT_NE(board.ChipAt(0, 1), nullptr);
    EXPECT_EQ(board.ChipAt(1, 0), chip);
}

// A chip set off while it travels (a ladybird taking off from the sending cell) is its own
// destruction's from then on: the trip neither lets it go nor keeps shrinking it.
TEST(SlotTeleport, AChipSetOffOnItsWayIsLeftToItsDestruction) {
    BoardFixture board;
    BoardSpec spec = kJump;
    spec.rows = {"* #", "# _"};
    ASSERT_TRUE(board.Build(spec));
    Slot* sender = board.SlotAt(0, 1);
    while (!sender->chip())
        board.Step();
    Chip* chip = sender->chip();
    while (chip->slot.get() == sender || chip->node().localScale.x >= 1.0f) {
        board.Step();
        ASSERT_LT(board.scene().time().frameCount, 1000u);
    }
    // What a destruction that holds the board does on its first frame.
    chip->destroying = true;
    chip->SetBusy(true);
    chip->SetGravity(false);
    for (int i = 0; i < 60; ++i)
        board.Step();
    EXPECT_TRUE(chip->busy()) << "the trip let go of a chip its destruction holds";
    EXPECT_EQ(chip->node().localScale, host::Vector3::one());
}

TEST(SlotTeleport, WaitsForTheChipToRestAndTheTargetToEmpty) {
    BoardFixture board;
    BoardSpec spec = kJump;
    spec.rows = {"R #", "# G"};
    ASSERT_TRUE(board.Build(spec));
    board.StepSeconds(1.0f);
    EXPECT_EQ(board.Rows(), (std::vector<std::string>{"R #", "# G"}));

    Chip* blocker = board.ChipAt(1, 0);
    blocker->ParentRemove();
    blocker->node().Destroy();
    Chip* moving = board.ChipAt(0, 1);
    moving->node().localPosition = {0.3f, 0.0f, 0.0f};
    board.Step();
    EXPECT_EQ(moving->slot.get(), board.SlotAt(0, 1));  // still coming home
    ASSERT_TRUE(board.Settle());
    EXPECT_EQ(board.ChipAt(1, 0), moving);
}

TEST(SlotTeleport, ATeleportToAMissingCellIsRemoved) {
    BoardFixture board;
    ASSERT_TRUE(board.Build({"R G", "B Y"}));
    board.session->isPlaying = false;
    Slot* cell = board.SlotAt(0, 0);
    // The builder already took the teleport off every cell without a target.
    EXPECT_EQ(cell->slotTeleport.get(), nullptr);
    EXPECT_EQ(cell->node().GetComponent<SlotTeleport>(), nullptr);
    auto* teleport = cell->node().AddComponent<SlotTeleport>();
    teleport->target_postion = {7, 7};
    Slot::Initialize();
    EXPECT_EQ(cell->slotTeleport.get(), nullptr);
    board.Step();
    EXPECT_EQ(cell->node().GetComponent<SlotTeleport>(), nullptr);
}

}  // namespace
}  // namespace Zarvo
