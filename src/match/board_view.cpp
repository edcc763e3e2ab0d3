/*
 * Copies the board into a flat table so that searches step between cells by index arithmetic.
 * Capture measures the board, fills one record per slot and only then links the records. Later
 * trial swaps change the records, with Bind updating the chips when asked. RegistryView answers
 * the same questions from the live slots instead.
 */
#include "match/board_view.hpp"

#include "board/slot.hpp"
#include "chips/chip.hpp"

#include <algorithm>
#include <limits>

namespace Zarvo {

BoardView BoardView::Capture() {
    BoardView view;
    // The view keeps zero width and height, so At returns null for every coordinate.
    if (Slot::all.empty()) return view;
    std::int32_t maxX = std::numeric_limits<std::int32_t>::min();
    std::int32_t maxY = maxX;
    view.minX_ = std::numeric_limits<std::int32_t>::max();
    view.minY_ = view.minX_;
    for (const Slot* s : Slot::all) {
        view.minX_ = std::min(view.minX_, s->coord.x);
        view.minY_ = std::min(view.minY_, s->coord.y);
        maxX = std::max(maxX, s->coord.x);
        maxY = std::max(maxY, s->coord.y);
    }
    view.width_ = maxX - view.minX_ + 1;
    view.height_ = maxY - view.minY_ + 1;
    // The frame adds two cells on each side: a 9 by 9 board gets a stride of 13 and 169 records.
    view.cells_.resize(static_cast<std::size_t>(view.Stride()) *
                       static_cast<std::size_t>(view.height_ + 2 * kFrame));
    view.order_.reserve(Slot::all.size());
    for (Slot* s : Slot::all) {
        const std::size_t place = view.Index(s->coord);
        view.order_.push_back(place);
        CellView& cell = view.cells_[place];
        cell.slot = s;
        cell.chip = s->chip();
        cell.coord = s->coord;
        cell.blocked = static_cast<bool>(s->block);
        // A cell without a chip keeps type 0, which is also the number of the first type seen, so
        // check `chip` before using `type`.
        if (cell.chip) cell.type = view.TypeOf(cell.chip->chipType);
        view.Refresh(cell);
    }
    // Needs a pass of its own, because Link compares slot pointers in neighbouring records that
    // the first pass may not have reached yet.
    for (const std::size_t place : view.order_) {
        CellView& cell = view.cells_[place];
        cell.right = view.Link(place, 1, (*cell.slot)[Utils::Side::Right]);
        cell.top = view.Link(place, view.Stride(), (*cell.slot)[Utils::Side::Top]);
    }
    return view;
}

std::int32_t BoardView::Link(std::size_t place, std::ptrdiff_t step, const Slot* near) const {
    if (!near) return CellView::kNoLink;
    // A link joins neighbours, so `near` is the record one step away, found without reading
    // the other cell; any other link is looked up by its coordinate.
    const auto next = static_cast<std::size_t>(static_cast<std::ptrdiff_t>(place) + step);
    if (cells_[next].slot == near) return static_cast<std::int32_t>(next);
    const CellView* cell = At(near->coord);
    return cell ? static_cast<std::int32_t>(cell - cells_.data()) : CellView::kNoLink;
}

std::uint16_t BoardView::TypeOf(const std::string& chipType) {
    // A board holds a handful of types, so a look along the list is enough.
    const auto known = std::find_if(types_.begin(), types_.end(),
                                    [&](const std::string* t) { return *t == chipType; });
    if (known != types_.end()) return static_cast<std::uint16_t>(known - types_.begin());
    // Only the address is kept, so the chip owning this string must outlive the view.
    types_.push_back(&chipType);
    return static_cast<std::uint16_t>(types_.size() - 1);
}

void BoardView::Refresh(CellView& cell) {
    // An empty cell gets id 0, which is also a valid colour index; `key` is what tells them apart.
    cell.id = cell.chip ? cell.chip->id : 0;
    cell.matchable = cell.chip && cell.chip->IsMatcheble();
    cell.key = cell.matchable ? cell.id : CellView::kNoMatch;
}

// Stops the build if the header's copy of the constant drifts from the chip's own.
static_assert(kUniversal == Chip::universalColorId);

void BoardView::Bind(CellView& a, CellView& b) {
    // Both slots are set before either Refresh, so IsMatcheble sees the chips in their new cells.
    // Both chips must exist, which Exchange has checked.
    a.chip->slot = a.slot;
    b.chip->slot = b.slot;
    Refresh(a);
    Refresh(b);
}

MatchChance BoardView::MayMatchInAnyColour(std::ptrdiff_t i, bool squares) const {
    // Analysing a universal chip as a line tries squares too.
    for (std::int32_t colour = 0; colour < static_cast<std::int32_t>(Chip::colors.size());
         ++colour) {
        // The first colour that fits settles it. The answer may promise more than was found, such
        // as a square where only a line fits, but it never hides a match.
        if (MayMatchIn(i, colour, squares).Any()) return {true, squares};
    }
    return {};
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
