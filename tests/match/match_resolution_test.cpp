/*
 * Checks what happens once matches are found: which chips are marked for destruction, what is
 * scored and whether a power-up appears. Most tests build a board, collect solutions with
 * FindSolutions, sometimes alter them, and pass them to MatchSolutions. Two tests run
 * FindingSolutionsRoutine instead, so that a movement or a swap by the player sets the resolution
 * off. MatchSolutions marks chips at once, while falling and clearing need the board to be stepped
 * or settled afterwards.
 */
#include "match/match_fixture.hpp"

#include <gtest/gtest.h>

namespace Zarvo {
namespace {

using testing::BoardFixture;
using testing::Filled;
using Solution = SessionAssistant::Solution;

// A line of `n` red chips in the middle row of a board one cell wider on each side.
std::vector<std::string> LineOf(int n) {
    // The loop runs n + 1 times after the first cell, so the board is n + 2 wide. For n = 3 the
    // middle row is "- R R R -", with the reds at x = 1 to n and y = 1.
    std::string edge = "-";
    std::string line = "-";
    for (int i = 0; i <= n; ++i) {
        edge += " -";
        line += i < n ? " R" : " -";
    }
    return Filled({edge, line, edge});
}

// Both ends are included. The pointers follow the chips, not the cells, so take them before
// anything moves.
std::vector<Chip*> Row(BoardFixture& board, int y, int from, int to) {
    std::vector<Chip*> out;
    for (int x = from; x <= to; ++x)
        out.push_back(board.ChipAt(x, y));
    return out;
}

int Destroying(const std::vector<Chip*>& chips) {
    int n = 0;
    for (const Chip* c : chips)
        n += c && c->destroying ? 1 : 0;
    return n;
}

// The chip kind "Marker" builds a stone, so a created power-up shows as 'S' on the board.
void UseMarkerRow(SessionAssistant& session, SessionAssistant::Combinations row) {
    // The row is taken by value, so the caller's copy keeps its own chip name.
    row.chip = "Marker";
    session.chipInfos.push_back({"Marker", "Stone", false, ""});
    // Replaces the whole table, so a stone made by a match can only come from this row.
    session.combinations = {row};
}

TEST(MatchResolution, LineOfThreeIsResolvedOnce) {
    BoardFixture board;
    ASSERT_TRUE(board.Build(LineOf(3)));
    std::vector<Solution> found = board.session->FindSolutions();
    ASSERT_EQ(found.size(), 3u);
    const std::int32_t events = board.session->eventCount;
    const std::vector<Chip*> line = Row(board, 1, 1, 3);
    board.session->MatchSolutions(found);
    // Each chip scores round(10 * 2^0 / 3) = 3, and three chips make 9. Resolving all three
    // solutions would count the same line again.
    EXPECT_EQ(board.session->score, 9);
    // Three solutions, but one event: after the first is resolved the other two have no chips of
    // their own left.
    EXPECT_EQ(board.session->eventCount, events + 1);
    EXPECT_EQ(Destroying(line), 3);
    EXPECT_EQ(Destroying(Row(board, 2, 0, 4)) + Destroying(Row(board, 0, 0, 4)), 0);
    // No generators: the chips above fall in and the top row opens up.
    ASSERT_TRUE(board.Settle());
    // Rows()[0] is the top row. With a blank between letters, characters 2 to 6 are the cells x =
    // 1 to 3, above the cleared line.
    EXPECT_EQ(board.Rows()[0].substr(2, 5), "_ _ _");
}

TEST(MatchResolution, ScoreGrowsWithTheLengthOfTheLine) {
    // Points per match for a line of n: n chips of round(10 * 2^(n-3) / n).
    const std::vector<std::pair<int, int>> table{{3, 9},   {4, 20},  {5, 40}, {6, 78},
                                                 {7, 161}, {8, 320}, {9, 639}};
    for (const auto& [n, points] : table) {
        SCOPED_TRACE(n);
        BoardFixture board;
        ASSERT_TRUE(board.Build(LineOf(n)));
        std::vector<Solution> found = board.session->FindSolutions();
        board.session->MatchSolutions(found);
        EXPECT_EQ(board.session->score, points);
    }
}

TEST(MatchResolution, OverlapGoesToTheGreaterPotential) {
    BoardFixture board;
    ASSERT_TRUE(board.Build(Filled({"- - - - -", "- R R R -", "- - - - -"})));
    Solution low;
    // Shares only the chip at (1,1) with the other solution. The search would not report these
    // chips, so the overlap is made by hand.
    low.chips = {board.ChipAt(0, 2), board.ChipAt(1, 1), board.ChipAt(0, 0)};
    low.count = 3;
    low.potential = 12;
    Solution high;
    high.chips = Row(board, 1, 1, 3);
    high.count = 3;
    high.potential = 30;
    // The weaker solution is put first, so taking them in the given order would fail the test.
    std::vector<Solution> both{low, high};
    board.session->MatchSolutions(both);
    EXPECT_EQ(Destroying(high.chips), 3);
    // The losing solution is dropped whole: its two chips outside the overlap stay.
    EXPECT_FALSE(board.ChipAt(0, 2)->destroying);
    EXPECT_FALSE(board.ChipAt(0, 0)->destroying);
}

TEST(MatchResolution, SeparateMatchesResolveInOnePass) {
    BoardFixture board;
    ASSERT_TRUE(board.Build(Filled(
        {"- R - - - - -", "- R - - - - -", "- R R R - - -", "- - - - - - -", "- - - B B B -"})));
    board.session->StartRoutine(board.session->FindingSolutionsRoutine());
    const std::int32_t events = board.session->eventCount;
    // Nothing has moved yet: the loop waits for a landing or a swap.
    board.StepSeconds(0.5f);
    EXPECT_EQ(board.session->matchCount, 0);
    // Asking for a movement id counts as a movement, which is what the waiting loop looks for.
    board.session->GetMovementID();
    board.StepSeconds(0.3f);
    // One pass counts as one match however many it resolves, while the event count rises by one
    // for each: the red L and the blue line.
    EXPECT_EQ(board.session->matchCount, 1);
    EXPECT_EQ(board.session->eventCount, events + 2);
    // The L of five scores 5 * 8 = 40 as a single match, and the line of three 3 * 3 = 9.
    EXPECT_EQ(board.session->score, 40 + 9);
}

TEST(MatchResolution, SwappedLineOfFourMakesItsPowerUpWhereTheMovedChipLanded) {
    BoardFixture board;
    ASSERT_TRUE(board.Build(Filled({"- - - - - -", "- - - R - -", "- R R B R -", "- - - - - -"})));
    SessionAssistant::Combinations row;
    // Leaves only the horizontal direction required, so a straight line across fits the row.
    row.vertical = false;
    UseMarkerRow(*board.session, row);
    board.session->StartRoutine(board.session->FindingSolutionsRoutine());
    // The red from (3,2) drops into the gap at (3,1) and completes x = 1 to 4. The power-up is
    // expected at that cell, not at an end of the line.
    board.session->SwapByPlayer(board.ChipAt(3, 2), board.ChipAt(3, 1), false, false);
    ASSERT_TRUE(board.Settle());
    EXPECT_EQ(board.Letter(3, 1), 'S');
    EXPECT_EQ(board.session->score, 20);
}

TEST(MatchResolution, PowerUpRowsFitByShape) {
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        SessionAssistant::Combinations row;
        bool made;
    };
    // Both directions stay required, so only a match with a horizontal and a vertical arm fits.
    SessionAssistant::Combinations crossing;
    crossing.minCount = 5;
    SessionAssistant::Combinations anyLine;
    // With neither direction required, the length alone decides: five in a row fits, four does
    // not.
    anyLine.horizontal = anyLine.vertical = false;
    anyLine.minCount = 5;
    SessionAssistant::Combinations square;
    square.square = true;
    const std::vector<std::string> lOfFive =
        Filled({"- R - - -", "- R - - -", "- R R R -", "- - - - -"});
    const std::vector<std::string> fiveInARow = Filled({"- - - - - - -", "- R R R R R -"});
    const std::vector<Case> cases{
        {"L fits a crossing row", lOfFive, crossing, true},
        {"a straight line does not", fiveInARow, crossing, false},
        {"any line long enough", fiveInARow, anyLine, true},
        {"too short", Filled({"- - - - - -", "- R R R R -"}), anyLine, false},
        {"a square row takes squares only", lOfFive, square, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BoardFixture board;
        ASSERT_TRUE(board.Build(c.rows));
        UseMarkerRow(*board.session, c.row);
        std::vector<Solution> found = board.session->FindSolutions();
        board.session->MatchSolutions(found);
        board.Step();
        int stones = 0;
        // Searches the whole board, since only the number matters here. One match may make no more
        // than one power-up, though several of its cells reported it.
        for (const Slot* s : Slot::all)
            stones += s->chip() && s->chip()->chipType == "Stone" ? 1 : 0;
        EXPECT_EQ(stones, c.made ? 1 : 0);
    }
}

TEST(MatchResolution, NothingWhileNotPlayingOrWithoutPowerUpRows) {
    BoardFixture board;
    ASSERT_TRUE(board.Build(LineOf(4)));
    std::vector<Solution> found = board.session->FindSolutions();
    board.session->isPlaying = false;
    // Must change nothing, which is also why the same solutions can be used again below.
    board.session->MatchSolutions(found);
    EXPECT_EQ(board.session->score, 0);
    EXPECT_EQ(Destroying(Row(board, 1, 1, 4)), 0);

    // An empty power-up table: the line of four only clears.
    board.session->isPlaying = true;
    board.session->MatchSolutions(found);
    EXPECT_EQ(Destroying(Row(board, 1, 1, 4)), 4);
    board.Step();
    for (const Slot* s : Slot::all)
        EXPECT_NE(s->chip() ? s->chip()->chipType : "", "Stone");
}

TEST(MatchResolution, AMatchThatLostItsMatchabilityEndsThePass) {
    BoardFixture board;
    ASSERT_TRUE(board.Build(Filled({"- - - - -", "- R R R -", "- - - - -", "- B B B -"})));
    std::vector<Solution> found = board.session->FindSolutions();
    // Both lines have the same potential; make the blue one go first and spoil the red one.
    for (Solution& s : found)
        s.potential = s.id == 2 ? 10 : 5;
    // Spoiled after the search, so the red solutions are out of date when they are resolved.
    board.ChipAt(2, 2)->destroying = true;
    board.session->MatchSolutions(found);
    EXPECT_EQ(Destroying(Row(board, 0, 1, 3)), 3);
    // The one chip is the one marked by the test itself. The red line is neither cleared in part
    // nor scored, so the 9 points are from blue alone.
    EXPECT_EQ(Destroying(Row(board, 2, 1, 3)), 1);
    EXPECT_EQ(board.session->score, 9);
}

}  // namespace
}  // namespace Zarvo
