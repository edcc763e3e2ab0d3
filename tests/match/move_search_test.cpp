#include "match/match_fixture.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>

namespace Zarvo {
namespace {

using testing::BoardFixture;
using testing::Filled;
using Utils::int2;
using Move = SessionAssistant::Move;

const Move* Find(const std::vector<Move>& moves, int2 from, int2 to) {
    for (const Move& m : moves) {
        if (m.from == from && m.to == to) return &m;
    }
    return nullptr;
}

std::vector<Chip*> AllChips() {
    std::vector<Chip*> out;
    for (const Slot* s : Slot::all) {
        if (s->chip()) out.push_back(s->chip());
    }
    return out;
}

bool AnyFlashing() {
    const auto chips = AllChips();
    return std::any_of(chips.begin(), chips.end(),
                       [](const Chip* c) { return c->IsPlaying("Flashing"); });
}

TEST(MoveSearch, ListsTheSwapThatMakesALineWithItsPotential) {
    BoardFixture board;
    ASSERT_TRUE(board.Build(Filled({"- - - - -", "- - - R -", "- R R B -", "- - - - -"})));
    const std::vector<Move> moves = board.session->FindMoves();
    const Move* m = Find(moves, {3, 1}, {3, 2});
    ASSERT_NE(m, nullptr);
    ASSERT_TRUE(m->solution);
    EXPECT_EQ(m->solution->count, 3);
    EXPECT_EQ(m->solution->id, 0);
    EXPECT_EQ(m->potencial, 6);
    // Nothing on the board moved, and no stamp was taken.
    EXPECT_EQ(board.Letter(3, 1), 'B');
    EXPECT_EQ(board.ChipAt(3, 2)->slot.get(), board.SlotAt(3, 2));
    EXPECT_TRUE(board.session->CanIWait());
    // Rightward pairs first, each in cell order.
    for (std::size_t i = 1; i < moves.size(); ++i) {
        const bool prevRight = moves[i - 1].to.y == moves[i - 1].from.y;
        const bool right = moves[i].to.y == moves[i].from.y;
        EXPECT_FALSE(!prevRight && right);
    }
}

TEST(MoveSearch, SameColourNeighboursAreNeverTried) {
    BoardFixture board;
    ASSERT_TRUE(board.Build(Filled({"- - - - -", "- R R - R", "- - - - -"})));
    // Swapping the two reds would not change anything anyway; the pair is skipped.
    const std::vector<Move> moves = board.session->FindMoves();
    EXPECT_EQ(Find(moves, {1, 1}, {2, 1}), nullptr);
}

TEST(MoveSearch, MixOnlyMoveIsWorthAHundredWithoutASolution) {
    BoardFixture board;
    ASSERT_TRUE(board.Build(Filled({"- - - -", "- R B -", "- - - -"})));
    board.session->mixes = {{Utils::Pair<>("Stone", "SimpleChip"), "SimpleMix"}};
    board.ChipAt(1, 1)->chipType = "Stone";
    const std::vector<Move> moves = board.session->FindMoves();
    const Move* m = Find(moves, {1, 1}, {2, 1});
    ASSERT_NE(m, nullptr);
    EXPECT_GE(m->potencial, 100);
    EXPECT_FALSE(m->solution);
}

TEST(MoveSearch, ADropSwappedAsideNoLongerCountsForTheLineItLeaves) {
    BoardFixture board;
    testing::BoardSpec spec{{"G Y P", "R D O", "Y R G", "P R Y", "E E E"}};
    spec.level["target"] = "SugarDrop";
    spec.level["targetSugarDropsCount"] = 1;
    ASSERT_TRUE(board.Build(spec));
    // With the drop beside it, R R R stands under a chip: no drop above any of its chips,
    // so each is worth 1. With the drop still above, each would be worth 111.
    const std::vector<Move> moves = board.session->FindMoves();
    const Move* m = Find(moves, {0, 3}, {1, 3});
    ASSERT_NE(m, nullptr);
    ASSERT_TRUE(m->solution);
    EXPECT_EQ(m->solution->count, 3);
    EXPECT_EQ(m->potencial, 3);
    EXPECT_EQ(board.ChipAt(1, 3)->chipType, "Sugar");
}

TEST(MoveSearch, NoMovesWithoutAnActiveBoard) {
    BoardFixture board;
    ASSERT_TRUE(board.Build(Filled({"- - - - -", "- - - R -", "- R R B -", "- - - - -"})));
    ASSERT_FALSE(board.session->FindMoves().empty());
    board.field->node().SetActive(false);
    EXPECT_TRUE(board.session->FindMoves().empty());
    board.field->node().SetActive(true);
    LevelProfile::main.reset();
    EXPECT_TRUE(board.session->FindMoves().empty());
}

TEST(MoveSearch, WallsKeepNeighboursApart) {
    BoardFixture board;
    testing::BoardSpec spec{Filled({"- - - - -", "- - - R -", "- R R B -", "- - - - -"})};
    spec.level["wall_horizontal"] = nlohmann::json::array({nlohmann::json::array({3, 2})});
    ASSERT_TRUE(board.Build(spec));
    const std::vector<Move> moves = board.session->FindMoves();
    EXPECT_EQ(Find(moves, {3, 1}, {3, 2}), nullptr);
}

// The search done the slow way: every pair really exchanged on the board and analysed
// through the registry, one cell at a time.
std::vector<Move> TrySwapsOnTheBoard(SessionAssistant& session) {
    std::vector<Move> moves;
    for (const Utils::Side direction : {Utils::Side::Right, Utils::Side::Top}) {
        for (Slot* cell : Slot::all) {
            Slot* near = (*cell)[direction];
            if (!near || cell->block || near->block || !cell->chip() || !near->chip()) continue;
            if (cell->chip()->id == near->chip()->id) continue;
            Move move;
            move.from = cell->coord;
            move.to = near->coord;
            session.AnalizSwap(move);
            std::array<std::optional<SessionAssistant::Solution>, 2> best;
            for (std::size_t k = 0; k < 2; ++k) {
                const Slot* at = k == 0 ? cell : near;
                std::int32_t p = 0;
                if (auto line = session.MatchAnaliz(at)) {
                    p = line->potential;
                    best[k] = std::move(line);
                }
                if (auto square = session.MatchSquareAnaliz(at); square && square->potential > p) {
                    p = square->potential;
                    best[k] = std::move(square);
                }
                move.potencial += p;
            }
            session.AnalizSwap(move);
            if (best[0] && best[1]) {
                move.solution = best[0]->potential > best[1]->potential ? best[0] : best[1];
            } else {
                move.solution = best[0] ? best[0] : best[1];
            }
            if (SessionAssistant::Mix::ContainsThisMix(cell->chip()->chipType,
                                                       near->chip()->chipType))
                move.potencial += 100;
            if (move.potencial >= 1) moves.push_back(std::move(move));
        }
    }
    return moves;
}

// Holes, crates and a wall among a board of simple chips; each target kind writes what it
// counts over some of the cells: jelly, jam, or sugar drops stacked in columns with their
// exits at the bottom.
testing::BoardSpec SearchBoard(FieldTarget target) {
    std::vector<std::string> rows{
        ". . . . . . . . . . . .", ". . . # . . . . . . . .", ". . . . . . . X . . . .",
        ". . . . . . . . . . . .", ". X . . . . . . . . # .", ". . . . . . . . . . . .",
        ". . . . . # . . . . . .", ". . . . . . . . . X . .", ". . . . . . . . . . . .",
        ". . X . . . . . . . . .", ". . . . . . . . . . . .", ". . . . . . . . . . . ."};
    const auto put = [&rows](int x, int y, char c) {
        rows[static_cast<std::size_t>(11 - y)][static_cast<std::size_t>(2 * x)] = c;
    };
    testing::BoardSpec spec;
    switch (target) {
        case FieldTarget::Jelly:
            for (int i = 0; i < 12; ++i)
                put((i * 5) % 12, (i * 7) % 12, i % 3 == 0 ? 'J' : 'j');
            break;
        case FieldTarget::Jam:
            for (int i = 0; i < 10; ++i)
                put((i * 5 + 1) % 12, (i * 7 + 3) % 12, 'M');
            break;
        case FieldTarget::SugarDrop:
            for (int x : {0, 3, 6, 8, 11}) {
                put(x, 0, 'E');
                for (int y : {2, 4, 5, 9})
                    put(x, y, 'D');
            }
            // Side by side, so that trial swaps move drops across columns too.
            put(4, 5, 'D');
            put(7, 4, 'D');
            spec.level["targetSugarDropsCount"] = 3;
            break;
        case FieldTarget::Color:
            spec.level["countOfEachTargetCount"] = {3, 0, 2, 0, 0, 0};
            break;
        default:
            break;
    }
    spec.rows = rows;
    spec.level["target"] = std::string(FieldTargetName(target));
    spec.level["wall_vertical"] = nlohmann::json::array({nlohmann::json::array({4, 4})});
    return spec;
}

TEST(MoveSearch, FindsWhatSwappingEachPairOnTheBoardFinds) {
    struct Case {
        const char* name;
        bool squares;
        FieldTarget target;
        bool busy;  // some chip elsewhere is moving, so matchability depends on the cell
        int colours;
    };
    const Case cases[] = {
        {"lines only", false, FieldTarget::None, false, 3},
        {"lines and squares", true, FieldTarget::None, false, 4},
        {"jelly target", true, FieldTarget::Jelly, false, 4},
        {"block target", true, FieldTarget::Block, false, 4},
        {"colour target", true, FieldTarget::Color, false, 4},
        {"sugar-drop target", true, FieldTarget::SugarDrop, false, 3},
        {"jam target", true, FieldTarget::Jam, false, 4},
        {"while a chip is busy", true, FieldTarget::None, true, 3},
        {"sugar drops while a chip is busy", true, FieldTarget::SugarDrop, true, 3},
    };
    // What these destroy reaches over the cells around them. The ultra colour bomb is left
    // out: it draws its colour at random each time it is asked.
    const std::pair<int2, const char*> powerups[] = {
        {{5, 5}, "SimpleBomb"},  {{6, 8}, "HorizontalBomb"}, {{2, 3}, "VerticalBomb"},
        {{9, 2}, "CrossBomb"},   {{4, 10}, "ColorBomb"},     {{10, 6}, "Ladybird"},
        {{7, 1}, "RainbowHeart"}};
    for (const Case& c : cases) {
        for (const std::uint64_t seed : {1u, 2u, 3u}) {
            SCOPED_TRACE(::testing::Message() << c.name << ", seed " << seed);
            BoardFixture board;
            board.session->squareCombination = c.squares;
            board.session->mixes = {{Utils::Pair<>("Stone", "SimpleChip"), "SimpleMix"}};
            ASSERT_TRUE(board.Build(SearchBoard(c.target)));
            testing::ScrambleChips(seed, c.colours);
            for (const auto& [at, kind] : powerups) {
                if (board.ChipAt(at.x, at.y) && !board.SlotAt(at.x, at.y)->block) {
                    ASSERT_NE(board.field->AddPowerup(at, kind), nullptr) << kind;
                }
            }
            board.session->countOfEachTargetCount = {3, 0, 2, 0, 0, 0};
            Chip* moving = board.ChipAt(0, 0);
            if (c.busy) moving->SetBusy(true);

            const std::vector<Move> expected = TrySwapsOnTheBoard(*board.session);
            const std::vector<Move> found = board.session->FindMoves();
            if (c.busy) moving->SetBusy(false);
            // Dense boards (thinner while a chip moves): a comparison of two empty lists would
            // prove nothing.
            EXPECT_GT(expected.size(), 5u);
            ASSERT_EQ(found.size(), expected.size());
            for (std::size_t i = 0; i < found.size(); ++i) {
                SCOPED_TRACE(i);
                EXPECT_EQ(found[i].from, expected[i].from);
                EXPECT_EQ(found[i].to, expected[i].to);
                EXPECT_EQ(found[i].potencial, expected[i].potencial);
                ASSERT_EQ(found[i].solution.has_value(), expected[i].solution.has_value());
                if (found[i].solution)
                    testing::ExpectSameSolution(*found[i].solution, *expected[i].solution);
            }
        }
    }
}

TEST(Hint, FirstHintAfterOneSecondAndFiveStillSecondsThenOncePerEvent) {
    BoardFixture board;
    // One listed move only, so the hint always shows the same three chips.
    ASSERT_TRUE(board.Build(Filled({"- - - - -", "- - - R -", "- R R B -", "- - - - -"})));
    ASSERT_EQ(board.session->FindMoves().size(), 1u);
    board.session->StartRoutine(board.session->ShowingHintRoutine());
    board.StepSeconds(5.9f);
    EXPECT_FALSE(AnyFlashing());
    board.StepSeconds(0.3f);
    EXPECT_TRUE(board.ChipAt(3, 2)->IsPlaying("Flashing"));
    EXPECT_TRUE(board.ChipAt(1, 1)->IsPlaying("Flashing"));
    EXPECT_FALSE(board.ChipAt(3, 1)->IsPlaying("Flashing"));

    // Any event ends the flashing; the next hint needs five more still seconds.
    board.session->EventCounter();
    board.StepSeconds(1.6f);
    EXPECT_FALSE(AnyFlashing());
    board.StepSeconds(3.7f);
    EXPECT_TRUE(AnyFlashing());

    // Without a new event no further hint is picked, however long the board stays still.
    const host::Random before = board.session->hintRandom;
    board.StepSeconds(12.0f);
    host::Random untouched = before;
    EXPECT_EQ(untouched.NextUInt(), board.session->hintRandom.NextUInt());
    EXPECT_TRUE(AnyFlashing());
}

TEST(Hint, NoHintOnceTheTargetIsReached) {
    BoardFixture board;
    ASSERT_TRUE(board.Build(Filled({"- - - - -", "- - - R -", "- R R B -", "- - - - -"})));
    board.session->StartRoutine(board.session->ShowingHintRoutine());
    board.session->reachedTheTarget = true;
    board.StepSeconds(8.0f);
    EXPECT_FALSE(AnyFlashing());
}

}  // namespace
}  // namespace Zarvo
