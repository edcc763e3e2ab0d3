/*
 * Keeps the two-way bonds the board rests on: cell to neighbour, and cell to chip. Initialize
 * links the registered cells and clears their walls, so walls are put up after it; SetWall then
 * only removes links. Falling, sliding and upstream searches follow these links and need no wall
 * test of their own. A chip and its cell name each other, and both ends are updated together.
 */
#include "board/slot.hpp"

#include "board/slot_gravity.hpp"
#include "board/slot_teleport.hpp"
#include "chips/chip.hpp"
#include "chips/i_block.hpp"
#include "chips/score_bubble.hpp"
#include "grid/utils.hpp"
#include "host/node.hpp"
#include "host/scene.hpp"
#include "session/session_assistant.hpp"

#include <cmath>

namespace Zarvo {

using Utils::Side;
using SideMath = Utils::Utils;

SlotRegistry Slot::all;
host::Weak<host::Node> Slot::folder;

namespace {

// A value outside 1 to 8 maps to entry 0, which holds no neighbour, so an odd side reads as "no
// link" rather than past the array.
constexpr std::size_t Index(Side side) {
    const auto v = static_cast<std::int32_t>(side);
    return (v >= 1 && v <= 8) ? static_cast<std::size_t>(v) : 0;
}

}  // namespace

Slot* Slot::operator[](Side side) const {
    return nearSlot[Index(side)];
}

void Slot::SetChip(Chip* c) {
    Chip* current = chip_.get();
    if (!c) {
        if (current) current->slot = nullptr;
        chip_ = nullptr;
        return;
    }
    // Rebinding the chip already held must not clear its own back reference, hence the second
    // test.
    if (current && current != c) current->slot = nullptr;
    chip_ = c;
    c->node().SetParent(&node(), true);
    // The old cell is read from the chip before the next line overwrites it; otherwise two cells
    // would hold the same chip.
    if (Slot* previous = c->slot.get(); previous && previous != this) previous->chip_ = nullptr;
    c->slot = this;
}

void Slot::ExchangeBindings(Slot& a, Slot& b) {
    std::swap(a.chip_, b.chip_);
    Chip* toA = a.chip_.get();
    Chip* toB = b.chip_.get();
    // Handles are swapped, not made anew: a new one costs atomic counts, and move search
    // calls this for every trial it analyses.
    if (toA && toB && toA->slot.get() == &b && toB->slot.get() == &a) {
        std::swap(toA->slot, toB->slot);
        return;
    }
    // Reached when one cell is empty or a back reference did not match: a lone chip in `a` ends up
    // in `b`, and only its own `slot` needs setting.
    if (toA) toA->slot = &a;
    if (toB) toB->slot = &b;
}

Slot* Slot::GetSlot(Utils::int2 position) {
    return all.Get(position);
}

void Slot::Initialize() {
    if (host::Scene* scene = host::Scene::Current()) {
        for (Slot* s : scene->FindAll<Slot>()) {
            if (!all.Contains(s->coord)) all.Add(s->coord, s);
        }
    }
    for (Slot* s : all) {
        s->nearSlot.fill(nullptr);
        for (Side side : SideMath::allSides)
            s->nearSlot[Index(side)] = all.Get(s->coord + side);
        s->wallMask.fill(false);
    }
    // A second pass, because it reads links that the first must have finished for the whole board.
    // A cell whose gravity is Bottom gives the cell below it the falling direction Top, the side
    // its chips come from.
    for (Slot* s : all) {
        if (!s->slotGravity) continue;
        const Side g = s->slotGravity->gravityDirection;
        if (Slot* target = (*s)[g]; target && target->slotGravity)
            target->slotGravity->fallingDirection = SideMath::MirrorSide(g);
        if (SlotTeleport* teleport = s->slotTeleport.get(); teleport && !teleport->destroyed())
            teleport->Initialize();
    }
}

void Slot::CutLink(Side side) {
    if (Slot* near = nearSlot[Index(side)])
        near->nearSlot[Index(SideMath::MirrorSide(side))] = nullptr;
    nearSlot[Index(side)] = nullptr;
}

void Slot::SetWall(Side side) {
    wallMask[Index(side)] = true;
    for (Side k : SideMath::straightSides) {
        if (wallMask[Index(k)]) CutLink(k);
    }
    // A diagonal needs both of its sides walled on this cell: with Top alone the top right link
    // stays, and adding Right cuts it.
    for (Side k : SideMath::slantedSides) {
        if (wallMask[Index(SideMath::SideHorizontal(k))] &&
            wallMask[Index(SideMath::SideVertical(k))])
            CutLink(k);
    }
}

bool Slot::GetShadow() const {
    return slotGravity && slotGravity->shadow;
}

bool Slot::GetChipShadow() const {
    if (!slotGravity) return false;
    Side k = slotGravity->fallingDirection;
    const Slot* c = (*this)[k];
    // The step limit ends the walk where falling directions form a ring.
    for (int step = 0; step < 40; ++step) {
        if (!c || c->block) return false;
        // The cell that set our falling direction k points back at us, so its gravity is
        // the mirror of k; comparing with k itself could never answer true.
        if (c->chip() && c->slotGravity &&
            c->slotGravity->gravityDirection == SideMath::MirrorSide(k))
            return true;
        if (!c->slotGravity) return false;
        k = c->slotGravity->fallingDirection;
        c = (*c)[k];
    }
    return false;
}

void Slot::SetScore(float s) {
    const auto points = static_cast<std::int32_t>(
        std::nearbyint(static_cast<double>(SessionAssistant::scoreC) * s));
    if (SessionAssistant::main) SessionAssistant::main->score += points;
    ScoreBubble::Bubbling(points, node().position());
}

void Slot::Awake() {
    slotGravity = node().GetComponent<SlotGravity>();
    slotTeleport = node().GetComponent<SlotTeleport>();
}

void Slot::OnDestroy() {
    all.Remove(coord, this);
    // Neighbours hold plain pointers to this cell, so both ends are cut before it goes.
    for (Side side : SideMath::allSides)
        CutLink(side);
}

}  // namespace Zarvo
