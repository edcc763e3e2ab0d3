#include "board/slot_generator.hpp"

#include "board/board_fixture.hpp"
#include "chips/sugar_chip.hpp"

#include <gtest/gtest.h>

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

TEST(SlotGenerator, StonesComeAtTheLevelsShare) {
    struct Case {
        float portion;
        int lowest;
        int highest;
    };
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
    auto makeNext = [&](int count) {
        for (int frame = 0; frame < 600 && count > 0; ++frame) {
            Chip* before = generator->chip();
            board.Step();
            Chip* now = generator->chip();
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
