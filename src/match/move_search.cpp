#include "board/field_assistant.hpp"
#include "board/slot.hpp"
#include "chips/chip.hpp"
#include "grid/level_profile.hpp"
#include "grid/utils.hpp"
#include "host/node.hpp"
#include "match/board_view.hpp"
#include "match/match_analyzer.hpp"
#include "session/session_assistant.hpp"

#include <array>
#include <utility>

namespace Zarvo {

namespace {

using Solution = SessionAssistant::Solution;

// Potentials during one trial swap, asked of each chip while the registry shows the trial
// (Slot::ExchangeBindings), since what a chip would destroy, and on a sugar-drop level the
// drops stacked above it, lie in the cells around it. Only a simple chip away from the two
// exchanged cells is asked once per search: it endangers itself alone, so its potential
// depends on its own cell, and on the drops above it, which an exchange moves only when it
// trades a drop for another chip; such trials ask afresh and note nothing.
class TrialPotential {
  public:
    explicit TrialPotential(BoardView& view) : view_(&view) {
        for (std::uint16_t type = 0; type < view.TypeCount(); ++type) {
            simple_.push_back(view.TypeName(type) == "SimpleChip");
            sugar_.push_back(view.TypeName(type) == "Sugar");
        }
        sugarTarget_ = LevelProfile::main && LevelProfile::main->target == FieldTarget::SugarDrop;
    }

    /// The two chips the current trial exchanged, and their types.
    void Trial(Chip* a, Chip* b, std::uint16_t typeA, std::uint16_t typeB) {
        a_ = a;
        b_ = b;
        movesDrops_ = sugarTarget_ && sugar_[typeA] != sugar_[typeB];
    }

    std::int32_t operator()(Chip* chip, Utils::int2 at) const {
        if (chip == a_ || chip == b_ || movesDrops_) return chip->GetPotencial();
        CellView& cell = *view_->Mutable(at);
        if (!simple_[cell.type]) return chip->GetPotencial();
        if (cell.potential < 0) cell.potential = chip->GetPotencial();
        return cell.potential;
    }

  private:
    BoardView* view_;
    // By CellView::type: whether the type is that of simple chips, and of sugar drops.
    std::vector<bool> simple_;
    std::vector<bool> sugar_;
    bool sugarTarget_ = false;
    bool movesDrops_ = false;
    Chip* a_ = nullptr;
    Chip* b_ = nullptr;
};

using TrialAnalyzer = MatchAnalyzer<BoardView, const TrialPotential&>;

// The better of the line and square match at `c`, whose record is `cell`, after a trial swap:
// the line unless the square has a greater potential. Only the kinds `chance` allows are
// analysed.
std::optional<Solution> BestAt(const TrialAnalyzer& analyzer, const CellView& cell, Utils::int2 c,
                               MatchChance chance) {
    std::optional<Solution> best;
    if (chance.line) best = analyzer.Line(c, cell.chip, cell.matchable);
    if (chance.square) {
        std::optional<Solution> square = analyzer.Square(c, cell.chip, cell.matchable);
        if (square && square->potential > (best ? best->potential : 0)) best = std::move(square);
    }
    return best;
}

// Whether two chip types mix, asked of the mix table once for each pair of types on the
// board.
class MixTable {
  public:
    explicit MixTable(const BoardView& view)
        : view_(view), known_(view.TypeCount() * view.TypeCount(), kUnknown) {}

    bool Mixes(std::uint16_t x, std::uint16_t y) {
        signed char& known = known_[x * view_.TypeCount() + y];
        if (known == kUnknown)
            known = SessionAssistant::Mix::ContainsThisMix(view_.TypeName(x), view_.TypeName(y));
        return known == 1;
    }

  private:
    static constexpr signed char kUnknown = -1;
    const BoardView& view_;
    std::vector<signed char> known_;
};

}  // namespace

std::vector<SessionAssistant::Move> SessionAssistant::FindMoves() {
    std::vector<Move> moves;
    const FieldAssistant* field = FieldAssistant::main;
    if (!field || !field->node().activeInHierarchy() || !LevelProfile::main) return moves;

    // The trial swaps run on a picture of the board rather than by rebinding the cells'
    // nodes back and forth, which would cost far more than the analysis. What the analysis
    // reads of the two exchanged chips (matchability, potential) is read as if they stood on
    // each other's cells, and while a trial is analysed the registry shows it too.
    BoardView view = BoardView::Capture();
    // At rest a chip's matchability does not depend on its cell; while something moves it
    // does, and the exchanged chips' cells must follow for the whole trial.
    const bool bind = !Chip::busyList.empty();
    TrialPotential potential(view);
    const TrialAnalyzer analyzer(view, squareCombination, potential);
    MixTable mixTable(view);
    // Enough for most boards at once; the list would otherwise grow several times.
    moves.reserve(view.order().size());
    for (const Utils::Side direction : std::array{Utils::Side::Right, Utils::Side::Top}) {
        for (const std::size_t place : view.order()) {
            CellView& here = view.Cell(place);
            const std::int32_t link = direction == Utils::Side::Right ? here.right : here.top;
            if (link == CellView::kNoLink) continue;
            CellView& there = view.Cell(static_cast<std::size_t>(link));
            if (here.blocked || there.blocked) continue;
            if (!here.chip || !there.chip || here.id == there.id) continue;
            Chip* a = here.chip;
            Chip* b = there.chip;

            Move move;
            move.from = here.coord;
            move.to = there.coord;
            view.Exchange(here, there, bind);
            const MatchChance atFrom = view.MayMatch(here, squareCombination);
            const MatchChance atTo = view.MayMatch(there, squareCombination);
            std::optional<Solution> first;
            std::optional<Solution> second;
            // Most trial swaps match nothing; these need no analysis.
            if (atFrom.Any() || atTo.Any()) {
                Slot::ExchangeBindings(*here.slot, *there.slot);
                potential.Trial(a, b, here.type, there.type);
                first = BestAt(analyzer, here, move.from, atFrom);
                second = BestAt(analyzer, there, move.to, atTo);
                Slot::ExchangeBindings(*here.slot, *there.slot);
            }
            view.Exchange(here, there, bind);

            move.potencial = (first ? first->potential : 0) + (second ? second->potential : 0);
            if (first && second) {
                move.solution =
                    first->potential > second->potential ? std::move(first) : std::move(second);
            } else {
                move.solution = first ? std::move(first) : std::move(second);
            }
            if (mixTable.Mixes(here.type, there.type)) move.potencial += 100;
            if (move.potencial >= 1) moves.push_back(std::move(move));
        }
    }
    return moves;
}

void SessionAssistant::ShowHint() {
    if (!isPlaying) return;
    const std::vector<Move> moves = FindMoves();
    if (moves.empty()) return;
    const Move& move = moves[static_cast<std::size_t>(
        hintRandom.Range(0, static_cast<std::int32_t>(moves.size())))];
    if (!move.solution) return;
    for (Chip* chip : move.solution->chips)
        chip->Flashing(eventCount);
}

host::Routine SessionAssistant::ShowingHintRoutine() {
    std::int32_t hintOrder = 0;
    const float delay = 5.0f;
    co_await host::Wait(1.0);
    if (reachedTheTarget) co_return;
    for (;;) {
        while (!isPlaying)
            co_await host::NextFrame();
        co_await Utils::WaitFor([this] { return CanIWait(); }, delay);
        if (hintOrder < eventCount) {
            hintOrder = eventCount;
            ShowHint();
        }
        if (reachedTheTarget) co_return;
    }
}

}  // namespace Zarvo
