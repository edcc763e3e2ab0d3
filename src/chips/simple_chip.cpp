#include "chips/simple_chip.hpp"

#include "chips/chip.hpp"
#include "grid/easing_functions.hpp"
#include "host/node.hpp"
#include "host/render.hpp"
#include "host/scene.hpp"
#include "host/time.hpp"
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
        if (host::Node* found = scene().Find(widgetName)) {
            const host::Weak<host::Node> widget = found;
            // The head-up display sits above the board; "Overlay" is the interface layer.
            if (sprite) sprite->sorting = {"Overlay", 10};
            float t = 0.0f;
            const float speed = host::RandomSource::Range(1.0f, 1.8f);
            const host::Vector3 start = node().position();
            const host::Vector3 end = found->position();
            while (t < 1.0f) {
                const float k = std::clamp(Utils::EasingFunctions::easeInOutQuad(t), 0.0f, 1.0f);
                node().SetPosition(start + (end - start) * k);
                t += host::Time::unscaledDeltaTime() * speed;
                co_await host::NextFrame();
            }
            if (widget) node().SetPosition(widget->position());
        }
    }
    self->Play("Destroying");
    while (self->IsPlaying("Destroying"))
        co_await host::NextFrame();
    node().Destroy();
}

}  // namespace Zarvo
