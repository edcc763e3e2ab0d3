/*
 * Checks how a generator cell feeds a board: how often it makes chips, where they enter, how they
 * are cut off while sliding in, and which kinds come out. The tests build small boards from rows
 * of text, top row first with y counted upward, and advance them frame by frame with Step. A
 * ClipArea on the chip's node marks a chip that is still on its way in, and ClipOf and NextNewChip
 * rely on that to recognise a fresh one. Tests of pace and shares take each chip away as soon as
 * it appears, because an occupied cell gets no new one.
 */
#include "board/slot_generator.hpp"

#include "board/board_fixture.hpp"
#include "chips/sugar_chip.hpp"
#include "host/clip_area.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace Zarvo {
namespace {

using testing::BoardFixture;
using testing::BoardSpec;

TEST(SlotGenerator, RefillsItsCellAtMostEveryFifteenHundredths) {
    BoardFixture board;
    ASSERT_TRUE(board.Build({"*"}));
    Slot* cell = board.SlotAt(0, 0);
    std::vector<double> created;
    for (int frame = 0; frame < 120; ++frame) {
        board.Step();
        if (Chip* chip = cell->chip()) {
            created.push_back(board.scene().time().time);
            // The chip leaves at once, so only the pace holds the generator back.
            chip->ParentRemove();
            chip->node().Destroy();
        }
    }
    // Ten stamps give at least nine gaps, so the loop below cannot pass for want of data. Even at
    // the slowest pace allowed, about 0.183 s, nine gaps take only 1.65 s.
    ASSERT_GE(created.size(), 10u);
    for (std::size_t i = 1; i < created.size(); ++i) {
        const double gap = created[i] - created[i - 1];
        EXPECT_GE(gap, 0.15 - 1e-4);
        EXPECT_LE(gap, 0.15 + 2.0 / 60.0);
    }
}

TEST(SlotGenerator, NewChipsAppearUpstreamAndMoveIn) {
    BoardFixture board;
    ASSERT_TRUE(board.Build(BoardSpec{{"*"}, {{"gravity", {"<"}}}}));
    board.Step();
    Chip* chip = board.ChipAt(0, 0);
    ASSERT_NE(chip, nullptr);
    // Gravity to the left: chips come from the right, 0.4 units out.
    EXPECT_GT(chip->node().localPosition.x, 0.3f);
    EXPECT_NEAR(chip->node().localPosition.y, 0.0f, 1e-6f);
    ASSERT_TRUE(board.Settle());
    EXPECT_EQ(chip->node().localPosition, host::Vector3::zero());
}

// Null once the chip is whole, so callers use the result both to read the bounds and to ask
// whether the chip is still coming in.
host::ClipArea* ClipOf(const Chip* chip) {
    return chip->node().GetComponent<host::ClipArea>();
}

// Steps until the generator at (x, y) has made a chip, and returns it.
Chip* NextNewChip(BoardFixture& board, int x, int y) {
    // The cell is looked at before each step, so a fresh chip that is already there is returned
    // unmoved. A chip without a clip is passed over as an old one.
    for (int frame = 0; frame < 600; ++frame) {
        if (Chip* chip = board.ChipAt(x, y); chip && ClipOf(chip)) return chip;
        board.Step();
    }
    // ASSERT macros cannot be used in a function that returns a value, so the failure is only
    // recorded here; callers must check for null before going on.
    ADD_FAILURE() << "no new chip at " << x << ", " << y;
    return nullptr;
}

TEST(SlotGenerator, NewChipsShowNothingBeyondTheUpstreamEdgeUntilTheyLand) {
    constexpr float kOpen = host::ClipArea::kOpen;
    const float half = 0.35f;  // half the cell spacing of project_parameters.json
    struct Case {
        const char* gravity;
        host::Vector2 min;  // from the cell's centre
        host::Vector2 max;
    };
    // Only the side the chips come from is closed. With gravity "v" they enter from above, so
    // max.y is 0.35, the cell's top edge, and the other three bounds stay open.
    const Case cases[] = {
        {"v", {-kOpen, -kOpen}, {kOpen, half}},
        {"^", {-kOpen, -half}, {kOpen, kOpen}},
        {"<", {-kOpen, -kOpen}, {half, kOpen}},
        {">", {-half, -kOpen}, {kOpen, kOpen}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gravity);
        BoardFixture board;
        ASSERT_TRUE(board.Build(BoardSpec{{"*"}, {{"gravity", {c.gravity}}}}));
        Chip* chip = NextNewChip(board, 0, 0);
        ASSERT_NE(chip, nullptr);
        const host::ClipArea* clip = ClipOf(chip);
        const host::Vector3 centre = board.SlotAt(0, 0)->node().position();
        // The bounds are world coordinates, so the cell's centre is added to the offsets of the
        // case.
        EXPECT_FLOAT_EQ(clip->min.x, centre.x + c.min.x);
        EXPECT_FLOAT_EQ(clip->min.y, centre.y + c.min.y);
        EXPECT_FLOAT_EQ(clip->max.x, centre.x + c.max.x);
        EXPECT_FLOAT_EQ(clip->max.y, centre.y + c.max.y);
        // Cut while it slides in; whole from the frame it lands, squash and all.
        int clippedFrames = 0;
        while (chip->node().localPosition != host::Vector3::zero()) {
            ASSERT_NE(ClipOf(chip), nullptr);
            ++clippedFrames;
            board.Step();
            // Ends the test if the chip never lands, which would otherwise keep this loop running
            // forever.
            ASSERT_LT(clippedFrames, 120);
        }
        // Guards against a chip that was already home when found: the loop above would then have
        // checked nothing.
        EXPECT_GT(clippedFrames, 3);
        EXPECT_TRUE(chip->IsPlaying("Hit"));
        EXPECT_EQ(ClipOf(chip), nullptr);
    }
}

TEST(SlotGenerator, ANewChipIsWholeOnceItLeavesItsWayIn) {
    struct Case {
        const char* what;
        std::function<void(Chip&)> interrupt;
    };
    const std::vector<Case> cases{
        {"destroyed on the way", [](Chip& chip) { chip.DestroyChip(); }},
        {"flashing", [](Chip& chip) { chip.Play("Flashing"); }},
        {"taken off the board", [](Chip& chip) { chip.ParentRemove(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BoardFixture board;
        ASSERT_TRUE(board.Build({"*"}));
        Chip* chip = NextNewChip(board, 0, 0);
        ASSERT_NE(chip, nullptr);
        // Two frames take the chip part of the way in. The clip must still be there, or its
        // absence after the interruption would prove nothing.
        board.Step(2);
        ASSERT_NE(ClipOf(chip), nullptr);
        c.interrupt(*chip);
        board.Step();
        // World positions are compared because the chip may no longer hang under the cell. Being
        // above the centre shows that the interruption removed the clip, not a landing.
        EXPECT_GT(chip->node().position().y, board.SlotAt(0, 0)->node().position().y)
            << "still upstream of the cell";
        EXPECT_EQ(ClipOf(chip), nullptr);
    }

    // Falling on through the cell below the generator: whole once it moves on.
    BoardFixture board;
    // The generator is the top row, so it sits at y = 2 with two free cells below it.
    ASSERT_TRUE(board.Build({"*", "_", "_"}));
    Slot* generator = board.SlotAt(0, 2);
    Chip* chip = NextNewChip(board, 0, 2);
    ASSERT_NE(chip, nullptr);
    while (chip->slot.get() == generator) {
        ASSERT_NE(ClipOf(chip), nullptr);
        board.Step();
    }
    // Still busy means the chip is in mid-fall: the clip went when the cell below took it over,
    // without any stop in the generator's cell.
    EXPECT_TRUE(chip->busy());
    EXPECT_EQ(ClipOf(chip), nullptr);
}

TEST(SlotGenerator, ChipsComingThroughATeleportAreNeverCut) {
    // The generator feeds a teleport that passes its chips to (1, 0), across the holes.
    BoardFixture board;
    ASSERT_TRUE(board.Build(
        BoardSpec{{"* #", "# _"}, {{"cells", {{{"at", {0, 1}}, {"teleport", {1, 0}}}}}}}));
    Slot* target = board.SlotAt(1, 0);
    int framesHeld = 0;  // from the chip's arrival, as it grows in, to long after
    for (int frame = 0; frame < 600 && framesHeld < 60; ++frame) {
        board.Step();
        if (Chip* chip = target->chip()) {
            EXPECT_EQ(ClipOf(chip), nullptr) << "frame " << frame;
            ++framesHeld;
        }
    }
    // Exactly 60 means the loop ended because the chip was held long enough, not because the 600
    // frames ran out, so the clip check really ran.
    EXPECT_EQ(framesHeld, 60);
}

TEST(SlotGenerator, StonesComeAtTheLevelsShare) {
    struct Case {
        float portion;
        int lowest;
        int highest;
    };
    // A share of 0.2 should give about 50 stones in 250 chips, with a standard deviation near 6.3,
    // so 25 to 75 leaves roughly four deviations each way. Shares of 0 and 1 leave nothing to
    // chance and must match exactly.
    for (const Case c : {Case{0.0f, 0, 0}, Case{0.2f, 25, 75}, Case{1.0f, 250, 250}}) {
        BoardFixture board(9);
        ASSERT_TRUE(board.Build(BoardSpec{{"*"}, {{"stonePortion", c.portion}}}));
        int made = 0;
        int stones = 0;
        while (made < 250) {
            board.Step();
            if (Chip* chip = board.ChipAt(0, 0)) {
                ++made;
                stones += chip->chipType == "Stone" ? 1 : 0;
                chip->ParentRemove();
                chip->node().Destroy();
            }
        }
        EXPECT_GE(stones, c.lowest) << "share " << c.portion;
        EXPECT_LE(stones, c.highest) << "share " << c.portion;
    }
}

TEST(SlotGenerator, SugarDropsComeAtThePaceOfTheTimeLeft) {
    BoardFixture board(4);
    // The column under the generator is twelve cells deep and the test waits for eight chips, so
    // the generator does not stall on a full column.
    std::vector<std::string> rows{"* # E"};
    for (int i = 0; i < 11; ++i)
        rows.push_back("_ # #");
    ASSERT_TRUE(board.Build(BoardSpec{rows,
                                      {{"target", "SugarDrop"},
                                       {"targetSugarDropsCount", 3},
                                       {"limitation", "Time"},
                                       {"limit", 100}}}));
    // The time left stays put: the pace under test follows it.
    board.session->StopAllRoutines();
    EXPECT_EQ(board.session->creatingSugarDropsCount, 3);
    Slot* generator = board.SlotAt(0, 11);
    std::string made;
    // Steps until the generator has made the given number of chips, adding D for a sugar drop and
    // c for any other. If the frames run out, the string stays short and the next comparison
    // fails.
    auto makeNext = [&](int count) {
        for (int frame = 0; frame < 600 && count > 0; ++frame) {
            Chip* before = generator->chip();
            board.Step();
            Chip* now = generator->chip();
            // A new chip starts 0.4 units out, a squared distance of 0.16, so 0.1 still accepts it
            // after a little movement.
            if (now && now != before && now->node().localPosition.sqrMagnitude() > 0.1f) {
                made += now->chipType == "Sugar" ? 'D' : 'c';
                --count;
            }
        }
    };
    // The first drop comes at once; the next waits while one is on the board until the
    // time share falls to 0.4 + 0.6 * 2/3 = 0.8; the third by 0.6.
    makeNext(3);
    EXPECT_EQ(made, "Dcc");
    EXPECT_EQ(SugarChip::live_count, 1);
    board.session->timeLeft = 80.0f;
    makeNext(2);
    EXPECT_EQ(made, "DccDc");
    // With one drop left to make, the bound is 0.4 + 0.6 * 1/3 = 0.6. A share of 0.61 is still
    // above it, so an ordinary chip comes; 60 of 100 reaches it exactly and lets the drop through.
    board.session->timeLeft = 61.0f;
    makeNext(1);
    EXPECT_EQ(made, "DccDcc");
    board.session->timeLeft = 60.0f;
    makeNext(2);
    EXPECT_EQ(made, "DccDccDc");
    EXPECT_EQ(board.session->creatingSugarDropsCount, 0);
}

}  // namespace
}  // namespace Zarvo
