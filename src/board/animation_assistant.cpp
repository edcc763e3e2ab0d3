#include "board/animation_assistant.hpp"

#include "board/slot.hpp"
#include "chips/chip.hpp"
#include "chips/i_block.hpp"
#include "host/math.hpp"
#include "host/node.hpp"
#include "host/scene.hpp"
#include "host/time.hpp"

namespace Zarvo {

AnimationAssistant* AnimationAssistant::main = nullptr;

void AnimationAssistant::Awake() {
    main = this;
}

void AnimationAssistant::OnDestroy() {
    if (main == this) main = nullptr;
}

void AnimationAssistant::TeleportChip(Chip* chip, Slot* target) {
    StartRoutine(TeleportChipRoutine(chip, target));
}

host::Routine AnimationAssistant::TeleportChipRoutine(host::Weak<Chip> chip,
                                                      host::Weak<Slot> target) {
    {
        Chip* c = chip.get();
        Slot* t = target.get();
        if (!c || !t || !c->slot || c->destroying || t->chip() || t->block) co_return;
        t->SetChip(c);
        c->SetBusy(true);
    }
    // A chip set off on its way (a blast, a ladybird taking off) belongs to its own
    // destruction from then on: the trip lets it go at its full size and leaves its busy and
    // gravity to that, or a flying ladybird would be let go in mid-air.
    const auto setOff = [](const Chip& c) { return c.destroying; };
    constexpr float kSpeed = 20.0f;
    for (Chip* c = chip.get(); c && c->node().localScale.x > 0.0f; c = chip.get()) {
        if (setOff(*c)) break;
        c->node().localScale = host::MoveTowards(c->node().localScale, {0.0f, 0.0f, 1.0f},
                                                 kSpeed * host::Time::deltaTime());
        co_await host::NextFrame();
    }
    if (!chip) co_return;
    if (!setOff(*chip)) chip->node().localPosition = host::Vector3::zero();
    for (Chip* c = chip.get(); c && c->node().localScale.x < 1.0f; c = chip.get()) {
        if (setOff(*c)) {
            c->node().localScale = host::Vector3::one();
            co_return;
        }
        c->node().localScale = host::MoveTowards(c->node().localScale, host::Vector3::one(),
                                                 kSpeed * host::Time::deltaTime());
        co_await host::NextFrame();
    }
    if (Chip* c = chip.get(); c && !setOff(*c)) c->SetBusy(false);
}

void AnimationAssistant::Explode(host::Vector3 center, float radius, float force) {
    if (radius <= 0.0f) return;
    for (Chip* chip : scene().FindAll<Chip>()) {
        const host::Vector3 offset = chip->node().position() - center;
        const float distance = offset.magnitude();
        if (distance > radius) continue;
        const float k = (radius - distance) / radius;
        chip->impulse += offset * force * k * k;
    }
}

}  // namespace Zarvo
