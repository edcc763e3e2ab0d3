#include "match/match_fixture.hpp"

#include <gtest/gtest.h>

#include <algorithm>

namespace Zarvo {
namespace {

using testing::BoardFixture;
using testing::Filled;
using Utils::int2;
using Move = SessionAssistant::Move;

const Move* Find(const std::vector<Move>& moves, int2 from, int2 to) {
    for (const Move& m : moves) {
        if (m.from == from && m.to == to) return &m;
    }
    return nullptr;
}

std::vector<Chip*> AllChips() {
    std::vector<Chip*> out;
    for (const Slot* s : Slot::all) {
        if (s->chip()) out.push_back(s->chip());
    }
    return out;
}

bool AnyFlashing() {
    const auto chips = AllChips();
    return std::any_of(chips.begin(), chips.end(),
                       [](const Chip* c) { return c->IsPlaying("Flashing"); });
}

TEST(MoveSearch, ListsTheSwapThatMakesALineWithItsPotential) {
    BoardFixture board;
    ASSERT_TRUE(board.Build(Filled({"- - - - -", "- - - R -", "- R R B -", "- - - - -"})));
    const std::vector<Move> moves = board.session->FindMoves();
    const Move* m = Find(moves, {3, 1}, {3, 2});
    ASSERT_NE(m, nullptr);
    ASSERT_TRUE(m->solution);
    EXPECT_EQ(m->solution->count, 3);
    EXPECT_EQ(m->solution->id, 0);
    EXPECT_EQ(m->potencial, 6);
    // Nothing on the board moved, and no stamp was taken.
    EXPECT_EQ(board.Letter(3, 1), 'B');
    EXPECT_EQ(board.ChipAt(3, 2)->slot.get(), board.SlotAt(3, 2));
    EXPECT_TRUE(board.session->CanIWait());
    // Rightward pairs first, each in cell order.
    for (std::size_t i = 1; i < moves.size(); ++i) {
        const bool prevRight = moves[i - 1].to.y == moves[i - 1].from.y;
        const bool right = moves[i].to.y == moves[i].from.y;
        EXPECT_FALSE(!prevRight && right);
    }
}

TEST(MoveSearch, SameColourNeighboursAreNeverTried) {
    BoardFixture board;
    ASSERT_TRUE(board.Build(Filled({"- - - - -", "- R R - R", "- - - - -"})));
    // Swapping the two reds would not change anything anyway; the pair is skipped.
    const std::vector<Move> moves = board.session->FindMoves();
    EXPECT_EQ(Find(moves, {1, 1}, {2, 1}), nullptr);
}

TEST(MoveSearch, MixOnlyMoveIsWorthAHundredWithoutASolution) {
    BoardFixture board;
    ASSERT_TRUE(board.Build(Filled({"- - - -", "- R B -", "- - - -"})));
    board.session->mixes = {{Utils::Pair<>("Stone", "SimpleChip"), "SimpleMix"}};
    board.ChipAt(1, 1)->chipType = "Stone";
    const std::vector<Move> moves = board.session->FindMoves();
    const Move* m = Find(moves, {1, 1}, {2, 1});
    ASSERT_NE(m, nullptr);
    EXPECT_GE(m->potencial, 100);
    EXPECT_FALSE(m->solution);
}

TEST(MoveSearch, NoMovesWithoutAnActiveBoard) {
    BoardFixture board;
    ASSERT_TRUE(board.Build(Filled({"- - - - -", "- - - R -", "- R R B -", "- - - - -"})));
    ASSERT_FALSE(board.session->FindMoves().empty());
    board.field->node().SetActive(false);
    EXPECT_TRUE(board.session->FindMoves().empty());
    board.field->node().SetActive(true);
    LevelProfile::main.reset();
    EXPECT_TRUE(board.session->FindMoves().empty());
}

TEST(MoveSearch, WallsKeepNeighboursApart) {
    BoardFixture board;
    testing::BoardSpec spec{Filled({"- - - - -", "- - - R -", "- R R B -", "- - - - -"})};
    spec.level["wall_horizontal"] = nlohmann::json::array({nlohmann::json::array({3, 2})});
    ASSERT_TRUE(board.Build(spec));
    const std::vector<Move> moves = board.session->FindMoves();
    EXPECT_EQ(Find(moves, {3, 1}, {3, 2}), nullptr);
}

TEST(Hint, FirstHintAfterOneSecondAndFiveStillSecondsThenOncePerEvent) {
    BoardFixture board;
    // One listed move only, so the hint always shows the same three chips.
    ASSERT_TRUE(board.Build(Filled({"- - - - -", "- - - R -", "- R R B -", "- - - - -"})));
    ASSERT_EQ(board.session->FindMoves().size(), 1u);
    board.session->StartRoutine(board.session->ShowingHintRoutine());
    board.StepSeconds(5.9f);
    EXPECT_FALSE(AnyFlashing());
    board.StepSeconds(0.3f);
    EXPECT_TRUE(board.ChipAt(3, 2)->IsPlaying("Flashing"));
    EXPECT_TRUE(board.ChipAt(1, 1)->IsPlaying("Flashing"));
    EXPECT_FALSE(board.ChipAt(3, 1)->IsPlaying("Flashing"));

    // Any event ends the flashing; the next hint needs five more still seconds.
    board.session->EventCounter();
    board.StepSeconds(1.0f);
    EXPECT_FALSE(AnyFlashing());
    board.StepSeconds(4.3f);
    EXPECT_TRUE(AnyFlashing());

    // Without a new event no further hint is picked, however long the board stays still.
    const host::Random before = board.session->hintRandom;
    board.StepSeconds(12.0f);
    host::Random untouched = before;
    EXPECT_EQ(untouched.NextUInt(), board.session->hintRandom.NextUInt());
    EXPECT_TRUE(AnyFlashing());
}

TEST(Hint, NoHintOnceTheTargetIsReached) {
    BoardFixture board;
    ASSERT_TRUE(board.Build(Filled({"- - - - -", "- - - R -", "- R R B -", "- - - - -"})));
    board.session->StartRoutine(board.session->ShowingHintRoutine());
    board.session->reachedTheTarget = true;
    board.StepSeconds(8.0f);
    EXPECT_FALSE(AnyFlashing());
}

}  // namespace
}  // namespace Zarvo
