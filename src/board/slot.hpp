#pragma once

#include "board/slot_registry.hpp"
#include "grid/int2.hpp"
#include "grid/side.hpp"
#include "host/component.hpp"
#include "host/weak.hpp"

#include <array>
#include <cstdint>

namespace host {
class Node;
}

namespace Zarvo {

class Chip;
class IBlock;
class Jam;
class Jelly;
class SlotGravity;
class SlotTeleport;

/// One cell of the board: its coordinate, its links to the eight neighbours (cut by walls,
/// missing at holes and edges), the walls on its sides, the chip it holds and what lies on
/// it. Gravity, generator and teleport are companion components on the same object.
class Slot : public host::Component {
  public:
    /// The cells of the current board. Cleared by the board builder; a cell leaves it when
    /// it is destroyed.
    static SlotRegistry all;
    /// The container node "Slots" under which the whole board lives.
    static host::Weak<host::Node> folder;

    /// The cell carries a generator.
    bool generator = false;
    /// Some teleport delivers chips into this cell.
    bool teleportTarget = false;
    host::Weak<Jelly> jelly;
    host::Weak<Jam> jam;
    host::Weak<IBlock> block;
    Utils::int2 coord{};
    /// Linked neighbour per side, indexed by the Side value; nullptr where there is none
    /// (edge, hole, wall). The Null entry is always empty. Links to a destroyed cell are
    /// cut when it goes.
    std::array<Slot*, 9> nearSlot{};
    /// Walls on the straight sides, indexed by the Side value.
    std::array<bool, 9> wallMask{};
    SlotGravity* slotGravity = nullptr;
    /// Absent on cells without a teleport.
    host::Weak<SlotTeleport> slotTeleport;
    /// An exit for sugar drops.
    bool sugarDropSlot = false;

    std::int32_t x() const { return coord.x; }
    std::int32_t y() const { return coord.y; }
    /// The linked neighbour on `side`, or nullptr.
    Slot* operator[](Utils::Side side) const;

    /// The chip bound to the cell, or nullptr.
    Chip* chip() const { return chip_.get(); }
    /// Binds `c` to this cell: a chip bound here before is detached (left where it is), `c`
    /// leaves its previous cell, its node moves under this cell keeping its scene position,
    /// and its `slot` names this cell. nullptr detaches the current chip.
    void SetChip(Chip* c);
    /// Exchanges the chips of `a` and `b` in the registry only: each chip's `slot` names its
    /// new cell, while the nodes stay where they are. For a trial that is undone before
    /// anything else runs, so that what reads the board around a chip sees the trial; a
    /// second call restores both cells.
    static void ExchangeBindings(Slot& a, Slot& b);

    /// The cell registered at `position`, or nullptr.
    static Slot* GetSlot(Utils::int2 position);
    /// Registers stray cells, links every cell to its neighbours, clears the walls, sets the
    /// falling directions and initialises the teleports. Called once the cells exist.
    static void Initialize();

    /// Puts a wall on the straight `side` and cuts the links it closes, both ways: the link
    /// across every walled side, and each diagonal whose two sides are both walled.
    void SetWall(Utils::Side side);

    /// No generator can feed this cell by straight falling.
    bool GetShadow() const;
    /// A chip is already on its way into this cell from upstream: walking against the
    /// falling direction through the cells that pass their chips on towards this one (at
    /// most 40), a chip is met before a blocker or the end of the chain.
    bool GetChipShadow() const;

    /// Awards scoreC x `s` points (halves rounded to even) and shows them at the cell.
    void SetScore(float s);

    void Awake() override;
    void OnDestroy() override;

  private:
    void CutLink(Utils::Side side);

    host::Weak<Chip> chip_;
};

}  // namespace Zarvo
