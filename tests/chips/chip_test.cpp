/*
 * Follows single chips on tiny boards through falling, springing back, matching and the different
 * ways of leaving the board. The tests set a chip's state directly, step frames and read the
 * result. Setting isPlaying to false holds the layout still where a check depends on it. The busy
 * and gravity lists are static and shared by all chips, so a chip has to leave them when it is
 * removed. Where a chip is expected to vanish, a weak handle is kept, as a raw pointer would
 * dangle.
 */
#include "chips/chip.hpp"

#include "board/board_fixture.hpp"
#include "board/fake_block.hpp"
#include "board/slot_gravity.hpp"
#include "chips/score_bubble.hpp"
#include "chips/simple_chip.hpp"
#include "host/render.hpp"

#include <gtest/gtest.h>

namespace Zarvo {
namespace {

using testing::BoardFixture;
using testing::BoardSpec;
using testing::FakeBlock;

TEST(Chip, BusyAndGravityListsHoldEachChipOnceWhileTheFlagHolds) {
    BoardFixture board;
    ASSERT_TRUE(board.Build({"R G"}));
    Chip* chip = board.ChipAt(0, 0);
    // The list is shared between boards, so it has to start empty for the exact comparisons below.
    ASSERT_TRUE(Chip::busyList.empty());
    chip->SetBusy(true);
    chip->SetBusy(true);
    EXPECT_EQ(Chip::busyList, std::vector<Chip*>{chip});
    chip->SetBusy(false);
    chip->SetBusy(false);
    EXPECT_TRUE(Chip::busyList.empty());
    // This list works the other way round from the busy one: a chip is on it while its gravity is
    // off.
    chip->SetGravity(false);
    chip->SetGravity(false);
    EXPECT_EQ(Chip::gravityBlockers, std::vector<Chip*>{chip});
    // Puts the chip on both lists again, so that its removal has something to clear in each.
    chip->SetBusy(true);
    // A removed chip leaves both lists.
    chip->node().Destroy();
    board.Step();
    EXPECT_TRUE(Chip::busyList.empty());
    EXPECT_TRUE(Chip::gravityBlockers.empty());
}

TEST(Chip, FallsWithAccelerationSnapsEachAxisAndLands) {
    BoardFixture board;
    ASSERT_TRUE(board.Build({"R"}));
    Chip* chip = board.ChipAt(0, 0);
    chip->node().localPosition = {0.004f, 0.6f, 0.0f};
    board.Step();
    // Less than one step away on x: that axis snaps, the fall goes on along y.
    EXPECT_EQ(chip->node().localPosition.x, 0.0f);
    EXPECT_LT(chip->node().localPosition.y, 0.6f);
    EXPECT_TRUE(chip->busy());
    // Ends up holding the speed before the landing frame, from which the speed after landing is
    // worked out.
    float before = 0.0f;
    while (chip->busy()) {
        before = chip->velocity;
        board.Step();
        // Ends the test if the chip never lands, instead of looping forever.
        ASSERT_LT(board.scene().time().frameCount, 1000u);
    }
    EXPECT_EQ(chip->node().localPosition, host::Vector3::zero());
    EXPECT_EQ(chip->movementID, 1);
    // The landing frame still adds its acceleration, 20 / 60 = 0.333, and then half of the speed
    // is kept: 3.0 before would give 1.667 after.
    EXPECT_NEAR(chip->velocity, 0.5f * (before + 20.0f / 60.0f), 1e-4f);
    EXPECT_TRUE(chip->IsPlaying("Hit"));
    board.Step();
    EXPECT_LT(chip->velocity, 0.5f * (before + 20.0f / 60.0f));  // speed dies away at rest
}

TEST(Chip, APushSpringsBackToTheCentre) {
    BoardFixture board;
    ASSERT_TRUE(board.Build({"R G B"}));
    Chip* chip = board.ChipAt(1, 0);
    chip->impulse = {3.0f, 1.0f, 0.0f};
    float farthest = 0.0f;
    // The peak is recorded at every frame, because the chip may already be on its way back by the
    // tenth.
    for (int frame = 0; frame < 10; ++frame) {
        board.Step();
        farthest = std::max(farthest, chip->node().localPosition.x);
    }
    EXPECT_GT(farthest, 0.1f);
    ASSERT_TRUE(board.Settle());
    EXPECT_EQ(chip->impulse, host::Vector3::zero());
    EXPECT_EQ(chip->node().localPosition, host::Vector3::zero());
    EXPECT_EQ(board.ChipAt(1, 0), chip);
}

TEST(Chip, MatchableWhenStillOrWhenNothingCanFallNextToIt) {
    BoardFixture board;
    ASSERT_TRUE(board.Build({"R S _", "G B Y"}));
    board.session->isPlaying = false;  // freeze the board as built
    Chip* red = board.ChipAt(0, 1);
    EXPECT_TRUE(red->IsMatcheble());
    EXPECT_FALSE(board.ChipAt(1, 1)->IsMatcheble());  // a stone
    Chip* blue = board.ChipAt(1, 0);
    // With no chip busy, a resting chip can be matched at once. One busy chip anywhere makes the
    // neighbouring cells matter, and red has no empty one beside it.
    blue->SetBusy(true);  // something moves somewhere
    EXPECT_TRUE(red->IsMatcheble());
    // Yellow has an empty neighbour above; nothing feeds it (no generator), so it is in shadow.
    EXPECT_TRUE(board.SlotAt(2, 1)->GetShadow());
    EXPECT_TRUE(board.ChipAt(2, 0)->IsMatcheble());
    // Out of shadow, the empty cell could receive a falling chip, so yellow beside it has to wait.
    board.SlotAt(2, 1)->slotGravity->shadow = false;
    EXPECT_FALSE(board.ChipAt(2, 0)->IsMatcheble());
    // Leaves no chip busy, so the destroying flag is the only thing that can stop red from being
    // matched.
    blue->SetBusy(false);
    red->destroying = true;
    EXPECT_FALSE(red->IsMatcheble());
}

TEST(Chip, PotentialFollowsTheLevelTarget) {
    // The layout is the same in all four runs and only the target changes: the totals are 12 for
    // None, 106 for Jelly, 11 for Block and 1 for Jam.
    struct Case {
        const char* target;
        int expected;
    };
    // The middle chip of the bottom row, with a blocker above it and jelly under it.
    for (const Case c : {Case{"None", 1 + 1 + 10}, Case{"Jelly", 1 + 100 + 5},
                         Case{"Block", 1 + 10}, Case{"Jam", 1}}) {
        BoardFixture board;
        auto profile = board.MakeProfile(BoardSpec{{"+ + +", "R G B", "G B R"}, {}});
        profile->target = *ParseFieldTarget(c.target);
        // Slots run row by row from the top, three to a row: 2 x 3 + 1 = 7 is the middle of the
        // bottom row.
        profile->slots[7].jelly_level = 1;  // cell (1, 0)
        ASSERT_TRUE(board.Build(profile));
        board.session->isPlaying = false;
        FakeBlock::On(*board.SlotAt(1, 1));
        EXPECT_EQ(board.ChipAt(1, 0)->GetPotencial(), c.expected) << c.target;
    }
}

TEST(Chip, ColourTargetPotentialCountsWantedColoursOnly) {
    BoardFixture board;
    ASSERT_TRUE(board.Build({"R G"}));
    board.session->isPlaying = false;
    LevelProfile::main->target = FieldTarget::Color;
    // Indexed by colour: three of the first are still wanted and none of the second. Red therefore
    // gets 1 + 10 and green only the 1.
    board.session->countOfEachTargetCount = {3, 0, 0, 0, 0, 0};
    EXPECT_EQ(board.ChipAt(0, 0)->GetPotencial(), 11);
    EXPECT_EQ(board.ChipAt(1, 0)->GetPotencial(), 1);
}

TEST(Chip, ABlockerOnTheCellTakesTheHitInstead) {
    BoardFixture board;
    ASSERT_TRUE(board.Build({"R G"}));
    FakeBlock* cage = FakeBlock::On(*board.SlotAt(0, 0), 2, true);
    Chip* chip = board.ChipAt(0, 0);
    chip->DestroyChip();
    EXPECT_EQ(cage->hits, 1);
    EXPECT_FALSE(chip->destroying);
    // The blocker is taken away for this second half, so only the destroyable flag is left to
    // protect the chip.
    chip->destroyable = false;
    board.SlotAt(0, 0)->block = nullptr;
    chip->DestroyChip();
    EXPECT_FALSE(chip->destroying);
}

TEST(Chip, ADestroyedChipPlaysItsClipCountsItsColourAndGoes) {
    BoardFixture board;
    ASSERT_TRUE(board.Build({"R G"}));
    // Five greens are wanted. The count must end at 4, so the repeated call below may not take off
    // a second one.
    board.session->countOfEachTargetCount = {0, 5, 0, 0, 0, 0};
    Chip* green = board.ChipAt(1, 0);
    host::Weak<Chip> weak = green;
    green->DestroyChip();
    green->DestroyChip();  // a second call is ignored
    EXPECT_TRUE(green->destroying);
    // Early enough to catch the time in between: the cell is already free but the clip still plays
    // and the chip exists.
    board.StepSeconds(0.15f);
    ASSERT_TRUE(weak);
    EXPECT_EQ(board.ChipAt(1, 0), nullptr);  // off its cell after the crush
    EXPECT_TRUE(weak->IsPlaying("Destroying"));
    board.StepSeconds(0.5f);
    EXPECT_FALSE(weak);
    EXPECT_EQ(board.session->countOfEachTargetCount[1], 4);
    EXPECT_EQ(board.session->score, 0);  // matches score, not the chip itself
}

TEST(Chip, HidingShrinksItAwayWithoutScore) {
    BoardFixture board;
    ASSERT_TRUE(board.Build({"R G"}));
    Chip* red = board.ChipAt(0, 0);
    host::Weak<Chip> weak = red;
    red->HideChip(false);
    // Hiding frees the cell within the call, while the chip itself goes on shrinking for some
    // frames.
    EXPECT_EQ(board.ChipAt(0, 0), nullptr);
    board.Step(5);
    ASSERT_TRUE(weak);
    EXPECT_LT(weak->node().localScale.x, 1.0f);
    board.StepSeconds(0.5f);
    EXPECT_FALSE(weak);
    EXPECT_EQ(board.session->score, 0);
}

TEST(Chip, SetScoreRoundsHalvesToEvenAndColoursTheBubble) {
    BoardFixture board;
    ASSERT_TRUE(board.Build({"B"}));
    Chip* blue = board.ChipAt(0, 0);
    // 1.25 x 10 = 12.5 goes down to the even 12, and 1.35 x 10 = 13.5 goes up to the even 14,
    // which makes 26 in all.
    blue->SetScore(1.25f);
    EXPECT_EQ(board.session->score, 12);
    blue->SetScore(1.35f);
    EXPECT_EQ(board.session->score, 26);
    board.Step();
    const auto bubbles = board.scene().FindAll<ScoreBubble>();
    ASSERT_EQ(bubbles.size(), 2u);
    EXPECT_EQ(bubbles[1]->text->text, "14");
    EXPECT_EQ(bubbles[1]->text->color, ScoreBubble::colors[2]);
}

TEST(Chip, ADetachedChipCleansItselfUpWhilePlaying) {
    BoardFixture board;
    ASSERT_TRUE(board.Build({"R G"}));
    host::Weak<Chip> weak = board.ChipAt(0, 0);
    // Nothing destroys the chip here. Having lost its cell, it must notice that by itself within
    // the second.
    weak->ParentRemove();
    board.StepSeconds(1.0f);
    EXPECT_FALSE(weak);
}

TEST(Chip, FlashesUntilTheNextEvent) {
    BoardFixture board;
    ASSERT_TRUE(board.Build({"R G"}));
    // No session Routine may count an event here (a board without moves is shuffled).
    board.session->StopAllRoutines();
    Chip* chip = board.ChipAt(0, 0);
    // The flashing is tied to the event number passed in and goes on for as long as the session's
    // count stays there.
    chip->Flashing(board.session->eventCount);
    board.StepSeconds(2.0f);
    EXPECT_TRUE(chip->IsPlaying("Flashing"));
    // It stops once the beat it is in has run out: a cycle at most.
    board.session->EventCounter();
    board.StepSeconds(1.6f);
    EXPECT_FALSE(chip->IsPlaying("Flashing"));
}

TEST(Chip, ATemplateWithoutClipsBehavesTheSame) {
    BoardFixture board;
    // Only the two components are added and no clip, so nothing the chip does may depend on an
    // animation being there.
    board.pool->Register("BareChip", [](host::Scene& scene) {
        host::Node* n = ContentAssistant::NewTemplateRoot(scene, "BareChip");
        n->AddComponent<Chip>()->id = 3;
        n->AddComponent<SimpleChip>();
        return n;
    });
    ASSERT_TRUE(board.Build({"_", "_"}));
    // The node is placed on the upper cell first and then bound to it by SetChip, so the chip
    // starts at rest and falls from there.
    host::Node* node = board.pool->GetItem("BareChip", board.SlotAt(0, 1)->node().position());
    Chip* chip = node->GetComponent<Chip>();
    board.SlotAt(0, 1)->SetChip(chip);
    // The template sets only the id, so the type has to come from the SimpleChip component beside
    // it.
    EXPECT_EQ(chip->chipType, "SimpleChip");
    chip->Play("Hit");
    EXPECT_FALSE(chip->IsPlaying("Hit"));
    ASSERT_TRUE(board.Settle());
    EXPECT_EQ(board.ChipAt(0, 0), chip);
    host::Weak<Chip> weak = chip;
    chip->DestroyChip();
    // With no clip to wait for, ten frames are enough for the chip to be gone.
    board.Step(10);
    EXPECT_FALSE(weak);
}

}  // namespace
}  // namespace Zarvo
