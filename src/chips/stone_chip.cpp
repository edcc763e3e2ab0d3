/*
 * Breaks the chip where it stands: it is busy for the first 0.1 s of its clip, then scored and
 * taken off its cell.
 */
#include "chips/stone_chip.hpp"

#include "chips/chip.hpp"
#include "host/node.hpp"
#include "services/audio_assistant.hpp"
#include "services/content_assistant.hpp"

namespace Zarvo {

void StoneChip::Awake() {
    _chip = node().GetComponent<Chip>();
}

std::vector<Chip*>& StoneChip::GetDangeredChips(std::vector<Chip*>& stack) {
    stack.push_back(_chip);
    return stack;
}

host::Routine StoneChip::Destroying() {
    Chip* self = _chip;
    self->SetBusy(true);
    AudioAssistant::Shot("StoneCrush");
    self->Play("Destroying");
    co_await host::Wait(0.1);

    self->SetBusy(false);
    self->SetScore(1.0f);
    self->ParentRemove();
    if (ContentAssistant::main) ContentAssistant::main->GetItem("StoneCrush", node().position());
    // The chip has already left its cell, but its node must live until the clip ends.
    while (self->IsPlaying("Destroying"))
        co_await host::NextFrame();
    node().Destroy();
}

}  // namespace Zarvo
