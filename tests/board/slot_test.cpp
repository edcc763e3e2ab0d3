/*
 * Checks the links between neighbouring cells, the wall pieces drawn around them, the binding of
 * chips to cells, and the scoring done through a cell. Boards are given top row first, while
 * coordinates count from the bottom left, so (0, 0) is the first character of the last row. Walls
 * and holes work by removing links, and the tests look at both ends of a cut. Tests that place
 * chips by hand first clear isPlaying, which keeps the board from moving them before they are
 * examined.
 */
#include "board/board_fixture.hpp"
#include "board/slot_gravity.hpp"
#include "chips/score_bubble.hpp"
#include "fake_block.hpp"
#include "host/render.hpp"

#include <gtest/gtest.h>

namespace Zarvo {
namespace {

using testing::BoardFixture;
using testing::BoardSpec;
using testing::FakeBlock;
using Utils::Side;

// Counts direct children with exactly this name; pieces deeper in the tree are not seen.
int CountChildren(const Slot& cell, const std::string& name) {
    int n = 0;
    for (const auto& child : cell.node().children())
        n += child->name == name ? 1 : 0;
    return n;
}

TEST(Slot, EdgeCellsHaveNoLinksOutwardAndNullIsAlwaysEmpty) {
    BoardFixture board;
    ASSERT_TRUE(board.Build({"1 2 1", "2 1 2", "1 2 1"}));
    const Slot* left = board.SlotAt(0, 1);
    EXPECT_EQ((*left)[Side::Left], nullptr);
    EXPECT_EQ((*left)[Side::TopLeft], nullptr);
    EXPECT_EQ((*left)[Side::BottomLeft], nullptr);
    EXPECT_EQ((*left)[Side::Right], board.SlotAt(1, 1));
    EXPECT_EQ((*left)[Side::TopRight], board.SlotAt(1, 2));
    // Checked on the centre cell too, which has a neighbour on every real side.
    for (Slot* s : Slot::all)
        EXPECT_EQ((*s)[Side::Null], nullptr);
}

TEST(Slot, AWallCutsTheLinkBothWaysAndDrawsOnePiece) {
    BoardFixture board;
    // A vertical wall at (1, 0) stands on the left of that cell, between it and (0, 0).
    ASSERT_TRUE(board.Build(BoardSpec{{"1 2 1", "2 1 2"}, {{"wall_vertical", {{1, 0}}}}}));
    const Slot* a = board.SlotAt(0, 0);
    const Slot* b = board.SlotAt(1, 0);
    EXPECT_EQ((*a)[Side::Right], nullptr);
    EXPECT_EQ((*b)[Side::Left], nullptr);
    EXPECT_TRUE(b->wallMask[static_cast<int>(Side::Left)]);
    EXPECT_TRUE(a->wallMask[static_cast<int>(Side::Right)]);
    // A single wall leaves the diagonals.
    EXPECT_EQ((*a)[Side::TopRight], board.SlotAt(1, 1));
    EXPECT_EQ((*b)[Side::TopLeft], board.SlotAt(0, 1));
    // Either cell may own the piece, but not both, or the wall would be drawn twice; hence the
    // sum.
    EXPECT_EQ(CountChildren(*a, "Wall_Right") + CountChildren(*b, "Wall_Left"), 1);
}

TEST(Slot, TwoWallsAtACornerCutThatDiagonalOnly) {
    BoardFixture board;
    ASSERT_TRUE(board.Build(BoardSpec{
        {"1 2 1", "2 1 2", "1 2 1"},
        {{"wall_vertical", {{1, 1}}}, {"wall_horizontal", {{1, 2}}}}}));  // left and top of (1,1)
    // A horizontal wall lies under the cell it names, so the one at (1, 2) is the top of the
    // centre. Both walls meet at the centre's top left corner, while the other corners touch at
    // most one of them.
    const Slot* centre = board.SlotAt(1, 1);
    EXPECT_EQ((*centre)[Side::TopLeft], nullptr);
    // The same diagonal seen from its far end, so that nothing can pass the corner in either
    // direction.
    EXPECT_EQ((*board.SlotAt(0, 2))[Side::BottomRight], nullptr);
    EXPECT_EQ((*centre)[Side::TopRight], board.SlotAt(2, 2));
    EXPECT_EQ((*centre)[Side::BottomLeft], board.SlotAt(0, 0));
}

TEST(Slot, HolesGetAnOutlinePieceOnEverySideFacingThem) {
    BoardFixture board;
    ASSERT_TRUE(board.Build({"1 2 1", "2 # 2", "1 2 1"}));
    EXPECT_EQ(CountChildren(*board.SlotAt(1, 2), "Wall_Bottom"), 1);
    EXPECT_EQ(CountChildren(*board.SlotAt(1, 0), "Wall_Top"), 1);
    EXPECT_EQ(CountChildren(*board.SlotAt(0, 1), "Wall_Right"), 1);
    EXPECT_EQ(CountChildren(*board.SlotAt(2, 1), "Wall_Left"), 1);
    // Counting by prefix over the whole board also catches pieces that are doubled or on a wrong
    // side, which the four checks above would miss.
    int pieces = 0;
    for (Slot* s : Slot::all) {
        for (const auto& child : s->node().children())
            pieces += child->name.rfind("Wall_", 0) == 0 ? 1 : 0;
    }
    EXPECT_EQ(pieces, 12 + 4);  // the rim of a 3 x 3 board and the four sides of the hole
    const host::Node* top = board.SlotAt(1, 0)->node().FindChild("Wall_Top");
    EXPECT_FLOAT_EQ(top->localRotation, 90.0f);
    EXPECT_NEAR(top->localPosition.y, 0.353f, 1e-6f);
}

TEST(Slot, BindingMovesAChipAndDetachesTheOneItReplaces) {
    BoardFixture board;
    ASSERT_TRUE(board.Build({"1 2", "2 1"}));
    board.session->isPlaying = false;  // no motion or clean-up while we look
    Slot* a = board.SlotAt(0, 0);
    Slot* b = board.SlotAt(1, 0);
    Chip* first = a->chip();
    Chip* second = b->chip();
    // Rebinding has to update four things: the old cell, the new cell, the chip's own slot and its
    // parent node. The chip that was there loses its slot but is not destroyed by this call.
    b->SetChip(first);
    EXPECT_EQ(a->chip(), nullptr);
    EXPECT_EQ(b->chip(), first);
    EXPECT_EQ(first->slot.get(), b);
    EXPECT_EQ(first->node().parent(), &b->node());
    EXPECT_EQ(second->slot.get(), nullptr);
    EXPECT_FALSE(second->node().destroyed());
    // The chip keeps its place on screen and will travel from there.
    EXPECT_NEAR(first->node().position().x, a->node().position().x, 1e-5f);
}

TEST(Slot, ChipShadowSeesAChipComingDownTheColumn) {
    BoardFixture board;
    ASSERT_TRUE(board.Build({"_ #", "_ #", "_ 1"}));
    board.session->isPlaying = false;
    Slot* bottom = board.SlotAt(0, 0);
    // This is the side chips arrive from, not the way they fall: with gravity down it is Top.
    EXPECT_EQ(bottom->slotGravity->fallingDirection, Side::Top);
    EXPECT_FALSE(bottom->GetChipShadow());
    // A chip two cells up is on its way: the empty cell between does not hide it.
    board.SlotAt(0, 2)->SetChip(board.SlotAt(1, 0)->chip());
    EXPECT_TRUE(bottom->GetChipShadow());
    // A blocker between stops it.
    FakeBlock::On(*board.SlotAt(0, 1));
    EXPECT_FALSE(bottom->GetChipShadow());
    // The top cell has nothing above it.
    EXPECT_EQ(board.SlotAt(0, 2)->slotGravity->fallingDirection, Side::Null);
    EXPECT_FALSE(board.SlotAt(0, 2)->GetChipShadow());
}

TEST(Slot, SetScoreRoundsHalvesToEvenAndShowsABubble) {
    BoardFixture board;
    ASSERT_TRUE(board.Build({"1 2"}));
    Slot* cell = board.SlotAt(0, 0);
    const int before = board.session->score;
    // The score is ten times the argument, so 1.25 gives 12.5, which rounds to 12. Next, 13.5
    // rounds up to 14, making 26 in all. The halves that go down tell this from rounding half up.
    cell->SetScore(1.25f);
    EXPECT_EQ(board.session->score - before, 12);
    cell->SetScore(1.35f);
    EXPECT_EQ(board.session->score - before, 26);
    cell->SetScore(0.25f);  // 2.5 rounds to 2
    EXPECT_EQ(board.session->score - before, 28);
    board.Step();
    const auto bubbles = board.scene().FindAll<ScoreBubble>();
    // One bubble for each call, even when they come in the same frame on the same cell.
    ASSERT_EQ(bubbles.size(), 3u);
    EXPECT_EQ(bubbles[0]->node().parent(), Slot::folder.get());
    EXPECT_EQ(bubbles[0]->text->text, "12");
    // Colourless bubbles keep the template's text colour; they go once their clip ends.
    EXPECT_EQ(bubbles[0]->text->color, (host::Color{1.0f, 0.97f, 0.88f, 1.0f}));
    board.StepSeconds(1.0f);
    EXPECT_TRUE(board.scene().FindAll<ScoreBubble>().empty());
}

}  // namespace
}  // namespace Zarvo
