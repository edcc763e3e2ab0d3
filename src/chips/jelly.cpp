/*
 * Wears jelly down one layer per hit and takes it off its cell when the last layer breaks.
 * JellyCrush either lowers `level` and redraws, or starts DestroyRoutine, which runs over several
 * frames while `breaking_` turns away further hits.
 */
#include "chips/jelly.hpp"

#include "board/slot.hpp"
#include "chips/blocker_stats.hpp"
#include "host/animation.hpp"
#include "host/node.hpp"
#include "host/render.hpp"
#include "host/scene.hpp"
#include "services/audio_assistant.hpp"
#include "services/content_assistant.hpp"
#include "ui/animation_speed.hpp"

namespace Zarvo {

void Jelly::Awake() {
    // The object may still be waking up as a whole: look at inactive children too.
    sr = node().GetComponentInChildren<host::SpriteRenderer>(true);
    anim = node().GetComponent<host::Animation>();
    if (auto* idle = node().GetComponentInChildren<AnimationSpeed>(true)) {
        // A random pace and phase keep jellies in neighbouring cells from moving in step.
        idle->speed = host::RandomSource::Range(0.4f, 0.8f);
        idle->offset = host::RandomSource::Range(0.0f, 1.0f);
    }
    ShowLevel();
    BlockerStats::Placed("Jelly");
}

void Jelly::ShowLevel() {
    // Three layers show sprites[2]. Level 0 would wrap to a huge index, so both bounds are tested
    // and the old sprite stays.
    const auto index = static_cast<std::size_t>(level - 1);
    if (sr && level >= 1 && index < sprites.size()) sr->sprite = sprites[index];
}

void Jelly::JellyCrush() {
    if (breaking_) return;
    if (level <= 1) {
        breaking_ = true;
        // Counted at the hit, not after the clip.
        BlockerStats::Cleared("Jelly");
        AudioAssistant::Shot("JellyCrush");
        StartRoutine(DestroyRoutine());
        return;
    }
    level -= 1;
    if (anim) anim->Play("JellyCrush");
    AudioAssistant::Shot("JellyrHit");
    ShowLevel();
}

host::Routine Jelly::DestroyRoutine() {
    if (ContentAssistant::main && !crush_effect.empty())
        ContentAssistant::main->GetItem(crush_effect, node().position());
    if (anim) anim->Play("BlockDestroy");
    while (anim && anim->IsPlaying("BlockDestroy"))
        co_await host::NextFrame();
    if (host::Node* parent = node().parent()) {
        // The cell is emptied only if it still holds this jelly, so a replacement survives.
        if (Slot* cell = parent->GetComponent<Slot>(); cell && cell->jelly.get() == this)
            cell->jelly = nullptr;
    }
    node().Destroy();
}

}  // namespace Zarvo
