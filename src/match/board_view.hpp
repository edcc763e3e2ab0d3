#pragma once

#include "grid/int2.hpp"

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace Zarvo {

class Chip;
class Slot;

// Chip::universalColorId, kept here so that the lookups below stay inline.
inline constexpr std::int32_t kUniversal = 10;

/// What the match analysers and the move search need to know of one cell, read once when
/// the view is taken so that a search does not go back to the cells and chips themselves.
struct CellView {
    /// The `key` of a chip that cannot match, and of no chip.
    static constexpr std::int32_t kNoMatch = std::numeric_limits<std::int32_t>::min();
    /// A `right` or `top` with no cell behind it.
    static constexpr std::int32_t kNoLink = -1;

    Slot* slot = nullptr;
    Chip* chip = nullptr;
    Utils::int2 coord;
    /// The chip's colour id when the view was taken.
    std::int32_t id = 0;
    /// The colour the chip continues matches of: its id while it is matchable, else kNoMatch.
    std::int32_t key = kNoMatch;
    /// The chip may take part in a match (Chip::IsMatcheble when the view was taken).
    bool matchable = false;
    /// The cell holds a block. Not moved by Exchange.
    bool blocked = false;
    /// The chip's type as a number, equal for equal types; BoardView::TypeName gives it back.
    std::uint16_t type = 0;
    /// The places (BoardView::Cell) of the neighbours the cell is linked to on its right and
    /// above, or kNoLink where a wall, a hole or the edge of the board is. Not moved by
    /// Exchange.
    std::int32_t right = kNoLink;
    std::int32_t top = kNoLink;
    /// The potential of the chip the view was taken with, once asked; -1 before. Not moved
    /// by Exchange.
    std::int32_t potential = -1;
};

/// Which matches the analysers could find through a cell.
struct MatchChance {
    bool line = false;
    bool square = false;

    bool Any() const { return line || square; }
};

/// A dense picture of the board for one whole-board search, so that the analysers look
/// cells up by index instead of through the registry. Taken and thrown away within one call;
/// the board must not change meanwhile except through Exchange.
class BoardView {
  public:
    /// The cells of Slot::all with their chips as they are now.
    static BoardView Capture();

    /// The cell at `c`, or nullptr outside the board or at a hole.
    const CellView* At(Utils::int2 c) const {
        const std::int32_t x = c.x - minX_;
        const std::int32_t y = c.y - minY_;
        if (x < 0 || y < 0 || x >= width_ || y >= height_) return nullptr;
        const CellView& cell = cells_[Index(c)];
        return cell.slot ? &cell : nullptr;
    }

    /// The view's own record of cell `c`, for callers that keep notes in it.
    CellView* Mutable(Utils::int2 c) { return const_cast<CellView*>(At(c)); }

    /// The record at `place`, one of order() or a CellView link.
    CellView& Cell(std::size_t place) { return cells_[place]; }
    const CellView& Cell(std::size_t place) const { return cells_[place]; }

    /// The places of the board's cells in registry order.
    const std::vector<std::size_t>& order() const { return order_; }

    /// The chip on the cell at `c`, or nullptr.
    Chip* ChipAt(Utils::int2 c) const {
        const CellView* cell = At(c);
        return cell ? cell->chip : nullptr;
    }

    /// The chip at `c` continues a match of colour `colour`: it exists, is matchable and has that
    /// colour or the universal one.
    bool Continues(Utils::int2 c, std::int32_t colour) const {
        const CellView* cell = At(c);
        return cell && (cell->key == colour || cell->key == kUniversal);
    }

    /// A trial exchange of the chips of two cells, given by their records in this view;
    /// calling it again with the same cells undoes it. With `bindSlots` the chips' own `slot`
    /// fields follow and their matchability is asked again, which matters only while something
    /// on the board moves (at rest a chip's matchability does not depend on its cell). The
    /// cells' nodes are not touched either way.
    void Exchange(CellView& a, CellView& b, bool bindSlots) {
        if (!a.chip || !b.chip) return;
        std::swap(a.chip, b.chip);
        std::swap(a.id, b.id);
        std::swap(a.key, b.key);
        std::swap(a.matchable, b.matchable);
        std::swap(a.type, b.type);
        if (bindSlots) Bind(a, b);
    }

    /// What the analysers could find through `cell`, a record of this view, from a look at the
    /// nearest few cells, so that a search can pass over the many cells where nothing
    /// matches: never says no where the analysers would find a match. A universal chip is
    /// tried in every colour.
    MatchChance MayMatch(const CellView& cell, bool squares) const {
        if (!cell.chip || !cell.matchable) return {};
        const auto i = static_cast<std::ptrdiff_t>(&cell - cells_.data());
        if (cell.id == kUniversal) return MayMatchInAnyColour(i, squares);
        return MayMatchIn(i, cell.id, squares);
    }

    /// The chip type that CellView::type `type` stands for.
    const std::string& TypeName(std::uint16_t type) const { return *types_[type]; }
    /// How many different chip types the view has seen; every CellView::type is below it.
    std::size_t TypeCount() const { return types_.size(); }

  private:
    // The cells are stored with a frame of empty records two cells wide around the board, so
    // that every cell within two steps of a cell of the board is in the table.
    static constexpr std::int32_t kFrame = 2;
    std::int32_t Stride() const { return width_ + 2 * kFrame; }
    std::size_t Index(Utils::int2 c) const {
        return static_cast<std::size_t>((c.y - minY_ + kFrame) * Stride() + (c.x - minX_ + kFrame));
    }
    MatchChance MayMatchIn(std::ptrdiff_t i, std::int32_t colour, bool squares) const {
        // 1 where the cell `step` away continues the match, else 0. All twelve cells are read
        // and combined with bit operations: on a scrambled board any guess at which to read
        // first is wrong too often.
        const auto on = [&](std::ptrdiff_t step) -> unsigned {
            const std::int32_t key = cells_[static_cast<std::size_t>(i + step)].key;
            return key == colour || key == kUniversal;
        };
        const std::ptrdiff_t up = Stride();
        const unsigned right = on(1);
        const unsigned right2 = on(2);
        const unsigned left = on(-1);
        const unsigned left2 = on(-2);
        const unsigned top = on(up);
        const unsigned top2 = on(2 * up);
        const unsigned bottom = on(-up);
        const unsigned bottom2 = on(-2 * up);
        const unsigned topRight = on(up + 1);
        const unsigned topLeft = on(up - 1);
        const unsigned bottomRight = on(1 - up);
        const unsigned bottomLeft = on(-1 - up);
        MatchChance chance;
        // Three in a row: two ahead, one on each side, or two behind.
        chance.line = ((right & (left | right2)) | (left & left2) | (top & (bottom | top2)) |
                       (bottom & bottom2)) != 0;
        chance.square = squares && ((top & right & topRight) | (bottom & left & bottomLeft) |
                                    (right & bottom & bottomRight) | (left & top & topLeft)) != 0;
        return chance;
    }
    MatchChance MayMatchInAnyColour(std::ptrdiff_t i, bool squares) const;
    // The exchanged chips' `slot` fields follow their new cells.
    void Bind(CellView& a, CellView& b);
    void Refresh(CellView& cell);
    // The place of `near`, linked to the cell at `place` on the side `step` away in the table.
    std::int32_t Link(std::size_t place, std::ptrdiff_t step, const Slot* near) const;
    std::uint16_t TypeOf(const std::string& chipType);

    std::int32_t minX_ = 0;
    std::int32_t minY_ = 0;
    std::int32_t width_ = 0;
    std::int32_t height_ = 0;
    std::vector<CellView> cells_;
    std::vector<std::size_t> order_;
    std::vector<const std::string*> types_;
};

/// Looks cells up in the registry one at a time; for single analyses outside a search.
class RegistryView {
  public:
    Chip* ChipAt(Utils::int2 c) const;
    bool Continues(Utils::int2 c, std::int32_t colour) const;
};

}  // namespace Zarvo
