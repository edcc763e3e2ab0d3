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
    for (const Slot* slot : view.order()) {
        const CellView* cell = view.At(slot->coord);
        if (!cell || !cell->chip || !cell->matchable) continue;
        if (auto line = analyzer.Line(slot->coord, cell->chip, true))
            found.push_back(std::move(*line));
        if (auto square = analyzer.Square(slot->coord, cell->chip, true))
            found.push_back(std::move(*square));
    }
    return found;
}

}  // namespace Zarvo
