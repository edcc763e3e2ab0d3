/*
 * Moves resting chips one cell at a time along gravity, or diagonally into cells that no generator
 * feeds. A move rebinds the chip to its new cell at once, so the cell it leaves is free and the
 * one it takes is occupied for whatever runs next. Slides depend on the shadow flags, which
 * Reshading derives from the generators, links, blockers and teleports; they stay as computed
 * until it runs again.
 */
#include "board/slot_gravity.hpp"

#include "board/slot.hpp"
#include "board/slot_teleport.hpp"
#include "chips/chip.hpp"
#include "chips/i_block.hpp"
#include "grid/utils.hpp"
#include "host/node.hpp"
#include "host/scene.hpp"
#include "session/session_assistant.hpp"

#include <unordered_set>

namespace Zarvo {

using Utils::Side;
using SideMath = Utils::Utils;

namespace {

// The cell a chip walking down from `s` reaches next; teleports jump when `followTeleports`.
Slot* Downstream(const Slot& s, bool followTeleports) {
    if (followTeleports) {
        if (SlotTeleport* t = s.slotTeleport.get(); t && !t->destroyed()) return t->target.get();
    }
    return s.slotGravity ? s[s.slotGravity->gravityDirection] : nullptr;
}

// Clears the shadow along the path a chip would take from `start`, up to a blocker, a missing link
// or a cell without gravity. The visited set ends the walk when teleports or gravity lead back to
// a cell already passed.
void WalkFromGenerator(Slot* start, bool requireShadow, bool followTeleports) {
    std::unordered_set<const Slot*> visited;
    for (Slot* c = start; c && !c->block && c->slotGravity && !visited.contains(c);) {
        // A cell already lit by another generator has had the same straight path below it walked,
        // so the rest can be skipped. The teleport pass cannot stop there, since a jump may lie
        // further down.
        if (requireShadow && !c->slotGravity->shadow) break;
        c->slotGravity->shadow = false;
        visited.insert(c);
        c = Downstream(*c, followTeleports);
    }
    // The generator's own cell counts as fed even when a blocker on it kept the loop from running.
    if (start->slotGravity) start->slotGravity->shadow = false;
}

}  // namespace

void SlotGravity::Awake() {
    slot = node().GetComponent<Slot>();
}

void SlotGravity::Update() {
    if (!slot) return;
    Chip* chip = slot->chip();
    if (chip && !chip->busy()) React(*chip);
}

void SlotGravity::GravityReaction() {
    if (!slot) return;
    if (Chip* chip = slot->chip()) React(*chip);
}

void SlotGravity::React(Chip& chip) {
    if (!SessionAssistant::main || !SessionAssistant::main->isPlaying) return;
    if (!Chip::gravityBlockers.empty()) return;
    if (!chip.RestsOn(*slot)) return;
    Slot* next = (*slot)[gravityDirection];
    // At an edge, a wall or a blocker the chip stays put; sliding is tried only when another chip
    // is in the way.
    if (!next || next->block) return;
    if (Chip* ahead = next->chip()) {
        // The chip ahead may still be moving on, so this one waits rather than sliding round it.
        if (ahead->busy()) return;
        // The side tried first is random, so piles do not lean one way; the other side is the
        // fallback.
        if (host::RandomSource::Value() > 0.5f) {
            if (!Slide(chip, 1)) Slide(chip, -1);
        } else {
            if (!Slide(chip, -1)) Slide(chip, 1);
        }
        return;
    }
    next->SetChip(&chip);
}

bool SlotGravity::SlideLeft() {
    Chip* chip = slot ? slot->chip() : nullptr;
    return chip && Slide(*chip, 1);
}

bool SlotGravity::SlideRight() {
    Chip* chip = slot ? slot->chip() : nullptr;
    return chip && Slide(*chip, -1);
}

bool SlotGravity::Slide(Chip& chip, int turn) {
    // The sides are worked out again only when gravity changes. One rotation step gives the
    // diagonal target, two give the straight side next to the chip.
    if (slideSidesFor_ != gravityDirection) {
        slideSidesFor_ = gravityDirection;
        for (int t : {1, -1}) {
            slideSides_[t > 0 ? 0 : 1] = {SideMath::RotateSide(gravityDirection, t),
                                          SideMath::RotateSide(gravityDirection, 2 * t)};
        }
    }
    const auto [target, path] = slideSides_[turn > 0 ? 0 : 1];
    Slot* d = (*slot)[target];
    // Most cells are fed from above and never take a slide: that answer costs the least,
    // so it goes first.
    if (!d || !d->slotGravity || !d->slotGravity->shadow) return false;
    if (d->chip() || d->block) return false;
    // Walls cut these links, so a chip never slides round a walled corner.
    const Slot* ahead = (*slot)[gravityDirection];
    const Slot* aside = (*slot)[path];
    // One of the two routes round the corner must be linked throughout: ahead then sideways, or
    // sideways then ahead.
    const bool open = (ahead && (*ahead)[path]) || (aside && (*aside)[gravityDirection]);
    if (!open) return false;
    // A chip already coming down to that cell keeps its claim to it.
    if (d->GetChipShadow()) return false;
    d->SetChip(&chip);
    return true;
}

void SlotGravity::Reshading() {
    // Everything starts in shadow, so cells cut off since the last run do not stay lit.
    for (Slot* s : Slot::all) {
        if (s->slotGravity) s->slotGravity->shadow = true;
    }
    bool anyTeleport = false;
    for (Slot* s : Slot::all) {
        if (SlotTeleport* t = s->slotTeleport.get(); t && !t->destroyed()) anyTeleport = true;
        if (s->generator) WalkFromGenerator(s, true, false);
    }
    if (!anyTeleport) return;
    // This pass only clears more flags, adding the cells reached through teleports to those lit by
    // straight falling.
    for (Slot* s : Slot::all) {
        if (s->generator) WalkFromGenerator(s, false, true);
    }
}

}  // namespace Zarvo
