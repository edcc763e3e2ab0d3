#include "match/board_view.hpp"

#include "board/slot.hpp"
#include "chips/chip.hpp"

#include <algorithm>
#include <limits>

namespace Zarvo {

BoardView BoardView::Capture() {
    BoardView view;
    view.order_.assign(Slot::all.begin(), Slot::all.end());
    if (view.order_.empty()) return view;
    std::int32_t maxX = std::numeric_limits<std::int32_t>::min();
    std::int32_t maxY = maxX;
    view.minX_ = std::numeric_limits<std::int32_t>::max();
    view.minY_ = view.minX_;
    for (const Slot* s : view.order_) {
        view.minX_ = std::min(view.minX_, s->coord.x);
        view.minY_ = std::min(view.minY_, s->coord.y);
        maxX = std::max(maxX, s->coord.x);
        maxY = std::max(maxY, s->coord.y);
    }
    view.width_ = maxX - view.minX_ + 1;
    view.height_ = maxY - view.minY_ + 1;
    view.cells_.resize(static_cast<std::size_t>(view.width_) *
                       static_cast<std::size_t>(view.height_));
    for (Slot* s : view.order_) {
        CellView& cell = view.cells_[view.Index(s->coord)];
        cell.slot = s;
        cell.chip = s->chip();
        view.Refresh(cell);
    }
    return view;
}

void BoardView::Refresh(CellView& cell) {
    cell.id = cell.chip ? cell.chip->id : 0;
    cell.matchable = cell.chip && cell.chip->IsMatcheble();
}

static_assert(kUniversal == Chip::universalColorId);

void BoardView::Exchange(Utils::int2 a, Utils::int2 b, bool bindSlots) {
    CellView* ca = Mutable(a);
    CellView* cb = Mutable(b);
    if (!ca || !cb || !ca->chip || !cb->chip) return;
    std::swap(ca->chip, cb->chip);
    std::swap(ca->id, cb->id);
    std::swap(ca->matchable, cb->matchable);
    if (!bindSlots) return;
    ca->chip->slot = ca->slot;
    cb->chip->slot = cb->slot;
    Refresh(*ca);
    Refresh(*cb);
}

Chip* RegistryView::ChipAt(Utils::int2 c) const {
    const Slot* cell = Slot::GetSlot(c);
    return cell ? cell->chip() : nullptr;
}

bool RegistryView::Continues(Utils::int2 c, std::int32_t colour) const {
    const Slot* cell = Slot::GetSlot(c);
    const Chip* chip = cell ? cell->chip() : nullptr;
    return chip && (chip->id == colour || chip->id == Chip::universalColorId) &&
           chip->IsMatcheble();
}

}  // namespace Zarvo
