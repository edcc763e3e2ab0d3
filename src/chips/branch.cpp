/*
 * Holds a chip in its cell by switching the cell's gravity off from Initialize until the cage is
 * broken or removed. Both endings go through ReleaseGravity, so the cell gets its gravity back
 * either way.
 */
#include "chips/branch.hpp"

#include "board/slot.hpp"
#include "board/slot_gravity.hpp"
#include "chips/blocker_stats.hpp"
#include "chips/once_per_event.hpp"
#include "host/node.hpp"
#include "host/random.hpp"
#include "services/content_assistant.hpp"

namespace Zarvo {

namespace {

// Cages look alike turned any way; the angle must not move the game's own dice.
host::Random& CosmeticRandom() {
    static host::Random random(0x6272616e6368);
    return random;
}

}  // namespace

void Branch::Awake() {
    node().localRotation = CosmeticRandom().Range(0.0f, 360.0f);
    // Rounding can bring the draw up to 360, which is the same angle as 0; this keeps the value
    // below 360.
    if (node().localRotation >= 360.0f) node().localRotation = 0.0f;
}

void Branch::Initialize() {
    // Stamping the building event means a hit during that same event is refused unless forced.
    eventCountBorn = CurrentEventCount();
    if (Slot* cell = slot.get()) {
        gravity = cell->slotGravity;
        if (SlotGravity* g = gravity.get()) g->SetEnabled(false);
    }
    BlockerStats::Placed("Branch");
}

void Branch::BlockCrush(bool force) {
    if (broken_ || !AcceptHit(eventCountBorn, force)) return;
    broken_ = true;
    if (ContentAssistant::main) ContentAssistant::main->GetItem("BranchCrush", node().position());
    BlockerStats::Cleared("Branch");
    if (Slot* cell = slot.get()) {
        cell->SetScore(1.0f);
        if (cell->block.get() == this) cell->block = nullptr;
    }
    SlotGravity::Reshading();
    ReleaseGravity();
    node().Destroy();
}

void Branch::ReleaseGravity() {
    if (SlotGravity* g = gravity.get(); g && !g->destroyed()) g->SetEnabled(true);
    // Forgetting the handle makes the later call from OnDestroy harmless after a normal break.
    gravity = nullptr;
}

void Branch::OnDestroy() {
    ReleaseGravity();
}

}  // namespace Zarvo
