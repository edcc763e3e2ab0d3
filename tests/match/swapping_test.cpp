/*
 * Drives player swaps on one small board and compares counters, cells and positions before and
 * after. A swap request either is refused at once or takes the session's swap flag and marks both
 * chips busy; stepping time then plays the motion, after which the swap stands, returns or becomes
 * a mix. The tests step past the end of the motion before reading final cells and costs. The last
 * test exercises the instant exchanges, with and without movement stamps.
 */
#include "chips/i_block.hpp"
#include "match/match_fixture.hpp"

#include <gtest/gtest.h>

#include <functional>

namespace Zarvo {
namespace {

using testing::BoardFixture;
using testing::BoardSpec;
using testing::Filled;
using Utils::int2;

// A crate that takes no hits, just to occupy a cell's block place.
struct TestBlock : IBlock {
    void BlockCrush(bool) override {}
    bool CanBeCrushedByNearSlot() const override { return false; }
    void Initialize() override {}
    bool CanItContainChip() const override { return true; }
    std::int32_t GetLevels() const override { return 1; }
};

// R above B above a red pair: moving the top R down makes a line of three in row 1.
const std::vector<std::string> kMatchable =
    Filled({"- - - - -", "- - - R -", "- R R B -", "- - - - -"});

// A copy of the session's counters at one moment. Take it just before the action under test, since
// the checks compare later values with it as differences.
struct Counters {
    std::int32_t moves, events, swaps;
    explicit Counters(const SessionAssistant& s)
        : moves(s.movesCount), events(s.eventCount), swaps(s.swapEvent) {}
};

TEST(Swapping, SwapThatMatchesStandsAndCostsAMove) {
    BoardFixture board;
    ASSERT_TRUE(board.Build(kMatchable));
    // The swap alone: the resolution loop would count the match's event too.
    board.session->StopAllRoutines();
    // Coordinates are x then y with y counted from the bottom row, so (3, 2) is the single R and
    // (3, 1) the B below it.
    Chip* a = board.ChipAt(3, 2);
    Chip* b = board.ChipAt(3, 1);
    const Counters before(*board.session);
    const std::int32_t stamp = board.session->lastMovementId;
    board.session->SwapByPlayer(a, b, false, false);
    // Read before any frame is stepped: the flag and the busy marks are set during the call
    // itself, which is what keeps a second swipe out.
    EXPECT_TRUE(board.session->swaping);
    EXPECT_TRUE(a->busy() && b->busy());
    board.StepSeconds(0.5f);
    EXPECT_FALSE(board.session->swaping);
    EXPECT_EQ(a->slot->coord, (int2{3, 1}));
    EXPECT_EQ(b->slot->coord, (int2{3, 2}));
    EXPECT_EQ(board.session->movesCount, before.moves - 1);
    EXPECT_EQ(board.session->eventCount, before.events + 1);
    EXPECT_EQ(board.session->swapEvent, before.swaps + 1);
    EXPECT_GT(a->movementID, stamp);
    // The two chips get consecutive stamps, the first argument before the second: if a receives
    // 11, b receives 12.
    EXPECT_EQ(b->movementID, a->movementID + 1);
    EXPECT_FALSE(a->busy() || b->busy());
}

TEST(Swapping, FailedSwapGoesOutAndBackForNothing) {
    BoardFixture board;
    ASSERT_TRUE(board.Build(kMatchable));
    // This lifts the left R to row 2, where (2, 2) still separates it from the R at (3, 2), so no
    // red line forms.
    Chip* a = board.ChipAt(1, 2);
    Chip* b = board.ChipAt(1, 1);
    const host::Vector3 homeA = a->node().position();
    const host::Vector3 homeB = b->node().position();
    const Counters before(*board.session);
    board.session->SwapByPlayer(a, b, false, false);
    // Halfway out: a vertical swap bulges sideways, along x.
    board.StepSeconds(0.1f);
    EXPECT_GT(std::abs(a->node().position().x - homeA.x), 0.05f);
    // Out and back within twice the swap time.
    board.StepSeconds(2 * board.parameters->swap_duration + 0.05f);
    EXPECT_FALSE(board.session->swaping);
    EXPECT_EQ(a->slot->coord, (int2{1, 2}));
    EXPECT_EQ(b->slot->coord, (int2{1, 1}));
    EXPECT_LT((a->node().position() - homeA).sqrMagnitude(), 1e-8f);
    EXPECT_LT((b->node().position() - homeB).sqrMagnitude(), 1e-8f);
    EXPECT_EQ(board.session->movesCount, before.moves);
    // A swap that returns still counts as an event, though it costs no move and is not counted as
    // a swap.
    EXPECT_EQ(board.session->eventCount, before.events + 1);
    EXPECT_EQ(board.session->swapEvent, before.swaps);
}

TEST(Swapping, HandBoosterSwapStandsWithoutAMatchAndAiSwapsAreFree) {
    // Both rounds use the pair that makes no match. The third argument makes the swap stand
    // anyway; the fourth only decides whether a move is paid.
    for (const bool byAI : {false, true}) {
        SCOPED_TRACE(byAI);
        BoardFixture board;
        ASSERT_TRUE(board.Build(kMatchable));
        Chip* a = board.ChipAt(1, 2);
        const Counters before(*board.session);
        board.session->SwapByPlayer(a, board.ChipAt(1, 1), true, byAI);
        board.StepSeconds(0.5f);
        EXPECT_EQ(a->slot->coord, (int2{1, 1}));
        EXPECT_EQ(board.session->movesCount, before.moves - (byAI ? 0 : 1));
        EXPECT_EQ(board.session->swapEvent, before.swaps + 1);
    }
}

TEST(Swapping, MixingChipsMoveOnlyTheDraggedOneAndAlwaysCostAMove) {
    BoardFixture board;
    ASSERT_TRUE(board.Build(kMatchable));
    // Two stones stand in for power-ups whose pair is a mix row.
    board.session->mixes = {{Utils::Pair<>("Stone", "SimpleChip"), "NoSuchOperation"}};
    Chip* a = board.ChipAt(1, 2);
    Chip* b = board.ChipAt(1, 1);
    // b keeps its built type, which the row names as SimpleChip, so retyping a is enough to make
    // the pair mix.
    a->chipType = "Stone";
    const host::Vector3 homeB = b->node().position();
    const Counters before(*board.session);
    // The last argument marks this as an AI swap, which would be free for an ordinary pair; a mix
    // is charged all the same.
    board.session->SwapByPlayer(a, b, false, true);
    board.StepSeconds(0.1f);
    // Only a has travelled so far; in an ordinary swap b would have left its cell by now.
    EXPECT_LT((b->node().position() - homeB).sqrMagnitude(), 1e-8f);
    board.StepSeconds(0.15f);
    // Target takes b's cell; the partner is consumed; the move counts 0.3 s later.
    EXPECT_FALSE(board.session->swaping);
    EXPECT_EQ(a->slot.get(), board.SlotAt(1, 1));
    EXPECT_TRUE(b->destroying);
    // About 0.25 s have passed and the mix is done, but the move is not charged yet. The next step
    // brings the total to 0.6 s, past the delay.
    EXPECT_EQ(board.session->movesCount, before.moves);
    board.StepSeconds(0.35f);
    EXPECT_EQ(board.session->movesCount, before.moves - 1);
    EXPECT_EQ(board.session->swapEvent, before.swaps + 1);
    EXPECT_EQ(board.session->eventCount, before.events);
}

TEST(Swapping, RefusedSwapsChangeNothing) {
    struct Case {
        const char* name;
        // The chip pointers are passed by reference so that a case can replace an argument, with
        // null or with the other chip, as well as alter the board.
        std::function<void(BoardFixture&, Chip*&, Chip*&)> spoil;
    };
    // The underlying swap would make a line, so each refusal comes from the one condition its case
    // spoils.
    const std::vector<Case> cases{
        {"not playing", [](BoardFixture& f, Chip*&, Chip*&) { f.session->isPlaying = false; }},
        {"player locked out",
         [](BoardFixture& f, Chip*&, Chip*&) { f.session->iteraction = false; }},
        {"another swap running",
         [](BoardFixture& f, Chip*&, Chip*&) { f.session->swaping = true; }},
        {"chip missing", [](BoardFixture&, Chip*& a, Chip*&) { a = nullptr; }},
        {"same chip twice", [](BoardFixture&, Chip*& a, Chip*& b) { b = a; }},
        {"chip being destroyed", [](BoardFixture&, Chip*&, Chip*& b) { b->destroying = true; }},
        {"chip busy", [](BoardFixture&, Chip*& a, Chip*&) { a->SetBusy(true); }},
        {"block on a cell",
         [](BoardFixture& f, Chip*&, Chip*& b) {
             // The cell keeps its chip, so this differs from the case of a missing chip.
             b->slot->block = b->slot->node().AddComponent<TestBlock>();
             (void)f;
         }},
        {"chip off the board", [](BoardFixture&, Chip*& a, Chip*&) { a->slot = nullptr; }},
        {"no moves left", [](BoardFixture& f, Chip*&, Chip*&) { f.session->movesCount = 0; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BoardFixture board;
        ASSERT_TRUE(board.Build(kMatchable));
        Chip* a = board.ChipAt(3, 2);
        Chip* b = board.ChipAt(3, 1);
        c.spoil(board, a, b);
        // Taken after spoiling, because some cases change these values themselves: one sets the
        // flag to true, another sets the moves to 0. The call must leave them as the case set
        // them.
        const bool swapingBefore = board.session->swaping;
        const Counters before(*board.session);
        board.session->SwapByPlayer(a, b, false, false);
        board.StepSeconds(0.5f);
        EXPECT_EQ(board.session->swaping, swapingBefore);
        EXPECT_EQ(board.session->movesCount, before.moves);
        EXPECT_EQ(board.session->eventCount, before.events);
        // Reads the cell and not a or b, since a case may have made those null or equal.
        EXPECT_EQ(board.Letter(3, 1), 'B');
    }
}

TEST(Swapping, TimeLimitNeedsTimeLeft) {
    BoardFixture board;
    BoardSpec spec{kMatchable};
    spec.level["limitation"] = "Time";
    spec.level["limit"] = 60;
    ASSERT_TRUE(board.Build(spec));
    board.session->timeLeft = 0.0f;
    board.session->SwapByPlayer(board.ChipAt(3, 2), board.ChipAt(3, 1), false, false);
    // An accepted swap would have raised the flag during the call, so no step is needed to see the
    // refusal.
    EXPECT_FALSE(board.session->swaping);
    board.session->timeLeft = 10.0f;
    board.session->SwapByPlayer(board.ChipAt(3, 2), board.ChipAt(3, 1), false, false);
    EXPECT_TRUE(board.session->swaping);
}

TEST(Swapping, SecondSwipeDuringASwapIsIgnored) {
    BoardFixture board;
    ASSERT_TRUE(board.Build(kMatchable));
    Chip* other = board.ChipAt(0, 0);
    board.session->SwapByPlayer(board.ChipAt(3, 2), board.ChipAt(3, 1), false, false);
    // No time passes between the two calls, so the first swap is still under way. This pair shares
    // no chip with it, so the session-wide flag is what must stop it.
    board.session->SwapByPlayer(other, board.ChipAt(1, 0), false, false);
    EXPECT_FALSE(other->busy());
    board.StepSeconds(0.5f);
    EXPECT_EQ(other->slot->coord, (int2{0, 0}));
}

TEST(Swapping, PrimitivesExchangeWithAndWithoutStamps) {
    BoardFixture board;
    ASSERT_TRUE(board.Build(kMatchable));
    Chip* a = board.ChipAt(0, 0);
    Chip* b = board.ChipAt(1, 0);
    const std::int32_t stamp = board.session->lastMovementId;
    SessionAssistant::Move move;
    move.from = {0, 0};
    move.to = {1, 0};
    board.session->AnalizSwap(move);
    EXPECT_EQ(board.ChipAt(0, 0), b);
    EXPECT_EQ(board.ChipAt(1, 0), a);
    // The move names cells, not chips, so applying it a second time undoes the first.
    board.session->AnalizSwap(move);
    EXPECT_EQ(board.ChipAt(0, 0), a);
    EXPECT_EQ(board.session->lastMovementId, stamp);

    board.session->Swap(a, b);
    EXPECT_EQ(board.ChipAt(0, 0), b);
    // Two stamps are used per swap: from a last stamp of 10, a gets 11 and b gets 12.
    EXPECT_EQ(b->movementID, stamp + 2);
    // Swapping a chip with itself or with null must use up no stamps.
    board.session->Swap(a, a);
    board.session->Swap(a, nullptr);
    EXPECT_EQ(board.session->lastMovementId, stamp + 2);
    // The chips travel to their new cells and come to rest.
    ASSERT_TRUE(board.Settle());
    EXPECT_LT((a->node().position() - board.SlotAt(1, 0)->node().position()).sqrMagnitude(), 1e-8f);
}

}  // namespace
}  // namespace Zarvo
