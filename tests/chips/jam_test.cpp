/*
 * Lays jam on cells directly through Jam::JamIt and indirectly through a match, then reads the
 * kind back with Jam::GetType. A cell holds one jam at a time, and a different kind takes the
 * place of the old one. A match with jam under one of its chips carries that jam to its other
 * cells.
 */
#include "chips/jam.hpp"

#include "board/board_fixture.hpp"
#include "chips/blocker_stats.hpp"
#include "match/match_fixture.hpp"

#include <gtest/gtest.h>

namespace Zarvo {
namespace {

using testing::BoardFixture;
using testing::BoardSpec;
using testing::Filled;

nlohmann::json JamAt(int x, int y, const std::string& kind) {
    return {{"at", {x, y}}, {"jam", kind}};
}

TEST(Jam, JamAReplacesAnotherKindAndTheSameKindStays) {
    BoardFixture board;
    BoardSpec spec{{". M"}, {{"target", "Jam"}}};
    spec.level["cells"] = {JamAt(0, 0, "Jam B")};
    ASSERT_TRUE(board.Build(spec));
    Slot* cell = board.SlotAt(0, 0);
    host::Weak<Jam> old = cell->jam;
    ASSERT_TRUE(old);
    EXPECT_EQ(Jam::GetType(cell), "Jam B");
    EXPECT_EQ(old->node().name, "Jam_0x0");

    Jam::JamIt(cell, "Jam A");
    EXPECT_EQ(Jam::GetType(cell), "Jam A");
    EXPECT_NE(cell->jam.get(), old.get());
    EXPECT_EQ(cell->jam->node().name, "Jam_0x0");
    // The replaced jam gives up the cell at once, but its handle is only expected to be dead after
    // a step.
    board.Step();
    EXPECT_FALSE(old);

    host::Weak<Jam> current = cell->jam;
    Jam::JamIt(cell, "Jam A");
    // An empty kind and a null cell are both ignored, so the current jam object stays.
    Jam::JamIt(cell, "");
    Jam::JamIt(nullptr, "Jam A");
    EXPECT_EQ(cell->jam.get(), current.get());
    EXPECT_EQ(Jam::GetType(nullptr), "");
    EXPECT_EQ(Jam::GetType(board.SlotAt(1, 0)), "Jam A");
}

TEST(Jam, SpreadsToEveryChipOfAMatchThatTouchedIt) {
    BoardFixture board;
    BoardSpec spec{Filled({"- - - - -", "- R R R -", "- - - - -"}), {{"target", "Jam"}}};
    spec.level["cells"] = {JamAt(3, 1, "Jam A")};
    ASSERT_TRUE(board.Build(spec));
    std::vector<SessionAssistant::Solution> found = board.session->FindSolutions();
    board.session->MatchSolutions(found);
    ASSERT_TRUE(board.Settle());
    for (int x = 0; x < 5; ++x) {
        for (int y = 0; y < 3; ++y) {
            const bool matched = y == 1 && x >= 1 && x <= 3;
            EXPECT_EQ(Jam::GetType(board.SlotAt(x, y)), matched ? "Jam A" : "")
                << "(" << x << ", " << y << ")";
        }
    }
    // For jam, "cleared" counts newly covered cells: three jammed at the end less the one at the
    // start.
    EXPECT_EQ(BlockerStats::ToJson(), R"({"Jam": {"start": 1, "cleared": 2}})");
}

}  // namespace
}  // namespace Zarvo
