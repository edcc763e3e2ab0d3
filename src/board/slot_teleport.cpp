/*
 * Links a cell to a distant one and sends resting chips across. Awake ties the component to its
 * cell, Initialize then has to find the receiver, and Update sends nothing until both are set.
 */
#include "board/slot_teleport.hpp"

#include "board/animation_assistant.hpp"
#include "board/slot.hpp"
#include "chips/chip.hpp"
#include "chips/i_block.hpp"
#include "host/node.hpp"
#include "host/time.hpp"

namespace Zarvo {

void SlotTeleport::Awake() {
    slot = node().GetComponent<Slot>();
    if (slot) slot->slotTeleport = this;
}

void SlotTeleport::OnDestroy() {
    if (slot && slot->slotTeleport.get() == this) slot->slotTeleport = nullptr;
}

void SlotTeleport::Remove() {
    // The cell may meanwhile point at another teleport, so only a link to this one is cleared.
    if (slot && slot->slotTeleport.get() == this) slot->slotTeleport = nullptr;
    Destroy();
}

void SlotTeleport::Initialize() {
    if (!enabled()) return;
    Slot* receiver = Slot::GetSlot(target_postion);
    target = receiver;
    if (!receiver) {
        Remove();
        return;
    }
    receiver->teleportTarget = true;
}

void SlotTeleport::Update() {
    Slot* receiver = target.get();
    if (!receiver || !slot) return;
    Chip* chip = slot->chip();
    if (!chip || chip->busy() || receiver->chip()) return;
    if (slot->block || receiver->block) return;
    if (!chip->RestsOn(*slot)) return;
    const auto now = static_cast<float>(host::Time::time());
    if (now < lastTime + delay) return;
    // Stamped at the attempt, so the delay runs even when no assistant is there to move the chip.
    lastTime = now;
    if (AnimationAssistant::main) AnimationAssistant::main->TeleportChip(chip, receiver);
}

}  // namespace Zarvo
