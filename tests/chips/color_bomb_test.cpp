/*
 * Sets off colour bombs and ultra colour bombs on small boards, alone or mixed with another
 * power-up, and checks which chips vanish, which appear and what is scored. A typical test places
 * its power-ups, steps once, snapshots the chips by cell, starts the blast with DestroyChip or
 * MixChips and lets the board come to rest. The snapshot holds weak handles, so one that has
 * turned false means its chip is gone. Colours are copied before the blast, because a dead handle
 * can no longer be read.
 */
#include "chips/color_bomb.hpp"

#include "chips/lightning.hpp"
#include "chips/powerup_fixture.hpp"
#include "chips/powerup_stats.hpp"
#include "chips/simple_bomb.hpp"
#include "chips/ultra_color_bomb.hpp"
#include "match/match_fixture.hpp"

#include <gtest/gtest.h>

#include <set>

namespace Zarvo {
namespace {

using testing::BoardFixture;
using testing::BoardSpec;
using testing::Filled;
using Snapshot = std::map<std::pair<int, int>, host::Weak<Chip>>;

constexpr int kRed = 0;

// Three rows in which nothing lines up; red at (0, 2), (2, 1) and (1, 0).
const std::vector<std::string> kCycle{"R G B Y P", "G B R P O", "B R G O Y"};

// The colour of each chip present now, by cell.
std::map<std::pair<int, int>, int> Colours(const Snapshot& chips) {
    std::map<std::pair<int, int>, int> out;
    // Each handle is dereferenced, so every chip in the snapshot must still be alive: call this
    // before a step can destroy one.
    for (const auto& [cell, chip] : chips)
        out[cell] = chip->id;
    return out;
}

// Builds `rows` (without generators) with the shipped power-up and mix tables.
bool BuildWithTables(BoardFixture& board, const std::vector<std::string>& rows) {
    if (!board.Build(rows)) return false;
    testing::LoadTables(board);
    return true;
}

std::vector<std::string> Filled9() {
    return Filled(std::vector<std::string>(9, "- - - - - - - - -"));
}

// The handle turns false once the chip is destroyed, so the colour is copied to stay readable
// afterwards.
struct Seen {
    host::Weak<Chip> chip;
    int id;  // its colour when it appeared
};

// Steps for `seconds`, noting every chip of kind T other than `partner` that appears.
template <class T>
std::vector<Seen> WatchFor(BoardFixture& board, const Chip* partner, float seconds) {
    std::vector<Seen> seen;
    // At 60 frames a second, cut to a whole number, 1.5 s is 90 frames. Searching after each frame
    // catches chips that appear and go off again before the time is up.
    for (int frame = 0; frame < static_cast<int>(seconds * 60.0f); ++frame) {
        board.Step();
        for (T* logic : board.scene().FindAll<T>()) {
            Chip* chip = logic->chip();
            const bool known = std::any_of(seen.begin(), seen.end(),
                                           [chip](const Seen& s) { return s.chip == chip; });
            if (chip != partner && !known) seen.push_back({chip, chip->id});
        }
    }
    return seen;
}

TEST(ColorBomb, DestroysEveryChipOfItsColourBehindABoltEach) {
    BoardFixture board;
    ASSERT_TRUE(BuildWithTables(board, kCycle));
    host::Weak<Chip> bomb = testing::Place(board, 2, 1, "ColorBomb");
    board.Step();
    ASSERT_EQ(bomb->id, kRed);
    const Snapshot before = testing::Snapshot(board);
    const auto colours = Colours(before);
    // Starts a new event. A bomb hit in the event that created it stays, as a later test shows, so
    // without this call nothing would go off.
    board.session->EventCounter();
    bomb->DestroyChip();
    board.StepSeconds(0.15f);
    // Nothing falls while the bolts are out.
    EXPECT_EQ(Chip::gravityBlockers, std::vector<Chip*>{bomb.get()});
    std::set<Chip*> struck;
    // Bolts run from the bomb's node to the node of the chip they strike. In kCycle that leaves
    // (0, 2) and (1, 0) as targets, since the third red cell is the bomb's own.
    for (const Lightning* bolt : board.scene().FindAll<Lightning>()) {
        EXPECT_EQ(bolt->start.get(), &bomb->node());
        struck.insert(bolt->end->GetComponent<Chip>());
    }
    EXPECT_EQ(struck, (std::set<Chip*>{board.ChipAt(0, 2), board.ChipAt(1, 0)}));

    testing::ExpectRest(board);
    EXPECT_FALSE(bomb);
    for (const auto& [cell, chip] : before) {
        // The bomb is in the snapshot with red as its colour, so this also covers its own removal.
        // Handles follow the chips, so one that fell to another cell is still judged by its own
        // colour.
        EXPECT_EQ(static_cast<bool>(chip), colours.at(cell) != kRed)
            << cell.first << "," << cell.second;
    }
    EXPECT_EQ(board.session->score, 2 * 3);
    EXPECT_TRUE(board.scene().FindAll<Lightning>().empty());
}

TEST(ColorBomb, WithItsColourAbsentOnlyRemovesItself) {
    BoardFixture board;
    ASSERT_TRUE(BuildWithTables(board, {"R G B Y", "G B O R", "B R G Y"}));
    host::Weak<Chip> bomb = testing::Place(board, 2, 1, "ColorBomb");  // the only orange
    board.Step();
    const Snapshot before = testing::Snapshot(board);
    board.session->EventCounter();
    bomb->DestroyChip();
    // Its clip outlasts its busy time: the board may rest before the bomb is gone.
    board.StepSeconds(1.0f);
    testing::ExpectRest(board);
    EXPECT_FALSE(bomb);
    for (const auto& [cell, chip] : before) {
        if (cell == std::pair{2, 1}) continue;
        EXPECT_TRUE(chip) << cell.first << "," << cell.second;
    }
    EXPECT_EQ(board.session->score, 0);
}

TEST(ColorBomb, EitherKindCreatedAndHitInTheSameEventStays) {
    for (const char* kind : {"ColorBomb", "UltraColorBomb"}) {
        SCOPED_TRACE(kind);
        BoardFixture board;
        ASSERT_TRUE(BuildWithTables(board, kCycle));
        host::Weak<Chip> bomb = testing::Place(board, 2, 1, kind);
        board.Step();
        // No EventCounter call comes between placing and hitting, so both fall in one event and
        // the hit has no effect.
        bomb->DestroyChip();
        board.StepSeconds(1.0f);
        ASSERT_TRUE(bomb);
        EXPECT_FALSE(bomb->destroying);
        EXPECT_EQ(board.ChipAt(2, 1), bomb.get());
        EXPECT_EQ(board.session->score, 0);
        testing::ExpectRest(board);
    }
}

TEST(ColorBomb, PotentialSharesTheCellsAmongTheColours) {
    struct Case {
        std::vector<std::string> rows;
        int colour;
        int ultra;
    };
    // Both cases are needed: 2.5 becomes 2 whether it is rounded to even or cut off, while 3.5
    // gives 4 for the colour bomb and 3 for the ultra, which tells the two apart.
    const std::vector<Case> cases{
        {kCycle, 2, 2},  // 15 / 6 = 2.5: halves to even
        {{"R G B Y P O R", "G B R P O Y G", "B R G O Y P B"}, 4, 3},  // 21 / 6 = 3.5
    };
    for (const Case& c : cases) {
        BoardFixture board;
        BoardSpec spec{c.rows};
        spec.level["colorCount"] = 6;
        ASSERT_TRUE(board.Build(spec));
        SCOPED_TRACE(Slot::all.size());
        EXPECT_EQ(testing::Place(board, 0, 0, "ColorBomb")->logic->GetPotencial(), c.colour);
        EXPECT_EQ(testing::Place(board, 1, 0, "UltraColorBomb")->logic->GetPotencial(), c.ultra);
        testing::ExpectRest(board);
    }
}

TEST(ColorBomb, ShippedRowsMakeAColourBombOfFiveAndAnUltraOfSixOrMore) {
    for (const int length : {5, 6, 7}) {
        SCOPED_TRACE(length);
        BoardFixture board;
        std::string edge = "-";
        std::string line = "-";
        // Runs length + 1 times, so the board is length + 2 cells wide: for 5 the middle row is "-
        // R R R R R -". The filler at either end keeps the red line at the wanted length.
        for (int i = 0; i <= length; ++i) {
            edge += " -";
            line += i < length ? " R" : " -";
        }
        ASSERT_TRUE(board.Build(Filled({edge, line, edge})));
        testing::LoadTables(board);
        std::vector<SessionAssistant::Solution> found = board.session->FindSolutions();
        board.session->MatchSolutions(found);
        board.Step();
        std::vector<const Chip*> made;
        for (const Slot* s : Slot::all) {
            if (const Chip* c = s->chip(); c && c->chipType != "SimpleChip") made.push_back(c);
        }
        ASSERT_EQ(made.size(), 1u);
        EXPECT_EQ(made[0]->chipType, length == 5 ? "ColorBomb" : "UltraColorBomb");
        EXPECT_EQ(made[0]->id, kRed);
        testing::ExpectRest(board);
    }
}

TEST(ColorBombMix, WithABombMakesOneBombPerColourAndSetsThemAllOff) {
    BoardFixture board;
    ASSERT_TRUE(BuildWithTables(board, Filled9()));  // four colours: G Y P O
    host::Weak<Chip> colour = testing::Place(board, 4, 8, "ColorBomb");
    host::Weak<Chip> bomb = testing::Place(board, 5, 8, "SimpleBomb");
    board.Step();
    board.session->MixChips(bomb.get(), colour.get());
    // Long enough for the combination; the new bombs appear 0.1 s apart.
    const std::vector<Seen> bombs = WatchFor<SimpleBomb>(board, bomb.get(), 1.5f);
    testing::ExpectRest(board);
    EXPECT_FALSE(colour);
    std::multiset<int> colours;
    for (const Seen& made : bombs) {
        colours.insert(made.id);
        EXPECT_FALSE(made.chip);  // went off
    }
    EXPECT_EQ(colours, (std::multiset<int>{1, 3, 4, 5}));
    // The cascade afterwards may make power-ups of its own, but no more colour bombs.
    EXPECT_EQ(PowerupStats::CreatedCount("ColorBomb"), 1);
    // The placed bomb and one for each of the four colours. This is a lower bound, because falling
    // chips may line up into more bombs.
    EXPECT_GE(PowerupStats::CreatedCount("SimpleBomb"), 1 + 4);
}

TEST(ColorBombMix, WithAnUltraLeavesOneUltraOfEachColourOnTheBoard) {
    BoardFixture board;
    ASSERT_TRUE(BuildWithTables(board, Filled9()));
    // The shipped table gives this pair to the colour bomb, whichever of the two is swapped.
    host::Weak<Chip> colour = testing::Place(board, 4, 8, "ColorBomb");
    host::Weak<Chip> ultra = testing::Place(board, 5, 8, "UltraColorBomb");
    board.Step();
    board.session->MixChips(ultra.get(), colour.get());
    board.StepSeconds(1.5f);
    testing::ExpectRest(board);
    EXPECT_FALSE(colour);
    EXPECT_FALSE(ultra);
    std::multiset<int> ultras;
    // Unlike the bombs of the previous test, the new ultras must still stand here once the board
    // rests, with ids 1, 3, 4 and 5 once each.
    for (const Slot* s : Slot::all) {
        const Chip* c = s->chip();
        if (!c || c->chipType != "UltraColorBomb") continue;
        EXPECT_FALSE(c->destroying);
        ultras.insert(c->id);
    }
    EXPECT_EQ(ultras, (std::multiset<int>{1, 3, 4, 5}));
    EXPECT_EQ(board.session->score, 0);
}

TEST(UltraColorBombMix, TwoUltrasClearEveryChipButTheSugarDrops) {
    BoardFixture board;
    const std::vector<std::string> rows{"R G B Y P", "G D R P O", "B R G O Y", "D B Y G R"};
    ASSERT_TRUE(BuildWithTables(board, rows));
    host::Weak<Chip> a = testing::Place(board, 2, 3, "UltraColorBomb");
    host::Weak<Chip> b = testing::Place(board, 3, 3, "UltraColorBomb");
    board.Step();
    board.session->MixChips(a.get(), b.get());
    testing::ExpectRest(board);
    EXPECT_FALSE(a);
    EXPECT_FALSE(b);
    int sugar = 0;
    for (const Slot* s : Slot::all) {
        if (const Chip* c = s->chip()) {
            EXPECT_EQ(c->chipType, "Sugar") << s->coord.x << "," << s->coord.y;
            ++sugar;
        }
    }
    // These are the D cells at (1, 2) and (0, 0), struck and scored like the rest but left on the
    // board. The score therefore counts 5 x 4 = 20 chips less the two ultras: 18 x 3 = 54.
    EXPECT_EQ(sugar, 2);
    // Every chip but the two bombs, the sugar drops included, for 3 points.
    EXPECT_EQ(board.session->score, 18 * 3);
    EXPECT_EQ(PowerupStats::ToJson(), R"({"UltraColorBomb": 2, "mixes": 1})");
}

TEST(UltraColorBombMix, WithABombTurnsEveryChipOfItsColourIntoABomb) {
    BoardFixture board;
    ASSERT_TRUE(BuildWithTables(board, Filled9()));
    host::Weak<Chip> ultra = testing::Place(board, 4, 8, "UltraColorBomb");
    host::Weak<Chip> bomb = testing::Place(board, 5, 8, "SimpleBomb");
    board.Step();
    const int bombColour = bomb->id;
    int sameColour = 0;
    for (const auto& [cell, id] : Colours(testing::Snapshot(board))) {
        if (cell != std::pair{4, 8} && cell != std::pair{5, 8}) sameColour += id == bombColour;
    }
    board.session->MixChips(ultra.get(), bomb.get());
    // Converted one per wait of 0.02 s (two frames), all 0.1 s before the first goes off.
    const float converting = 2.0f * BoardFixture::kFrame * static_cast<float>(sameColour);
    const std::vector<Seen> bombs = WatchFor<SimpleBomb>(board, bomb.get(), converting + 0.15f);
    testing::ExpectRest(board);
    EXPECT_FALSE(ultra);
    EXPECT_EQ(bombs.size(), static_cast<std::size_t>(sameColour));
    for (const Seen& made : bombs) {
        EXPECT_EQ(made.id, bombColour);
        EXPECT_FALSE(made.chip);
    }
}

TEST(UltraColorBomb, AloneStrikesEveryChipOfOneColourOnTheBoard) {
    BoardFixture board;
    ASSERT_TRUE(BuildWithTables(board, kCycle));
    host::Weak<Chip> ultra = testing::Place(board, 2, 1, "UltraColorBomb");
    board.Step();
    const Snapshot before = testing::Snapshot(board);
    const auto colours = Colours(before);
    board.session->EventCounter();
    ultra->DestroyChip();
    testing::ExpectRest(board);
    EXPECT_FALSE(ultra);
    std::set<int> gone;
    int goneCount = 0;
    for (const auto& [cell, chip] : before) {
        // The test does not know in advance which colour the ultra strikes, so it learns it from
        // the handles that died. The ultra's own cell is left out, as it goes in any case.
        if (chip || cell == std::pair{2, 1}) continue;
        gone.insert(colours.at(cell));
        ++goneCount;
    }
    // Must stop the test on failure: gone.begin() is dereferenced below, which an empty set does
    // not allow. More than one entry would mean that a second colour was hit.
    ASSERT_EQ(gone.size(), 1u);
    int ofThatColour = 0;
    for (const auto& [cell, id] : colours)
        ofThatColour += cell != std::pair{2, 1} && id == *gone.begin();
    // If green is struck, the chips at (1, 2), (0, 1) and (2, 0) go, for 9 points. Red would give
    // only 2 chips, because the ultra stands on the third red cell.
    EXPECT_EQ(goneCount, ofThatColour);
    EXPECT_EQ(board.session->score, 3 * goneCount);
}

TEST(UltraColorBomb, AloneWithoutSimpleChipsDisappearsWithoutDestroyingAnything) {
    BoardFixture board;
    ASSERT_TRUE(BuildWithTables(board, {"S S S", "S D S"}));
    host::Weak<Chip> ultra = testing::Place(board, 1, 1, "UltraColorBomb");
    host::Weak<Chip> bomb = testing::Place(board, 0, 1, "SimpleBomb");
    board.Step();
    const Snapshot before = testing::Snapshot(board);
    board.session->EventCounter();
    ultra->DestroyChip();
    testing::ExpectRest(board);
    EXPECT_FALSE(ultra);
    // The placed SimpleBomb is among the chips that must survive: having a colour does not make it
    // a target here.
    for (const auto& [cell, chip] : before) {
        if (cell == std::pair{1, 1}) continue;
        EXPECT_TRUE(chip) << cell.first << "," << cell.second;
    }
    EXPECT_EQ(board.session->score, 0);
}

}  // namespace
}  // namespace Zarvo
