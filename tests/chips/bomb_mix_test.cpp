#include "chips/cross_bomb.hpp"
#include "chips/i_bomb.hpp"
#include "chips/powerup_fixture.hpp"
#include "chips/powerup_stats.hpp"
#include "chips/simple_bomb.hpp"
#include "match/match_fixture.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>

namespace Zarvo {
namespace {

using testing::BoardFixture;
using testing::Filled;

std::vector<std::string> Filled9() {
    return Filled(std::vector<std::string>(9, "- - - - - - - - -"));
}

// A 9 x 9 board of filler with the mix table loaded. Matches that the fallen filler may
// make are left alone, so what is gone is what the mix hit.
bool Build9(BoardFixture& board) {
    if (!board.Build(Filled9())) return false;
    testing::LoadTables(board);
    board.session->SetEnabled(false);
    return true;
}

// Which of the chips present before are gone afterwards, against `hit(x, y)`.
template <class Hit>
void ExpectGone(const std::map<std::pair<int, int>, host::Weak<Chip>>& before, Hit hit) {
    for (const auto& [cell, chip] : before) {
        EXPECT_EQ(static_cast<bool>(chip), !hit(cell.first, cell.second))
            << cell.first << "," << cell.second;
    }
}

TEST(BombMix, TwoBombsHitExactlyTheDiamondAroundTheTarget) {
    BoardFixture board;
    ASSERT_TRUE(Build9(board));
    Chip* a = testing::Place(board, 4, 4, "SimpleBomb");
    Chip* b = testing::Place(board, 5, 4, "SimpleBomb");
    board.Step();
    const auto before = testing::Snapshot(board);
    board.session->MixChips(a, b);
    testing::ExpectRest(board);
    ExpectGone(before, [](int x, int y) { return std::abs(x - 5) + std::abs(y - 4) <= 3; });
    // 3 points a cell, the target's own included; the partner left before the blast.
    EXPECT_EQ(board.session->score, 24 * 3);
    EXPECT_EQ(PowerupStats::ToJson(), R"({"SimpleBomb": 2, "mixes": 1})");
}

TEST(BombMix, FiresForEitherSwapDirectionOnTheOwningKind) {
    for (const bool crossFirst : {true, false}) {
        SCOPED_TRACE(crossFirst ? "cross swapped onto bomb" : "bomb swapped onto cross");
        BoardFixture board;
        ASSERT_TRUE(Build9(board));
        // At the top, so no chip falls into the cell the partner leaves.
        host::Weak<Chip> cross = testing::Place(board, 4, 8, "HorizontalBomb");
        host::Weak<Chip> bomb = testing::Place(board, 4, 7, "SimpleBomb");
        board.Step();
        const auto before = testing::Snapshot(board);
        if (crossFirst) {
            board.session->MixChips(cross.get(), bomb.get());
        } else {
            board.session->MixChips(bomb.get(), cross.get());
        }
        // The cross runs the combination from the cell it was swapped onto.
        const int row = crossFirst ? 7 : 8;
        ASSERT_TRUE(cross);
        EXPECT_FALSE(cross->destroyable);
        EXPECT_EQ(board.ChipAt(4, row), cross.get());
        EXPECT_EQ(board.scene().FindAll<CrossBomb>().size(), 1u);
        testing::ExpectRest(board);
        EXPECT_FALSE(cross);
        EXPECT_FALSE(bomb);
        // Three rows wide, left and right to the edge.
        ExpectGone(before, [row](int, int y) { return std::abs(y - row) <= 1; });
    }
}

TEST(BombMix, TwoCrossBombsFireAlongAllEightDirections) {
    BoardFixture board;
    ASSERT_TRUE(Build9(board));
    Chip* a = testing::Place(board, 3, 4, "CrossBomb");
    Chip* b = testing::Place(board, 4, 4, "VerticalBomb");
    board.Step();
    const auto before = testing::Snapshot(board);
    board.session->MixChips(a, b);
    testing::ExpectRest(board);
    ExpectGone(before, [](int x, int y) {
        const int dx = x - 4;
        const int dy = y - 4;
        return (x == 3 && y == 4) || dx == 0 || dy == 0 || std::abs(dx) == std::abs(dy);
    });
}

TEST(BombMix, TwoFreshLineBombsGoOffAsACross) {
    BoardFixture board;
    ASSERT_TRUE(Build9(board));
    // Born in the current event: the swap alone must still set them off.
    Chip* a = testing::Place(board, 2, 8, "VerticalBomb");
    Chip* b = testing::Place(board, 3, 8, "HorizontalBomb");
    board.Step();
    const auto before = testing::Snapshot(board);
    board.session->MixChips(a, b);
    testing::ExpectRest(board);
    ExpectGone(before, [](int x, int y) { return x == 3 || y == 8; });
}

TEST(BombMix, AnOperationNoComponentHasDoesNothing) {
    BoardFixture board;
    ASSERT_TRUE(board.Build({"R G B"}));
    Chip* bomb = testing::Place(board, 0, 0, "SimpleBomb");
    Chip* cross = testing::Place(board, 2, 0, "CrossBomb");
    board.Step();
    EXPECT_FALSE(bomb->node().GetComponent<SimpleBomb>()->InvokeMix("CrossMix", cross));
    EXPECT_FALSE(cross->node().GetComponent<CrossBomb>()->InvokeMix("SimpleMix", bomb));
    EXPECT_FALSE(cross->node().GetComponent<CrossBomb>()->InvokeMix("", bomb));
    board.Step(30);
    EXPECT_FALSE(bomb->destroying);
    EXPECT_FALSE(cross->destroying);
    EXPECT_EQ(board.session->score, 0);
}

// What setting off `kinds` earns on a fresh 9 x 9 board of filler: one power-up alone, or two
// swapped together (the first moved onto the second, as a player swaps them), until the
// board rests, and then from every power-up it left on the board, set off one at a time.
// Nothing refills and matches are left alone, so the points are the power-ups' own.
int Strength(std::uint64_t seed, const std::vector<std::string>& kinds) {
    BoardFixture board(seed);
    if (!Build9(board)) {
        ADD_FAILURE() << "no board";
        return 0;
    }
    // No resolution loop, no shuffle: only the power-ups act.
    board.session->StopAllRoutines();
    Chip* first = testing::Place(board, 4, 4, kinds[0]);
    Chip* second = kinds.size() > 1 ? testing::Place(board, 5, 4, kinds[1]) : nullptr;
    board.Step();
    board.session->EventCounter();
    if (second) {
        board.session->MixChips(first, second);
    } else {
        first->DestroyChip();
    }
    EXPECT_TRUE(board.Settle(20.0f));
    for (int left = 0; left < 100; ++left) {
        Chip* next = nullptr;
        for (const IBomb* bomb : board.scene().FindAll<IBomb>()) {
            Chip* c = bomb->node().GetComponent<Chip>();
            if (c && c->slot && !c->destroying && c->destroyable) next = c;
        }
        if (!next) break;
        board.session->EventCounter();
        next->DestroyChip();
        EXPECT_TRUE(board.Settle(20.0f));
    }
    return board.session->score;
}

TEST(BombMix, EveryShippedPairingBeatsEitherOfItsPowerUpsAlone) {
    std::vector<SessionAssistant::Mix> mixes;
    {
        BoardFixture tables;
        testing::LoadTables(tables);
        mixes = tables.session->mixes;
    }
    ASSERT_FALSE(mixes.empty());
    constexpr std::uint64_t kSeeds = 3;
    std::map<std::string, int> alone;
    const auto points = [&](const std::vector<std::string>& kinds) {
        int sum = 0;
        for (std::uint64_t seed = 1; seed <= kSeeds; ++seed)
            sum += Strength(seed, kinds);
        return sum;
    };
    for (const SessionAssistant::Mix& mix : mixes) {
        for (const std::string& kind : {mix.pair.a, mix.pair.b}) {
            if (!alone.contains(kind)) alone[kind] = points({kind});
        }
        // A pairing spends both power-ups, so it must beat the stronger of them alone.
        const int together = points({mix.pair.b, mix.pair.a});
        for (const std::string& part : {mix.pair.a, mix.pair.b}) {
            EXPECT_GT(together, alone[part])
                << mix.pair.a << " + " << mix.pair.b << " (" << mix.function << ") against " << part
                << " alone, over " << kSeeds << " boards";
        }
    }
}

}  // namespace
}  // namespace Zarvo
