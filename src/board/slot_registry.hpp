#pragma once

#include "grid/int2.hpp"

#include <array>
#include <cstddef>
#include <unordered_map>
#include <vector>

namespace Zarvo {

class Slot;

/// The cells of the board by coordinate. Enumerates in registration order, which every
/// board scan follows, so that runs with the same seed match frame for frame.
class SlotRegistry {
  public:
    using const_iterator = std::vector<Slot*>::const_iterator;

    /// The cell at `c`, or nullptr.
    Slot* Get(Utils::int2 c) const;
    bool Contains(Utils::int2 c) const { return Get(c) != nullptr; }
    /// Registers `slot` under `c`; false, changing nothing, when `c` is taken.
    bool Add(Utils::int2 c, Slot* slot);
    /// Removes the entry of `c` when it is `slot`.
    void Remove(Utils::int2 c, const Slot* slot);
    void Clear();

    std::size_t size() const { return order_.size(); }
    bool empty() const { return order_.empty(); }
    const_iterator begin() const { return order_.begin(); }
    const_iterator end() const { return order_.end(); }

  private:
    /// Boards are at most this wide and high; their cells are looked up in a flat table,
    /// because move search asks for neighbours thousands of times per pass.
    static constexpr int kDense = 12;
    static bool IsDense(Utils::int2 c) {
        return c.x >= 0 && c.y >= 0 && c.x < kDense && c.y < kDense;
    }
    Slot*& DenseCell(Utils::int2 c) { return dense_[static_cast<std::size_t>(c.y * kDense + c.x)]; }

    std::vector<Slot*> order_;
    std::array<Slot*, kDense * kDense> dense_{};
    /// Cells outside the dense table (only hand-built boards in tests have them).
    std::unordered_map<Utils::int2, Slot*> index_;
};

}  // namespace Zarvo
