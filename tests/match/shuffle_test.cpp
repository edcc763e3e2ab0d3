/*
 * Runs the shuffling of a stuck board frame by frame and watches it from outside through the play
 * flag, the event counter and the scale of the slot folder. A watcher routine waits for a still
 * board, pauses play, shrinks the folder, rearranges the chips until a move exists without a ready
 * match, then restores both. Other cases force a shuffle, forbid one, exhaust the repairs, or call
 * the raw rearrangement directly.
 */
#include "match/match_fixture.hpp"

#include <gtest/gtest.h>

namespace Zarvo {
namespace {

using testing::BoardFixture;

// Zero stands for a missing folder, which fails the checks for 1.0 and 0.6 alike.
float FolderScale() {
    return Slot::folder ? Slot::folder->localScale.x : 0.0f;
}

struct ShuffleBoard : ::testing::Test {
    BoardFixture board{3};

    void StartWatcher() { board.session->StartRoutine(board.session->ShuffleRoutine()); }
};

TEST_F(ShuffleBoard, StuckBoardIsShuffledIntoOneWithAMoveAndNoMatch) {
    // Three reds kept apart: no swap lines them up, but an arrangement exists where one does.
    ASSERT_TRUE(board.Build({"R G R B R"}));
    ASSERT_TRUE(board.session->FindMoves().empty());
    ASSERT_TRUE(board.session->FindSolutions().empty());
    StartWatcher();
    // The check comes after one still second.
    board.StepSeconds(0.9f);
    EXPECT_TRUE(board.session->isPlaying);
    bool paused = false;
    // The shrink is temporary, so the minimum over all frames is kept; reading the scale after the
    // loop would only show 1.0.
    float smallest = 1.0f;
    for (int frame = 0; frame < 120; ++frame) {
        board.Step();
        paused = paused || !board.session->isPlaying;
        smallest = std::min(smallest, FolderScale());
    }
    EXPECT_TRUE(paused);
    EXPECT_NEAR(smallest, 0.6f, 0.02f);
    EXPECT_TRUE(board.session->isPlaying);
    EXPECT_FLOAT_EQ(FolderScale(), 1.0f);
    EXPECT_FLOAT_EQ(Slot::folder->localRotation, 0.0f);
    EXPECT_FALSE(board.session->FindMoves().empty());
    EXPECT_TRUE(board.session->FindSolutions().empty());
    // The chips travel to their new cells once play resumes.
    ASSERT_TRUE(board.Settle());
    for (const Slot* s : Slot::all) {
        ASSERT_NE(s->chip(), nullptr);
        EXPECT_LT((s->chip()->node().position() - s->node().position()).sqrMagnitude(), 1e-8f);
    }
}

TEST_F(ShuffleBoard, BoardWithMovesIsLeftAloneUnlessForced) {
    ASSERT_TRUE(board.Build({"R G R R B"}));
    // Exchanging the first two chips gives G R R R B, so a move exists.
    ASSERT_FALSE(board.session->FindMoves().empty());
    StartWatcher();
    const std::int32_t events = board.session->eventCount;
    for (int frame = 0; frame < 180; ++frame) {
        board.Step();
        // Checked on every frame, because a short pause would be over by the end of the loop.
        ASSERT_TRUE(board.session->isPlaying);
    }
    EXPECT_EQ(board.session->eventCount, events);

    // The shaker shuffles anyway.
    board.session->StartRoutine(board.session->Shuffle(true));
    // No frame has been stepped yet: a forced shuffle pauses play as soon as its routine starts.
    EXPECT_FALSE(board.session->isPlaying);
    board.StepSeconds(1.5f);
    EXPECT_TRUE(board.session->isPlaying);
    EXPECT_GT(board.session->eventCount, events);
    EXPECT_TRUE(board.session->FindSolutions().empty());
}

TEST_F(ShuffleBoard, ShuffleWhileNotPlayingDoesNothing) {
    ASSERT_TRUE(board.Build({"R G R B R"}));
    board.session->isPlaying = false;
    const std::int32_t events = board.session->eventCount;
    // Forcing skips the search for moves, but not the requirement that play is running.
    board.session->StartRoutine(board.session->Shuffle(true));
    board.StepSeconds(1.0f);
    EXPECT_EQ(board.session->eventCount, events);
    EXPECT_FLOAT_EQ(FolderScale(), 1.0f);
}

TEST_F(ShuffleBoard, BoardThatCannotBeFixedIsLostAfter101Repairs) {
    // Four colours on four cells: no arrangement ever has a move.
    ASSERT_TRUE(board.Build({"R G", "B Y"}));
    StartWatcher();
    const std::int32_t events = board.session->eventCount;
    board.StepSeconds(6.0f);
    EXPECT_FALSE(board.session->isPlaying);
    EXPECT_NEAR(FolderScale(), 0.6f, 1e-4f);
    // The first pass and 101 repair passes, each a counted event.
    EXPECT_EQ(board.session->eventCount, events + 102);
    // More time must add no events, which shows that the watcher does not start over after the
    // loss.
    board.StepSeconds(3.0f);
    EXPECT_EQ(board.session->eventCount, events + 102);
}

TEST_F(ShuffleBoard, SugarDropsNeverMove) {
    ASSERT_TRUE(board.Build({"R D G", "B Y P"}));
    // Rows are listed from the top while y counts from the bottom, so (1, 1) is the D in the first
    // row.
    Chip* sugar = board.ChipAt(1, 1);
    // One pass could leave the drop in place by chance, so the shuffle is repeated.
    for (int i = 0; i < 20; ++i) {
        std::vector<Slot*> cells(Slot::all.begin(), Slot::all.end());
        board.session->RawShuffle(cells);
        ASSERT_EQ(board.ChipAt(1, 1), sugar);
    }
}

}  // namespace
}  // namespace Zarvo
