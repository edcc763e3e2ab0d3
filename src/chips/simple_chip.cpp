#include "chips/simple_chip.hpp"

#include "board/slot.hpp"
#include "chips/chip.hpp"
#include "grid/easing_functions.hpp"
#include "host/node.hpp"
#include "host/render.hpp"
#include "host/scene.hpp"
#include "host/time.hpp"
#include "host/ui_rect.hpp"
#include "services/audio_assistant.hpp"
#include "session/session_assistant.hpp"

#include <algorithm>
#include <string>

namespace Zarvo {

Chip* SimpleChip::chip() {
    if (!_chip) _chip = node().GetComponent<Chip>();
    return _chip;
}

std::vector<Chip*>& SimpleChip::GetDangeredChips(std::vector<Chip*>& stack) {
    stack.push_back(chip());
    return stack;
}

host::Routine SimpleChip::Destroying() {
    Chip* self = chip();
    // Where it was, before it leaves its cell: its flight's pace comes from it.
    const Utils::int2 cell = self->slot ? self->slot->coord : Utils::int2{};
    self->SetBusy(true);
    host::SpriteRenderer* sprite = node().GetComponentInChildren<host::SpriteRenderer>();
    AudioAssistant::Shot("ChipCrush");
    co_await host::Wait(0.1);

    self->ParentRemove();
    self->SetBusy(false);

    const SessionAssistant* session = SessionAssistant::main;
    if (self->IsColored() && session &&
        session->countOfEachTargetCount[static_cast<std::size_t>(self->id)] > 0) {
        const std::string widgetName = "ColorTargetItem" + std::string(Chip::ColorName(self->id));
        const host::Camera* camera = host::Camera::main;
        host::Node* found = scene().Find(widgetName);
        host::UIRect* target = found ? found->GetComponent<host::UIRect>() : nullptr;
        if (camera && target && target->screenRect.width > 0.0f) {
            const host::Weak<host::UIRect> counter(target);
            // Over the head-up display on its way to the counter.
            if (sprite) sprite->sorting = {"UI", 10};
            // The pace varies from chip to chip, but not from the game's random numbers: a
            // window with a head-up display and a headless play must draw the same ones.
            const float speed =
                1.0f + 0.8f * static_cast<float>((cell.x * 7 + cell.y * 13) % 9) / 8.0f;
            const host::Vector3 start = node().position();
            float t = 0.0f;
            while (t < 1.0f && counter) {
                const host::Vector3 end = camera->ScreenToWorldPoint(counter->screenRect.center());
                const float k = std::clamp(Utils::EasingFunctions::easeInOutQuad(t), 0.0f, 1.0f);
                node().SetPosition(start + (end - start) * k);
                t += host::Time::unscaledDeltaTime() * speed;
                co_await host::NextFrame();
            }
        }
    }
    self->Play("Destroying");
    while (self->IsPlaying("Destroying"))
        co_await host::NextFrame();
    node().Destroy();
}

}  // namespace Zarvo
