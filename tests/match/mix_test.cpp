/*
 * Checks how two swapped chips are mixed through the session. Each test gives the session a table
 * of type pairs and operation names, retypes chips on a small board, then calls MixChips. The
 * surviving chip ends in the cell of the chip swapped onto, the other is marked for destruction,
 * and a recorder on the survivor's node shows which partner the operation received.
 */
#include "match/match_fixture.hpp"
#include "match/mix_operations.hpp"

#include <gtest/gtest.h>

namespace Zarvo {
namespace {

using testing::BoardFixture;
using testing::Filled;

// Stands in for a power-up's logic: records the operations it was asked to run.
struct RecordingMixer : host::Component, IMixOperations {
    std::vector<std::pair<std::string, Chip*>> calls;
    // Other names are refused and not recorded, so one entry in calls also proves that the row's
    // operation name arrived.
    bool InvokeMix(std::string_view function, Chip* secondary) override {
        if (function != "SimpleMix") return false;
        calls.emplace_back(std::string(function), secondary);
        return true;
    }
};

struct MixBoard : ::testing::Test {
    BoardFixture board;
    Chip* a = nullptr;
    Chip* b = nullptr;

    void SetUp() override {
        ASSERT_TRUE(board.Build(Filled({"- - - -", "- R B -", "- - - -"})));
        a = board.ChipAt(1, 1);
        b = board.ChipAt(2, 1);
    }
};

TEST_F(MixBoard, TargetTakesTheCellOfTheChipSwappedOntoAndRunsTheOperation) {
    board.session->mixes = {{Utils::Pair<>("Bomb", "Other"), "SimpleMix"}};
    a->chipType = "Bomb";
    b->chipType = "Other";
    b->jamType = "Jam A";
    auto* mixer = a->node().AddComponent<RecordingMixer>();
    board.session->MixChips(a, b);
    EXPECT_EQ(a->slot.get(), board.SlotAt(2, 1));
    EXPECT_TRUE(b->destroying);
    EXPECT_FALSE(b->slot);
    EXPECT_EQ(a->jamType, "Jam A");
    ASSERT_EQ(mixer->calls.size(), 1u);
    EXPECT_EQ(mixer->calls[0].second, b);
}

TEST_F(MixBoard, SameTypesMakeTheChipSwappedOntoTheTarget) {
    board.session->mixes = {{Utils::Pair<>("Bomb", "Bomb"), "SimpleMix"}};
    a->chipType = b->chipType = "Bomb";
    auto* mixer = b->node().AddComponent<RecordingMixer>();
    board.session->MixChips(a, b);
    EXPECT_TRUE(a->destroying);
    EXPECT_EQ(b->slot.get(), board.SlotAt(2, 1));
    ASSERT_EQ(mixer->calls.size(), 1u);
    EXPECT_EQ(mixer->calls[0].second, a);
}

TEST_F(MixBoard, PairWithoutARowMixesNothing) {
    board.session->mixes = {{Utils::Pair<>("Bomb", "Other"), "SimpleMix"}};
    // Only a is retyped; b keeps the type it was built with, so the pair matches no row.
    a->chipType = "Bomb";
    board.session->MixChips(a, b);
    EXPECT_FALSE(a->destroying || b->destroying);
    EXPECT_EQ(a->slot.get(), board.SlotAt(1, 1));
}

}  // namespace
}  // namespace Zarvo
