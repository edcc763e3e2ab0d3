/*
 * Gives the session its match queries: two examine a single slot, and one scans a captured board.
 * All three hand the work to MatchAnalyzer through a view. The slot queries ask the chip itself
 * whether it can match, while the scan passes true for the cells that its MayMatch test let
 * through.
 */
#include "board/slot.hpp"
#include "chips/chip.hpp"
#include "match/board_view.hpp"
#include "match/match_analyzer.hpp"
#include "session/session_assistant.hpp"

namespace Zarvo {

std::optional<SessionAssistant::Solution> SessionAssistant::MatchAnaliz(const Slot* slot) {
    if (!slot) return std::nullopt;
    Chip* chip = slot->chip();
    const RegistryView view;
    return MatchAnalyzer<RegistryView>(view, squareCombination)
        .Line(slot->coord, chip, chip && chip->IsMatcheble());
}

std::optional<SessionAssistant::Solution> SessionAssistant::MatchSquareAnaliz(const Slot* slot) {
    if (!slot) return std::nullopt;
    Chip* chip = slot->chip();
    const RegistryView view;
    return MatchAnalyzer<RegistryView>(view, squareCombination)
        .Square(slot->coord, chip, chip && chip->IsMatcheble());
}

std::vector<SessionAssistant::Solution> SessionAssistant::FindSolutions() {
    std::vector<Solution> found;
    const BoardView view = BoardView::Capture();
    const MatchAnalyzer<BoardView> analyzer(view, squareCombination);
    // One match can be reported from several cells: three equal chips in a row can give three
    // solutions with different origins. MatchSolutions later settles such overlaps by marking
    // cells as taken.
    for (const std::size_t place : view.order()) {
        const CellView& cell = view.Cell(place);
        // Most cells match nothing; these need no analysis.
        const MatchChance chance = view.MayMatch(cell, squareCombination);
        if (chance.line) {
            if (auto line = analyzer.Line(cell.coord, cell.chip, true))
                found.push_back(std::move(*line));
        }
        if (chance.square) {
            if (auto square = analyzer.Square(cell.coord, cell.chip, true))
                found.push_back(std::move(*square));
        }
    }
    return found;
}

}  // namespace Zarvo
