#include "chips/ladybird.hpp"

#include "chips/cross_bomb.hpp"
#include "chips/jam.hpp"
#include "chips/powerup_fixture.hpp"
#include "chips/powerup_stats.hpp"
#include "chips/simple_bomb.hpp"
#include "match/match_fixture.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>

namespace Zarvo {
namespace {

using testing::BoardFixture;
using testing::BoardSpec;
using Utils::int2;

Ladybird* LogicOf(Chip* chip) {
    return chip ? chip->node().GetComponent<Ladybird>() : nullptr;
}

// Sets a power-up off as a later event would.
void Fire(BoardFixture& board, Chip* chip) {
    board.session->EventCounter();
    chip->DestroyChip();
}

int2 TargetOf(Chip* chip) {
    const Slot* target = LogicOf(chip)->target.get();
    return target ? target->coord : int2::Null;
}

bool Reserved(int2 c) {
    return std::any_of(Ladybird::targetStack.begin(), Ladybird::targetStack.end(),
                       [c](const host::Weak<Slot>& s) { return s && s->coord == c; });
}

TEST(Ladybird, TwoInFlightNeverShareATargetAndALandedCellIsFreeAgain) {
    BoardFixture board;
    // The red chip beside the crate is the most useful target; the green one is next.
    ASSERT_TRUE(board.Build({"X R G _ _"}));
    host::Weak<Chip> first = testing::Place(board, 3, 0, "Ladybird");
    host::Weak<Chip> second = testing::Place(board, 4, 0, "Ladybird");
    board.Step();
    board.session->EventCounter();
    first->DestroyChip();
    second->DestroyChip();
    EXPECT_EQ(TargetOf(first.get()), int2(1, 0));
    EXPECT_EQ(TargetOf(second.get()), int2(2, 0));
    EXPECT_EQ(Ladybird::targetStack.size(), 2u);

    testing::ExpectRest(board);
    EXPECT_FALSE(first);
    EXPECT_FALSE(second);
    EXPECT_TRUE(Ladybird::targetStack.empty());
    EXPECT_EQ(board.Rows(), (std::vector<std::string>{"_ _ _ _ _"}));
    EXPECT_EQ(board.session->score, 60);

    // The landed cell is the best again once a chip stands there.
    board.field->GetNewSimpleChip({1, 0}, board.SlotAt(1, 0)->node().position(), 0);
    host::Weak<Chip> third = testing::Place(board, 3, 0, "Ladybird");
    board.Step();
    Fire(board, third.get());
    EXPECT_EQ(TargetOf(third.get()), int2(1, 0));
    testing::ExpectRest(board);
    EXPECT_EQ(board.ChipAt(1, 0), nullptr);
}

TEST(Ladybird, TwoLadybirdsReleaseSixThatAllFlyToDifferentCells) {
    BoardFixture board;
    ASSERT_TRUE(board.Build(testing::Filled({"- - - -", "- - - -", "- - - -", "- - - -"})));
    testing::LoadTables(board);
    board.session->SetEnabled(false);
    Chip* a = testing::Place(board, 0, 3, "Ladybird");
    Chip* b = testing::Place(board, 1, 3, "Ladybird");
    board.Step();
    board.session->MixChips(a, b);

    // Every target taken while the flock is out is different from the others.
    std::set<std::pair<int, int>> seen;
    std::size_t flown = 0;
    std::size_t mostReserved = 0;
    for (int frame = 0; frame < 600 && (frame < 10 || !Chip::busyList.empty()); ++frame) {
        board.Step();
        mostReserved = std::max(mostReserved, Ladybird::targetStack.size());
        std::set<std::pair<int, int>> now;
        for (const host::Weak<Slot>& s : Ladybird::targetStack) {
            ASSERT_TRUE(s);
            EXPECT_TRUE(now.insert({s->coord.x, s->coord.y}).second) << "shared target";
        }
        for (const auto& c : now) {
            if (seen.insert(c).second) ++flown;
        }
    }
    EXPECT_EQ(flown, 6u);
    // All six are out at once.
    EXPECT_EQ(mostReserved, 6u);
    testing::ExpectRest(board);
    EXPECT_TRUE(Ladybird::targetStack.empty());
    EXPECT_TRUE(board.scene().FindAll<Ladybird>().empty());
    // The pair carries no seed: ladybirds plant nothing for each other.
    EXPECT_EQ(PowerupStats::CreatedCount("Ladybird"), 2 + 6);
    EXPECT_EQ(board.scene().FindAll<Chip>().size(), 16u - 2u - 6u);
}

TEST(Ladybird, RemovedInFlightItGivesItsCellBackAndLeavesOthersAlone) {
    BoardFixture board;
    ASSERT_TRUE(board.Build({"X R G _ _"}));
    host::Weak<Chip> first = testing::Place(board, 3, 0, "Ladybird");
    board.Step();
    Fire(board, first.get());
    ASSERT_TRUE(Reserved({1, 0}));
    // It lands and gives the cell back, then plays its last clip.
    for (int frame = 0; frame < 300 && !Ladybird::targetStack.empty(); ++frame)
        board.Step();
    ASSERT_TRUE(first);
    ASSERT_TRUE(Ladybird::targetStack.empty());

    // Meanwhile a second one takes the same cell; the first one's removal must not free it.
    board.field->GetNewSimpleChip({1, 0}, board.SlotAt(1, 0)->node().position(), 0);
    host::Weak<Chip> second = testing::Place(board, 4, 0, "Ladybird");
    board.Step();
    Fire(board, second.get());
    ASSERT_EQ(TargetOf(second.get()), int2(1, 0));
    for (int frame = 0; frame < 300 && first; ++frame)
        board.Step();
    ASSERT_FALSE(first);
    ASSERT_TRUE(second);
    EXPECT_TRUE(Reserved({1, 0}));

    // Removed in flight, it lets go of its cell and of the board.
    second->node().Destroy();
    board.Step();
    EXPECT_TRUE(Ladybird::targetStack.empty());
    testing::ExpectRest(board);
}

struct FallbackCase {
    const char* name;
    std::vector<std::string> rows;
    int2 expected;  // Null: any cell but its own
};

TEST(Ladybird, BlockGoalAimsAtACrateElseAnyFreeCellButItsOwn) {
    const std::vector<FallbackCase> cases{
        {"crate", {"K R W", "G X B"}, {1, 0}},
        {"only cage and weed", {"K R W", "G Y B"}, int2::Null},
    };
    for (const FallbackCase& c : cases) {
        SCOPED_TRACE(c.name);
        for (std::uint64_t seed : {1u, 2u, 3u, 4u}) {
            BoardFixture board(seed);
            ASSERT_TRUE(board.Build(c.rows));
            // The goal is read when the ladybird chooses; the session keeps its own.
            LevelProfile::main->target = FieldTarget::Block;
            host::Weak<Chip> bird = testing::Place(board, 1, 1, "Ladybird");
            board.Step();
            Fire(board, bird.get());
            const int2 target = TargetOf(bird.get());
            if (c.expected != int2::Null) {
                EXPECT_EQ(target, c.expected);
            } else {
                EXPECT_NE(target, int2::Null);
                EXPECT_NE(target, int2(1, 1));
                EXPECT_NE(Slot::GetSlot(target), nullptr);
            }
            testing::ExpectRest(board);
            EXPECT_FALSE(bird);
        }
    }
}

TEST(Ladybird, WithEveryOtherCellTakenItLandsInPlace) {
    BoardFixture board;
    ASSERT_TRUE(board.Build({"R _"}));
    host::Weak<Chip> bird = testing::Place(board, 0, 0, "Ladybird");
    board.Step();
    Ladybird::targetStack.emplace_back(board.SlotAt(1, 0));
    Fire(board, bird.get());
    EXPECT_EQ(TargetOf(bird.get()), int2::Null);
    testing::ExpectRest(board);
    // Its last clip plays on after the board is free.
    board.StepSeconds(0.5f);
    EXPECT_FALSE(bird);
    // Its landing released nothing it had not reserved.
    ASSERT_EQ(Ladybird::targetStack.size(), 1u);
    EXPECT_TRUE(Reserved({1, 0}));
    Ladybird::targetStack.clear();
    EXPECT_EQ(board.session->score, 0);
}

TEST(Ladybird, CarryingJamItPrefersACellTheJamHasNotCovered) {
    BoardFixture board;
    ASSERT_TRUE(board.Build(BoardSpec{{"M M M", "M . M"}, {{"target", "Jam"}}}));
    host::Weak<Chip> bird = testing::Place(board, 0, 0, "Ladybird");
    board.Step();
    // It picks up the jam of the cell it leaves.
    Fire(board, bird.get());
    EXPECT_EQ(bird->jamType, "Jam A");
    EXPECT_EQ(TargetOf(bird.get()), int2(1, 0));
    testing::ExpectRest(board);
    EXPECT_EQ(Jam::GetType(board.SlotAt(1, 0)), "Jam A");
}

TEST(Ladybird, CarryingASimpleBombPlantsItAndItGoesOffAtTheLanding) {
    BoardFixture board;
    ASSERT_TRUE(board.Build(testing::Filled(std::vector<std::string>(6, "- - - - - -"))));
    board.session->SetEnabled(false);
    host::Weak<Chip> bird = testing::Place(board, 0, 0, "Ladybird");
    board.Step();
    LogicOf(bird.get())->seed = "SimpleBomb";
    LogicOf(bird.get())->target = board.SlotAt(3, 3);
    const auto before = testing::Snapshot(board);
    Fire(board, bird.get());
    testing::ExpectRest(board);

    EXPECT_FALSE(bird);
    for (const auto& [cell, chip] : before) {
        const bool hit = (std::abs(cell.first - 3) <= 1 && std::abs(cell.second - 3) <= 1) ||
                         (cell.first == 0 && cell.second == 0);
        EXPECT_EQ(static_cast<bool>(chip), !hit) << cell.first << "," << cell.second;
    }
    EXPECT_EQ(PowerupStats::CreatedCount("SimpleBomb"), 1);
    EXPECT_TRUE(board.scene().FindAll<SimpleBomb>().empty());
    // 30 for the landing on the bomb, 3 for each of its eight neighbours.
    EXPECT_EQ(board.session->score, 30 + 8 * 3);
}

TEST(Ladybird, MixFiresForEitherSwapDirection) {
    for (const bool ladybirdFirst : {true, false}) {
        SCOPED_TRACE(ladybirdFirst ? "ladybird swapped onto bomb" : "bomb swapped onto ladybird");
        BoardFixture board;
        ASSERT_TRUE(board.Build(testing::Filled(std::vector<std::string>(7, "- - - - - - -"))));
        testing::LoadTables(board);
        board.session->SetEnabled(false);
        host::Weak<Chip> bird = testing::Place(board, 3, 6, "Ladybird");
        host::Weak<Chip> bomb = testing::Place(board, 4, 6, "HorizontalBomb");
        board.Step();
        if (ladybirdFirst) {
            board.session->MixChips(bird.get(), bomb.get());
        } else {
            board.session->MixChips(bomb.get(), bird.get());
        }
        // The ladybird runs the combination from the cell it was swapped onto.
        ASSERT_TRUE(bird);
        EXPECT_EQ(board.ChipAt(ladybirdFirst ? 4 : 3, 6), bird.get());
        EXPECT_TRUE(bomb->destroying);
        board.Step(3);
        EXPECT_EQ(board.scene().FindAll<Ladybird>().size(), 1u + 4u);
        testing::ExpectRest(board);
        EXPECT_FALSE(bird);
        EXPECT_TRUE(Ladybird::targetStack.empty());
        // Each of the four planted a line bomb at its target, and each went off.
        EXPECT_EQ(PowerupStats::CreatedCount("HorizontalBomb"), 1 + 4);
        EXPECT_TRUE(board.scene().FindAll<CrossBomb>().empty());
        EXPECT_NE(PowerupStats::ToJson().find("\"mixes\": 1"), std::string::npos);
    }
}

}  // namespace
}  // namespace Zarvo
