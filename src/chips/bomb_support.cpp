/*
 * Gives power-ups a common way to read and advance the event count, record their creation, show
 * effects and hit chips. Each call copes with a missing session, content pool or chip by doing
 * nothing or returning a neutral value.
 */
#include "chips/bomb_support.hpp"

#include "board/slot.hpp"
#include "chips/chip.hpp"
#include "chips/powerup_stats.hpp"
#include "host/animation.hpp"
#include "host/node.hpp"
#include "services/content_assistant.hpp"
#include "session/session_assistant.hpp"

namespace Zarvo {

std::int32_t BombSupport::Now() {
    return SessionAssistant::main ? SessionAssistant::main->eventCount : 0;
}

bool BombSupport::BornThisEvent(std::int32_t birth) {
    // A bomb born at event 12 is held back while the count is 12 and may go off at 13. Without a
    // session the answer is false, even for a birth of 0.
    return SessionAssistant::main && SessionAssistant::main->eventCount == birth;
}

void BombSupport::NextEvent() {
    if (SessionAssistant::main) SessionAssistant::main->EventCounter();
}

void BombSupport::Count(std::string_view kind) {
    if (SessionAssistant::main && SessionAssistant::main->isPlaying) PowerupStats::Created(kind);
}

host::Node* BombSupport::Effect(std::string_view name, host::Vector3 at) {
    if (!ContentAssistant::main) return nullptr;
    host::Node* effect = ContentAssistant::main->GetItem(name, at);
    if (!effect) return nullptr;
    if (Slot::folder) effect->SetParent(Slot::folder.get());
    if (auto* anim = effect->GetComponent<host::Animation>()) anim->Play(name);
    return effect;
}

bool BombSupport::Strike(Chip* chip, float score, const std::string& jamType) {
    if (!chip || chip->destroying) return false;
    // Score and jam type are set first, so they are in place when DestroyChip runs.
    chip->SetScore(score);
    chip->jamType = jamType;
    chip->DestroyChip();
    return true;
}

}  // namespace Zarvo
