/*
 * Breaks one link of a settled board at a time, by writing to a chip or to the shared static lists
 * directly, and expects the invariant check to name that fault. Each break is undone before the
 * next, because the lists outlive a single check and the last one expects no faults at all.
 */
#include "board/board_invariants.hpp"

#include "board/board_fixture.hpp"

#include <gtest/gtest.h>

namespace Zarvo {
namespace {

using testing::BoardFixture;

bool Mentions(const std::vector<std::string>& faults, const std::string& words) {
    for (const std::string& f : faults) {
        if (f.find(words) != std::string::npos) return true;
    }
    return false;
}

TEST(BoardInvariants, HoldOnABoardAtRestAndNameEachBrokenLink) {
    BoardFixture board;
    ASSERT_TRUE(board.Build({"R G B", "G B R"}));
    ASSERT_TRUE(board.Settle());
    EXPECT_EQ(BoardInvariants::CheckAtRest(), std::vector<std::string>{});

    Chip* chip = board.ChipAt(0, 0);
    // A chip that thinks it lives next door.
    chip->slot = board.SlotAt(1, 0);
    EXPECT_TRUE(Mentions(BoardInvariants::Check(), "as its own"));
    chip->slot = board.SlotAt(0, 0);

    // Listed twice, and listed against its flag.
    chip->SetBusy(true);
    // A busy chip that is listed once is consistent, so Check has nothing to report; the at-rest
    // check is the one that objects.
    EXPECT_EQ(BoardInvariants::Check(), std::vector<std::string>{});
    EXPECT_TRUE(Mentions(BoardInvariants::CheckAtRest(), "still busy"));
    Chip::busyList.push_back(chip);
    EXPECT_TRUE(Mentions(BoardInvariants::Check(), "in busyList twice"));
    Chip::busyList.pop_back();
    chip->SetBusy(false);
    Chip::gravityBlockers.push_back(chip);
    EXPECT_TRUE(Mentions(BoardInvariants::Check(), "its flag says otherwise"));
    Chip::gravityBlockers.pop_back();
    EXPECT_EQ(BoardInvariants::CheckAtRest(), std::vector<std::string>{});
}

}  // namespace
}  // namespace Zarvo
