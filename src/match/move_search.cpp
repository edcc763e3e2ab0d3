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

namespace Zarvo {

namespace {

using Solution = SessionAssistant::Solution;

// Potentials during one trial swap. The two exchanged chips are asked on the cell they would
// stand on. Every other simple chip stands where it stands, and its potential depends on its
// own cell only, so it is asked once per search; other kinds ask each time, since what they
// would destroy reaches over the cells around them.
class TrialPotential {
  public:
    TrialPotential(BoardView& view, bool bound) : view_(&view), bound_(bound) {}

    void Trial(Chip* a, Slot* cellOfA, Chip* b, Slot* cellOfB) {
        a_ = a;
        b_ = b;
        cellOfA_ = cellOfA;
        cellOfB_ = cellOfB;
    }

    std::int32_t operator()(Chip* chip) const {
        if (chip == a_ || chip == b_) {
            if (bound_) return chip->GetPotencial();
            const host::Weak<Slot> home = chip->slot;
            chip->slot = chip == a_ ? cellOfA_ : cellOfB_;
            const std::int32_t potential = chip->GetPotencial();
            chip->slot = home;
            return potential;
        }
        const Slot* home = chip->slot.get();
        CellView* cell =
            home && chip->chipType == "SimpleChip" ? view_->Mutable(home->coord) : nullptr;
        if (!cell || cell->chip != chip) return chip->GetPotencial();
        if (cell->potential < 0) cell->potential = chip->GetPotencial();
        return cell->potential;
    }

  private:
    BoardView* view_;
    bool bound_;
    Chip* a_ = nullptr;
    Chip* b_ = nullptr;
    Slot* cellOfA_ = nullptr;
    Slot* cellOfB_ = nullptr;
};

using TrialAnalyzer = MatchAnalyzer<BoardView, const TrialPotential&>;

// The better of a cell's line and square match after a trial swap: the line unless the
// square has a greater potential.
std::optional<Solution> BestAt(const TrialAnalyzer& analyzer, const BoardView& view,
                               Utils::int2 c) {
    const CellView* cell = view.At(c);
    std::optional<Solution> best = analyzer.Line(c, cell->chip, cell->matchable);
    std::optional<Solution> square = analyzer.Square(c, cell->chip, cell->matchable);
    if (square && square->potential > (best ? best->potential : 0)) best = std::move(square);
    return best;
}

// Whether two chip types mix; the board is mostly one type, so the last answer is kept.
class MixMemo {
  public:
    bool Mixes(const std::string& x, const std::string& y) {
        if (!known_ || x != x_ || y != y_) {
            x_ = x;
            y_ = y;
            answer_ = SessionAssistant::Mix::ContainsThisMix(x, y);
            known_ = true;
        }
        return answer_;
    }

  private:
    std::string x_;
    std::string y_;
    bool answer_ = false;
    bool known_ = false;
};

}  // namespace

std::vector<SessionAssistant::Move> SessionAssistant::FindMoves() {
    std::vector<Move> moves;
    const FieldAssistant* field = FieldAssistant::main;
    if (!field || !field->node().activeInHierarchy() || !LevelProfile::main) return moves;

    // The trial swaps run on a picture of the board rather than by rebinding the cells'
    // nodes back and forth, which would cost far more than the analysis. What the analysis
    // reads of the two exchanged chips (matchability, potential) is read as if they stood on
    // each other's cells.
    BoardView view = BoardView::Capture();
    // At rest a chip's matchability does not depend on its cell; while something moves it
    // does, and the exchanged chips' cells must follow for the whole trial.
    const bool bind = !Chip::busyList.empty();
    TrialPotential potential(view, bind);
    const TrialAnalyzer analyzer(view, squareCombination, potential);
    MixMemo mixMemo;
    for (const Utils::Side direction : std::array{Utils::Side::Right, Utils::Side::Top}) {
        for (Slot* cell : view.order()) {
            Slot* near = (*cell)[direction];
            if (!near || cell->block || near->block) continue;
            const CellView* here = view.At(cell->coord);
            const CellView* there = view.At(near->coord);
            if (!here || !there || !here->chip || !there->chip) continue;
            Chip* a = here->chip;
            Chip* b = there->chip;
            if (a->id == b->id) continue;

            Move move;
            move.from = cell->coord;
            move.to = near->coord;
            view.Exchange(move.from, move.to, bind);
            potential.Trial(a, near, b, cell);
            std::optional<Solution> first = BestAt(analyzer, view, move.from);
            std::optional<Solution> second = BestAt(analyzer, view, move.to);
            view.Exchange(move.from, move.to, bind);

            move.potencial = (first ? first->potential : 0) + (second ? second->potential : 0);
            if (first && second) {
                move.solution =
                    first->potential > second->potential ? std::move(first) : std::move(second);
            } else {
                move.solution = first ? std::move(first) : std::move(second);
            }
            if (mixMemo.Mixes(a->chipType, b->chipType)) move.potencial += 100;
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
