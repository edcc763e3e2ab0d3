/*
 * Feeds an empty cell with new chips. Update checks the session, the cell and the delay, picks the
 * kind of chip and asks the field for it at a point just upstream. The new chip is then clipped at
 * the cell's upstream edge, and a routine watches it each frame and lifts the clip once it has
 * come in. Marking the cell as a generator also makes it a starting point when gravity shading is
 * worked out.
 */
#include "board/slot_generator.hpp"

#include "board/field_assistant.hpp"
#include "board/slot.hpp"
#include "board/slot_gravity.hpp"
#include "chips/chip.hpp"
#include "chips/sugar_chip.hpp"
#include "grid/level_profile.hpp"
#include "grid/project_parameters.hpp"
#include "grid/utils.hpp"
#include "host/clip_area.hpp"
#include "host/node.hpp"
#include "host/scene.hpp"
#include "host/time.hpp"
#include "session/session_assistant.hpp"

#include <cmath>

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
    // The session is used without a null test here; Update has made that test before calling.
    if (session->creatingSugarDropsCount < 1) return false;
    // With no sugar drop on the board the next one is released at once, whatever the pace.
    if (SugarChip::live_count == 0) return true;
    // Also keeps the division below from having a zero divisor.
    if (level->targetSugarDropsCount <= 0) return true;
    // The first drops come early; the last ones are forced out by the time 40 % of the
    // moves or seconds remain.
    const float pace = 0.6f * static_cast<float>(session->creatingSugarDropsCount) /
                           static_cast<float>(level->targetSugarDropsCount) +
                       0.4f;
    // With a target of 3 and all 3 still to create, pace is 0.6 * 3 / 3 + 0.4 = 1.0; with 1 left
    // it is 0.6, so that drop waits until the remaining resource falls to 0.6.
    return session->GetResource() <= pace;
}

void SlotGenerator::Update() {
    SessionAssistant* session = SessionAssistant::main;
    FieldAssistant* field = FieldAssistant::main;
    if (!session || !session->enabled() || !field || !slot) return;
    if (slot->chip() || slot->block || !Chip::gravityBlockers.empty()) return;
    const auto now = static_cast<float>(host::Time::time());
    if (now < lastTime + delay) return;
    // Set before the chip is made, so an attempt that yields nothing also waits out the delay.
    lastTime = now;

    // Chips enter from the side opposite to gravity; a cell without gravity is fed from the top.
    const Utils::Side upstream = slot->slotGravity
                                     ? SideMath::MirrorSide(slot->slotGravity->gravityDirection)
                                     : Utils::Side::Top;
    host::Vector3 spawn = slot->node().position();
    spawn.x += 0.4f * static_cast<float>(SideMath::SideOffsetX(upstream));
    spawn.y += 0.4f * static_cast<float>(SideMath::SideOffsetY(upstream));

    Chip* made = nullptr;
    if (ReleaseSugarDrop()) {
        session->creatingSugarDropsCount -= 1;
        made = field->GetSugarChip(slot->coord, spawn);
    } else {
        const float stonePortion = LevelProfile::main ? LevelProfile::main->stonePortion : 0.0f;
        // With a stone share of 0.25, a roll of 0.6 makes a simple chip and a roll of 0.1 a stone.
        if (host::RandomSource::Value() > stonePortion) {
            made = field->GetNewSimpleChip(slot->coord, spawn);
        } else {
            made = field->GetNewStone(slot->coord, spawn);
        }
    }
    if (made) HideBeyondEdge(*made, upstream);
}

void SlotGenerator::HideBeyondEdge(Chip& chip, Utils::Side upstream) {
    const float spacing = ProjectParameters::main ? ProjectParameters::main->slot_offset : 0.7f;
    const host::Vector3 centre = slot->node().position();
    const host::Vector3 scale = slot->node().lossyScale();
    // The absolute value keeps the half width positive under a mirrored scale, which would
    // otherwise put the edge on the wrong side of the centre.
    const float halfX = 0.5f * spacing * std::abs(scale.x);
    const float halfY = 0.5f * spacing * std::abs(scale.y);
    auto* clip = chip.node().AddComponent<host::ClipArea>();
    const std::int32_t dx = SideMath::SideOffsetX(upstream);
    const std::int32_t dy = SideMath::SideOffsetY(upstream);
    // Only the upstream bounds are set. With spacing 0.7, scale 1 and the centre at y = 2, a chip
    // from the top is cut above 2.35 while its own centre starts at 2.4.
    if (dx > 0) clip->max.x = centre.x + halfX;
    if (dx < 0) clip->min.x = centre.x - halfX;
    if (dy > 0) clip->max.y = centre.y + halfY;
    if (dy < 0) clip->min.y = centre.y - halfY;
    StartRoutine(ShowOnceIn(host::Weak<Chip>(&chip), host::Weak<host::ClipArea>(clip)));
}

bool SlotGenerator::Entering(const Chip& chip) const {
    // A chip bound to another cell has moved on, and this cell's edge no longer concerns it.
    if (chip.destroying || chip.slot.get() != slot) return false;
    // Landed on the cell, or busy there with a clip of its own: from now on it is whole.
    if ((chip.node().position() - slot->node().position()).sqrMagnitude() < 1e-10f) return false;
    return !chip.IsPlaying("Hit") && !chip.IsPlaying("Destroying") && !chip.IsPlaying("Flashing");
}

host::Routine SlotGenerator::ShowOnceIn(host::Weak<Chip> chip, host::Weak<host::ClipArea> clip) {
    // Started after the chip's own motion, so resumed after it in every frame: the frame in
    // which the chip lands already shows it whole.
    for (;;) {
        co_await host::NextFrame();
        const Chip* entering = chip.get();
        host::ClipArea* area = clip.get();
        // Either may be destroyed during the wait, so both weak handles are looked up again after
        // every frame.
        if (!entering || !area) co_return;
        if (!Entering(*entering)) {
            area->Destroy();
            co_return;
        }
    }
}

}  // namespace Zarvo
