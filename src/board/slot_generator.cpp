#include "board/slot_generator.hpp"

#include "board/field_assistant.hpp"
#include "board/slot.hpp"
#include "board/slot_gravity.hpp"
#include "chips/chip.hpp"
#include "chips/sugar_chip.hpp"
#include "grid/level_profile.hpp"
#include "grid/utils.hpp"
#include "host/node.hpp"
#include "host/scene.hpp"
#include "host/time.hpp"
#include "session/session_assistant.hpp"

namespace Zarvo {

using SideMath = Utils::Utils;

void SlotGenerator::Awake() {
    slot = node().GetComponent<Slot>();
    if (slot) slot->generator = true;
}

bool SlotGenerator::ReleaseSugarDrop() const {
    const LevelProfile* level = LevelProfile::main.get();
    const SessionAssistant* session = SessionAssistant::main;
    if (!level || level->target != FieldTarget::SugarDrop) return false;
    if (session->creatingSugarDropsCount < 1) return false;
    if (SugarChip::live_count == 0) return true;
    if (level->targetSugarDropsCount <= 0) return true;
    // The first drops come early; the last ones are forced out by the time 40 % of the
    // moves or seconds remain.
    const float pace = 0.6f * static_cast<float>(session->creatingSugarDropsCount) /
                           static_cast<float>(level->targetSugarDropsCount) +
                       0.4f;
    return session->GetResource() <= pace;
}

void SlotGenerator::Update() {
    SessionAssistant* session = SessionAssistant::main;
    FieldAssistant* field = FieldAssistant::main;
    if (!session || !session->enabled() || !field || !slot) return;
    if (slot->chip() || slot->block || !Chip::gravityBlockers.empty()) return;
    const auto now = static_cast<float>(host::Time::time());
    if (now < lastTime + delay) return;
    lastTime = now;

    const Utils::Side upstream = slot->slotGravity
                                     ? SideMath::MirrorSide(slot->slotGravity->gravityDirection)
                                     : Utils::Side::Top;
    host::Vector3 spawn = slot->node().position();
    spawn.x += 0.4f * static_cast<float>(SideMath::SideOffsetX(upstream));
    spawn.y += 0.4f * static_cast<float>(SideMath::SideOffsetY(upstream));

    if (ReleaseSugarDrop()) {
        session->creatingSugarDropsCount -= 1;
        field->GetSugarChip(slot->coord, spawn);
        return;
    }
    const float stonePortion = LevelProfile::main ? LevelProfile::main->stonePortion : 0.0f;
    if (host::RandomSource::Value() > stonePortion) {
        field->GetNewSimpleChip(slot->coord, spawn);
    } else {
        field->GetNewStone(slot->coord, spawn);
    }
}

}  // namespace Zarvo
