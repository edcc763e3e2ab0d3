/*
 * Checks the state of a play session: how it is reset, how much of the limit is left, when waiting
 * is allowed and what a level start prepares. Each test makes a board fixture, which supplies the
 * session, and then sets fields directly or builds a small level. The limits come from the shared
 * LevelProfile::main, so tests that need a certain limit install their own profile before calling
 * the session.
 */
#include "session/session_assistant.hpp"

#include "board/board_fixture.hpp"

#include <gtest/gtest.h>

namespace Zarvo {
namespace {

using testing::BoardFixture;
using testing::BoardSpec;

TEST(SessionAssistant, ResetClearsThePlayForTheSelectedLevel) {
    BoardFixture board;
    auto profile = std::make_shared<LevelProfile>();
    profile->limit = 17;
    LevelProfile::main = profile;
    SessionAssistant* s = board.session;
    // Fields are first given values a fresh play would not have, so that the checks after Reset
    // cannot pass by accident.
    s->score = 900;
    s->eventCount = 4;
    s->lastMovementId = 12;
    s->isPlaying = true;
    s->reachedTheTarget = true;
    s->swaping = true;
    s->iteraction = false;
    s->countOfEachTargetCount = {1, 2, 3, 4, 5, 6};
    SessionAssistant::Reset();
    EXPECT_EQ(s->score, 0);
    EXPECT_EQ(s->eventCount, 0);
    EXPECT_FALSE(s->isPlaying);
    EXPECT_FALSE(s->reachedTheTarget);
    EXPECT_FALSE(s->swaping);
    EXPECT_TRUE(s->iteraction);
    EXPECT_TRUE(s->firstChipGeneration);
    // One limit fills both counters, whether the level is limited by moves or by time.
    EXPECT_EQ(s->movesCount, 17);
    EXPECT_FLOAT_EQ(s->timeLeft, 17.0f);
    EXPECT_EQ(s->countOfEachTargetCount, (std::array<std::int32_t, 6>{}));
    // The last id was 12, so getting 1 shows that Reset restarted the numbering and that an id is
    // raised before it is returned.
    EXPECT_EQ(s->GetMovementID(), 1);
    EXPECT_EQ(s->GetMovementID(), 2);
    s->EventCounter();
    EXPECT_EQ(s->eventCount, 1);
}

TEST(SessionAssistant, ResourceIsTheShareOfTheLimitLeft) {
    BoardFixture board;
    auto profile = std::make_shared<LevelProfile>();
    LevelProfile::main = profile;
    SessionAssistant* s = board.session;
    profile->limit = 20;
    s->movesCount = 7;
    // 7 of 20 moves left is 0.35; below, 5 of 20 seconds is 0.25.
    EXPECT_FLOAT_EQ(s->GetResource(), 0.35f);
    profile->limitation = Limitation::Time;
    s->timeLeft = 5.0f;
    EXPECT_FLOAT_EQ(s->GetResource(), 0.25f);
    profile->limit = 0;
    // A limit of zero gives 0 instead of a division by zero.
    EXPECT_FLOAT_EQ(s->GetResource(), 0.0f);
}

TEST(SessionAssistant, CanIWaitOnlyWhilePlayingWithNothingBusy) {
    BoardFixture board;
    ASSERT_TRUE(board.Build({"R G"}));
    EXPECT_TRUE(board.session->CanIWait());
    board.ChipAt(0, 0)->SetBusy(true);
    EXPECT_FALSE(board.session->CanIWait());
    // Released first, so that the last check can fail only because play has stopped.
    board.ChipAt(0, 0)->SetBusy(false);
    board.session->isPlaying = false;
    EXPECT_FALSE(board.session->CanIWait());
}

TEST(SessionAssistant, TheLevelStartCountsAnEventAndPreparesTheTargets) {
    BoardFixture board;
    ASSERT_TRUE(
        board.Build(BoardSpec{{"+ + E"}, {{"target", "SugarDrop"}, {"targetSugarDropsCount", 4}}}));
    EXPECT_EQ(board.session->eventCount, 1);
    EXPECT_TRUE(board.session->enabled());
    // The 4 drops asked for become the number still to create, while the other counter starts at
    // 0.
    EXPECT_EQ(board.session->creatingSugarDropsCount, 4);
    EXPECT_EQ(board.session->targetSugarDropsCount, 0);

    BoardFixture colours;
    ASSERT_TRUE(colours.Build(
        BoardSpec{{"+ + +"}, {{"target", "Color"}, {"countOfEachTargetCount", {5, 0, 9}}}}));
    const auto& mask = colours.session->colorMask;
    // Logical colour i is counted under the real colour it shows as.
    EXPECT_EQ(colours.session->countOfEachTargetCount[static_cast<std::size_t>(mask[0])], 5);
    EXPECT_EQ(colours.session->countOfEachTargetCount[static_cast<std::size_t>(mask[2])], 9);
    EXPECT_EQ(colours.session->countOfEachTargetCount[static_cast<std::size_t>(mask[1])], 0);
}

TEST(SessionAssistant, IsMainWhileItLives) {
    {
        // The inner block destroys the board before the last check, which expects the static
        // pointer to be cleared and not left dangling.
        BoardFixture board;
        EXPECT_EQ(SessionAssistant::main, board.session);
    }
    EXPECT_EQ(SessionAssistant::main, nullptr);
}

}  // namespace
}  // namespace Zarvo
