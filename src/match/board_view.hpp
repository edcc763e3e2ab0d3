#pragma once

#include "grid/int2.hpp"

#include <cstdint>
#include <vector>

namespace Zarvo {

class Chip;
class Slot;

/// What the match analysers need to know of one cell.
// Chip::universalColorId, kept here so that the lookups below stay inline.
inline constexpr std::int32_t kUniversal = 10;

struct CellView {
    Slot* slot = nullptr;
    Chip* chip = nullptr;
    /// The chip's colour id when the view was taken.
    std::int32_t id = 0;
    /// The chip may take part in a match (Chip::IsMatcheble when the view was taken).
    bool matchable = false;
    /// The potential of the chip the view was taken with, once asked; -1 before. Not moved
    /// by Exchange.
    std::int32_t potential = -1;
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
        const CellView& cell = cells_[static_cast<std::size_t>(y * width_ + x)];
        return cell.slot ? &cell : nullptr;
    }

    /// The chip on the cell at `c`, or nullptr.
    Chip* ChipAt(Utils::int2 c) const {
        const CellView* cell = At(c);
        return cell ? cell->chip : nullptr;
    }

    /// The chip at `c` continues a match of colour `colour`: it exists, is matchable and has that
    /// colour or the universal one.
    bool Continues(Utils::int2 c, std::int32_t colour) const {
        const CellView* cell = At(c);
        return cell && cell->matchable && (cell->id == colour || cell->id == kUniversal);
    }

    /// A trial exchange of the chips of two cells in the view; calling it again with the same
    /// cells undoes it. With `bindSlots` the chips' own `slot` fields follow and their
    /// matchability is asked again, which matters only while something on the board moves
    /// (at rest a chip's matchability does not depend on its cell). The cells' nodes are not
    /// touched either way.
    void Exchange(Utils::int2 a, Utils::int2 b, bool bindSlots);

    /// The view's own record of cell `c`, for callers that keep notes in it.
    CellView* Mutable(Utils::int2 c) { return const_cast<CellView*>(At(c)); }

    /// The cells in registry order.
    const std::vector<Slot*>& order() const { return order_; }

  private:
    std::size_t Index(Utils::int2 c) const {
        return static_cast<std::size_t>((c.y - minY_) * width_ + (c.x - minX_));
    }
    void Refresh(CellView& cell);

    std::int32_t minX_ = 0;
    std::int32_t minY_ = 0;
    std::int32_t width_ = 0;
    std::int32_t height_ = 0;
    std::vector<CellView> cells_;
    std::vector<Slot*> order_;
};

/// Looks cells up in the registry one at a time; for single analyses outside a search.
class RegistryView {
  public:
    Chip* ChipAt(Utils::int2 c) const;
    bool Continues(Utils::int2 c, std::int32_t colour) const;
};

}  // namespace Zarvo
