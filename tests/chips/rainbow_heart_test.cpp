/*
 * Checks how hearts are made from matches, what they endanger, and how their six branches travel,
 * both alone and mixed with another power-up. Most tests place the heart by hand on a full 9 x 9
 * board, set it off through DestroyChip or MixChips, wait for rest, then run half a second more
 * before looking at what is left. Matching is switched off on that board, so the chips that vanish
 * can be put down to the heart. Weak handles taken beforehand show which chips went, and
 * PowerupStats shows how many were planted.
 */
#include "chips/rainbow_heart.hpp"

#include "chips/cross_bomb.hpp"
#include "chips/lightning.hpp"
#include "chips/powerup_fixture.hpp"
#include "chips/powerup_stats.hpp"
#include "chips/simple_bomb.hpp"
#include "chips/ultra_color_bomb.hpp"
#include "match/match_fixture.hpp"

#include <gtest/gtest.h>

namespace Zarvo {
namespace {

using testing::BoardFixture;

// Nine rows of nine dashes, which Filled turns into filler chips, so that the heart at (4, 4) has
// four cells on each side.
std::vector<std::string> Filled9() {
    return testing::Filled(std::vector<std::string>(9, "- - - - - - - - -"));
}

// A 9 x 9 board of filler; matches the fallen filler may make are left alone, so what is
// gone is what the heart took.
bool Build9(BoardFixture& board) {
    // The tables belong to the session, so the board is built first. Disabling the session comes
    // last, once everything is in place.
    if (!board.Build(Filled9())) return false;
    testing::LoadTables(board);
    board.session->SetEnabled(false);
    return true;
}

// Null for a null chip as well as for a chip without heart logic, so callers must know that they
// pass a live heart.
RainbowHeart* LogicOf(Chip* chip) {
    return chip ? chip->node().GetComponent<RainbowHeart>() : nullptr;
}

// Chips without a slot are left out, because a mixed-in power-up has lost its slot while its node
// may still exist.
std::size_t CountOfType(BoardFixture& board, const std::string& type) {
    std::size_t n = 0;
    for (Chip* c : board.scene().FindAll<Chip>())
        n += c->chipType == type && c->slot ? 1 : 0;
    return n;
}

TEST(RainbowHeart, TheShippedShapesMakeHeartsOfSevenCrossesOfSixBombsOfFiveAndLadybirdsOfSquares) {
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        const char* made;
    };
    // Crossings grow from the 3 x 3 bomb through the four-way cross bomb to the heart.
    const std::vector<Case> cases{
        {"T of seven",
         testing::Filled({"- - R - - -", "- - R - - -", "R R R R R -", "- - - - - -"}),
         "RainbowHeart"},
        {"plus of seven",
         testing::Filled({"- - R - - -", "- - R - - -", "R R R R - -", "- - R - - -"}),
         "RainbowHeart"},
        {"L of six", testing::Filled({"- R - - - -", "- R - - - -", "- R R R R -", "- - - - - -"}),
         "CrossBomb"},
        {"T of six", testing::Filled({"- - - - - -", "- R R R R -", "- - R - - -", "- - R - - -"}),
         "CrossBomb"},
        {"L of five", testing::Filled({"- R - - -", "- R - - -", "- R R R -", "- - - - -"}),
         "SimpleBomb"},
        {"plus of five", testing::Filled({"- - R - -", "- R R R -", "- - R - -", "- - - - -"}),
         "SimpleBomb"},
        {"square", testing::Filled({"- - - -", "- R R -", "- R R -", "- - - -"}), "Ladybird"},
        {"block of six", testing::Filled({"- - - - -", "- R R R -", "- R R R -", "- - - - -"}),
         "Ladybird"},
    };
    // Each shape gets a new board, so chips made by one case cannot be counted in the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BoardFixture board;
        ASSERT_TRUE(board.Build(c.rows));
        testing::LoadTables(board);
        // Finding and matching are called directly, so the one pass under test runs without a swap
        // or waiting for the session to do it.
        std::vector<SessionAssistant::Solution> found = board.session->FindSolutions();
        board.session->MatchSolutions(found);
        board.Step();
        std::vector<const Chip*> made;
        for (const Slot* s : Slot::all) {
            if (s->chip() && s->chip()->chipType != "SimpleChip") made.push_back(s->chip());
        }
        // Exactly one special chip: a shape that was split into two matches, or made nothing,
        // fails here before its type is read.
        ASSERT_EQ(made.size(), 1u);
        EXPECT_EQ(made[0]->chipType, c.made);
        EXPECT_EQ(made[0]->id, 0);
    }
}

TEST(RainbowHeart, EndangersEveryChipOnTheBoardOnce) {
    BoardFixture board;
    ASSERT_TRUE(board.Build({"_ R _ G Y"}));
    Chip* heart = testing::Place(board, 1, 0, "RainbowHeart");
    board.Step();
    // The stack starts with a chip already in it. The heart must keep that entry in front and not
    // add it a second time.
    std::vector<Chip*> stack{board.ChipAt(3, 0)};
    heart->GetDangeredChips(stack);
    // Order matters in this comparison: the earlier entry, the heart itself, then the remaining
    // chip.
    EXPECT_EQ(stack, (std::vector<Chip*>{board.ChipAt(3, 0), heart, board.ChipAt(4, 0)}));
    // Five cells: the heart is worth 5 / 2 + 1 for each of the three chips it endangers.
    EXPECT_EQ(heart->GetPotencial(), 1 + 3 * 3);
}

// The heart at (1, 0) has empty cells on both sides, so no branch can make a first hop. G and Y
// lie beyond the gap and G must survive in both runs.
TEST(RainbowHeart, InEmptySurroundingsItGivesUpAndTakesOnlyItself) {
    // Mixed, a branch that never left the heart plants nothing: the power-up would take the
    // heart's own cell and end the branches still running.
    for (const bool mixed : {false, true}) {
        SCOPED_TRACE(mixed ? "mixed with a bomb" : "alone");
        BoardFixture board;
        testing::AddPowerupLetters(board);
        ASSERT_TRUE(board.Build({"_ R _ G Y"}));
        host::Weak<Chip> heart = testing::Place(board, 1, 0, "RainbowHeart");
        host::Weak<Chip> bomb = mixed ? testing::Place(board, 4, 0, "SimpleBomb") : nullptr;
        board.Step();
        // The mixed run hides the bomb and calls RainbowMix directly, in place of the session's
        // MixChips. The other run advances the event counter and destroys the heart in the
        // ordinary way.
        if (mixed) {
            bomb->HideChip(false);
            LogicOf(heart.get())->RainbowMix(bomb.get());
        } else {
            board.session->EventCounter();
            heart->DestroyChip();
        }
        // All six branches are counted at once, before a frame has passed, even though none of
        // them has anywhere to go.
        EXPECT_EQ(LogicOf(heart.get())->branchCount, 6);
        board.Step(2);
        // Gravity is still held after two frames. ExpectRest then requires that the branches let
        // go of it when they give up.
        EXPECT_FALSE(Chip::gravityBlockers.empty());
        testing::ExpectRest(board);
        board.StepSeconds(0.5f);
        EXPECT_FALSE(heart);
        EXPECT_TRUE(board.scene().FindAll<Lightning>().empty());
        EXPECT_EQ(board.Rows(), (std::vector<std::string>{mixed ? "_ _ _ G _" : "_ _ _ G Y"}));
        // The single creation is the bomb placed by the test, so a bomb planted by a stuck branch
        // would raise the count to 2 or more.
        EXPECT_EQ(PowerupStats::CreatedCount("SimpleBomb"), mixed ? 1 : 0);
        EXPECT_EQ(board.session->score, 0);
    }
}

TEST(RainbowHeart, BranchesTakeEachChipOnceAndScoreEveryChipTheyLeaveButTheHeart) {
    for (std::uint64_t seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(seed);
        BoardFixture board(seed);
        ASSERT_TRUE(Build9(board));
        host::Weak<Chip> heart = testing::Place(board, 4, 4, "RainbowHeart");
        board.Step();
        // Taken after the heart is placed, so the heart is in the snapshot and has to be
        // subtracted from the losses later.
        const auto before = testing::Snapshot(board);
        board.session->EventCounter();
        heart->DestroyChip();
        // The bolts follow the branches out.
        bool bolts = false;
        // Bolts are short-lived, so they are looked for on each frame; a single look at the end
        // could miss them.
        for (int frame = 0; frame < 60; ++frame) {
            board.Step();
            bolts = bolts || !board.scene().FindAll<Lightning>().empty();
        }
        EXPECT_TRUE(bolts);
        testing::ExpectRest(board);
        board.StepSeconds(0.5f);
        EXPECT_FALSE(heart);
        // An emptied handle means that the chip was destroyed. Chips that merely fell to another
        // cell keep theirs and are not counted.
        int gone = 0;
        for (const auto& [cell, chip] : before)
            gone += chip ? 0 : 1;
        gone -= 1;  // the heart
        // Six branches of at most ten hops, each of which leaves the heart on a full board;
        // a hop scores 3 points on the chip it leaves, but not on the heart, which is
        // already being destroyed, and each branch ends by destroying its last chip unscored.
        EXPECT_GE(gone, 6);
        EXPECT_LE(gone, 60);
        // Six of the lost chips are the unscored branch ends. With 20 gone, 14 were left by a hop
        // and the score is 3 * 14 = 42.
        EXPECT_EQ(board.session->score, 3 * (gone - 6));
    }
}

TEST(RainbowHeart, WithAnUltraColourBombEveryBranchLeavesOne) {
    BoardFixture board;
    ASSERT_TRUE(Build9(board));
    host::Weak<Chip> heart = testing::Place(board, 4, 4, "RainbowHeart");
    host::Weak<Chip> ultra = testing::Place(board, 4, 5, "UltraColorBomb");
    board.Step();
    ASSERT_EQ(CountOfType(board, "UltraColorBomb"), 1u);
    // The shipped table gives this pair to the heart, whichever of the two is swapped.
    board.session->MixChips(ultra.get(), heart.get());
    // Both hold straight after the call: the heart has begun to go and the ultra bomb has given up
    // its cell.
    EXPECT_TRUE(heart->destroying);
    EXPECT_FALSE(ultra->slot);
    testing::ExpectRest(board);
    board.StepSeconds(0.5f);
    EXPECT_FALSE(heart);
    // The swapped-in bomb is used up, so six means one from each branch, and none of them may have
    // been set off.
    EXPECT_EQ(CountOfType(board, "UltraColorBomb"), 6u);
    for (UltraColorBomb* bomb : board.scene().FindAll<UltraColorBomb>())
        EXPECT_FALSE(bomb->chip()->destroying);
}

TEST(RainbowHeart, WithASimpleBombEveryBranchPlantsOneThatGoesOff) {
    BoardFixture board;
    ASSERT_TRUE(Build9(board));
    host::Weak<Chip> heart = testing::Place(board, 4, 4, "RainbowHeart");
    host::Weak<Chip> bomb = testing::Place(board, 4, 5, "SimpleBomb");
    board.Step();
    board.session->MixChips(heart.get(), bomb.get());
    testing::ExpectRest(board);
    board.StepSeconds(0.5f);
    EXPECT_FALSE(heart);
    EXPECT_FALSE(bomb);
    // One bomb placed by the test and six planted by the branches. None may be left, so the
    // planted ones must also have gone off.
    EXPECT_EQ(PowerupStats::CreatedCount("SimpleBomb"), 1 + 6);
    EXPECT_TRUE(board.scene().FindAll<SimpleBomb>().empty());
}

TEST(RainbowHeart, MixFiresForEitherSwapDirection) {
    for (const bool heartFirst : {true, false}) {
        SCOPED_TRACE(heartFirst ? "heart swapped onto bomb" : "bomb swapped onto heart");
        BoardFixture board;
        ASSERT_TRUE(Build9(board));
        host::Weak<Chip> heart = testing::Place(board, 4, 4, "RainbowHeart");
        host::Weak<Chip> cross = testing::Place(board, 5, 4, "VerticalBomb");
        board.Step();
        if (heartFirst) {
            board.session->MixChips(heart.get(), cross.get());
        } else {
            board.session->MixChips(cross.get(), heart.get());
        }
        ASSERT_TRUE(heart);
        EXPECT_TRUE(heart->destroying);
        // The mix takes place on the cell of the second chip passed to MixChips. The heart
        // therefore moves to (5, 4) when it is swapped, and stays on (4, 4) when the bomb comes to
        // it.
        EXPECT_EQ(board.ChipAt(heartFirst ? 5 : 4, 4), heart.get());
        EXPECT_EQ(LogicOf(heart.get())->branchCount, 6);
        testing::ExpectRest(board);
        board.StepSeconds(0.5f);
        EXPECT_FALSE(heart);
        EXPECT_FALSE(cross);
        // The placed bomb counts once and the branches add six, whichever chip was moved.
        EXPECT_EQ(PowerupStats::CreatedCount("VerticalBomb"), 1 + 6);
        EXPECT_TRUE(board.scene().FindAll<CrossBomb>().empty());
    }
}

}  // namespace
}  // namespace Zarvo
