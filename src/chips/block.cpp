/*
 * Wears a crate down one layer per accepted hit and, at the last, frees its cell at once while the
 * object stays to play its breaking clip. Initialize has to run before the first hit, since it
 * finds the renderer that ShowLevel draws on.
 */
#include "chips/block.hpp"

#include "board/slot.hpp"
#include "board/slot_gravity.hpp"
#include "chips/blocker_stats.hpp"
#include "chips/once_per_event.hpp"
#include "host/animation.hpp"
#include "host/node.hpp"
#include "host/render.hpp"
#include "services/audio_assistant.hpp"
#include "services/content_assistant.hpp"

namespace Zarvo {

void Block::Awake() {
    anim = node().GetComponent<host::Animation>();
}

void Block::Initialize() {
    sr = node().GetComponentInChildren<host::SpriteRenderer>();
    ShowLevel();
    BlockerStats::Placed("Block");
}

void Block::ShowLevel() {
    if (!sr || level < 1) return;
    // Level 3 shows sprites[2]; a level beyond the list keeps the current picture.
    const auto index = static_cast<std::size_t>(level - 1);
    if (index < sprites.size()) sr->sprite = sprites[index];
}

void Block::BlockCrush(bool force) {
    if (destroying || !AcceptHit(eventCountBorn, force)) return;
    level -= 1;
    if (level > 0) {
        if (anim) anim->Play("BlockCrush");
        AudioAssistant::Shot("BlockHit");
        ShowLevel();
        return;
    }
    destroying = true;
    BlockerStats::Cleared("Block");
    if (Slot* cell = slot.get()) {
        cell->SetScore(1.0f);
        // Cleared only if the cell still points here, so a newer block is left in place. Reshading
        // comes after this, so that it sees the cell open.
        if (cell->block.get() == this) cell->block = nullptr;
    }
    SlotGravity::Reshading();
    StartRoutine(DestroyRoutine());
}

host::Routine Block::DestroyRoutine() {
    if (ContentAssistant::main && !crush_effect.empty())
        ContentAssistant::main->GetItem(crush_effect, node().position());
    if (anim) anim->Play("BlockDestroy");
    AudioAssistant::Shot("BlockCrush");
    // Without an animation the loop is skipped and the object goes at once.
    while (anim && anim->IsPlaying("BlockDestroy"))
        co_await host::NextFrame();
    node().Destroy();
}

}  // namespace Zarvo
