/*
 * Keeps a drop indestructible until it settles on an exit cell, then counts it and throws it off
 * the screen. Awake clears the chip's destroyable flag, and Update checks the drop each frame and
 * sets the flag again just before DestroyChip. The drops share live_count, which SetLive adjusts
 * from Awake and OnDestroy.
 */
#include "chips/sugar_chip.hpp"

#include "board/slot.hpp"
#include "chips/chip.hpp"
#include "host/node.hpp"
#include "host/render.hpp"
#include "host/scene.hpp"
#include "host/time.hpp"
#include "services/audio_assistant.hpp"
#include "session/session_assistant.hpp"

#include <algorithm>
#include <functional>

namespace Zarvo {

std::int32_t SugarChip::live_count = 0;

void SugarChip::SetLive(bool value) {
    // Setting the same value again changes nothing, so a drop is never counted or discounted
    // twice.
    if (_live == value) return;
    _live = value;
    live_count += value ? 1 : -1;
}

void SugarChip::Awake() {
    _chip = node().GetComponent<Chip>();
    SetLive(true);
    if (_chip) _chip->destroyable = false;
    AudioAssistant::Shot("SugarCreate");
}

void SugarChip::OnDestroy() {
    SetLive(false);
}

std::vector<Chip*>& SugarChip::GetDangeredChips(std::vector<Chip*>& stack) {
    stack.push_back(_chip);
    return stack;
}

void SugarChip::Update() {
    SessionAssistant* session = SessionAssistant::main;
    if (!_chip || _chip->destroying || !session) return;
    const Slot* cell = _chip->slot.get();
    if (!cell || !session->CanIWait() || !cell->sugarDropSlot) return;
    // A squared length of 1e-10 is a distance of 0.00001, so a drop still sliding into place waits
    // for a later frame.
    if (node().localPosition.sqrMagnitude() >= 1e-10f) return;
    _chip->destroyable = true;
    session->targetSugarDropsCount += 1;
    _chip->DestroyChip();
}

host::Routine SugarChip::Destroying() {
    Chip* self = _chip;
    self->SetBusy(true);
    AudioAssistant::Shot("SugarCrush");
    co_await host::Wait(0.2);

    self->SetBusy(false);
    self->ParentRemove();
    float fall = 0.0f;
    const host::Vector3 drift = host::Vector3{host::RandomSource::Range(-3.0f, 3.0f),
                                              host::RandomSource::Range(1.0f, 5.0f), 0.0f} +
                                self->impulse;
    self->impulse = host::Vector3::zero();
    // Drawn over the interface while it flies away.
    std::function<void(host::Node&)> lift = [&lift](host::Node& n) {
        for (host::SpriteRenderer* sr : n.GetComponents<host::SpriteRenderer>())
            sr->sorting.layer = "UI";
        for (const auto& child : n.children())
            lift(*child);
    };
    lift(node());
    const float spin = host::RandomSource::Range(-30.0f, 30.0f);
    const float growth = host::RandomSource::Range(0.2f, 0.8f);
    while (node().position().y > -10.0f) {
        const float dt = host::Time::deltaTime();
        const float scale = node().localScale.x;
        // Fall speed gains 20 per second and stops at 40, reached after two seconds. Drift and
        // fall are both multiplied by the growing scale, so the drop moves faster as it grows.
        fall = std::min(fall + 20.0f * dt, 40.0f);
        host::Vector3 p = node().position();
        p += drift * dt * scale;
        p -= host::Vector3{0.0f, 1.0f, 0.0f} * dt * fall * scale;
        node().SetPosition(p);
        node().localRotation += spin * dt;
        node().localScale += host::Vector3::one() * growth * dt;
        co_await host::NextFrame();
    }
    node().Destroy();
}

}  // namespace Zarvo
