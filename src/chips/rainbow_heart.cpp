#include "chips/rainbow_heart.hpp"

#include "board/field_assistant.hpp"
#include "board/slot.hpp"
#include "chips/bomb_support.hpp"
#include "chips/chip.hpp"
#include "chips/jam.hpp"
#include "chips/lightning.hpp"
#include "chips/mix_registry.hpp"
#include "chips/powerup_stats.hpp"
#include "grid/utils.hpp"
#include "host/node.hpp"
#include "host/scene.hpp"
#include "host/time.hpp"
#include "services/audio_assistant.hpp"

#include <algorithm>
#include <array>

namespace Zarvo {

namespace {

constexpr std::array<MixRegistry<RainbowHeart>::Entry, 1> kOperations{{
    {"RainbowMix", &RainbowHeart::RainbowMix},
}};

constexpr int kBranches = 6;
constexpr int kAttempts = 10;
constexpr int kHops = 10;

}  // namespace

Chip* RainbowHeart::chip() {
    if (!_chip) _chip = node().GetComponent<Chip>();
    return _chip;
}

void RainbowHeart::Awake() {
    chip();
    birth = BombSupport::Now();
    AudioAssistant::Shot("RainbowHeartCreate");
    BombSupport::Count(GetChipType());
}

std::int32_t RainbowHeart::GetPotencial() const {
    return static_cast<std::int32_t>(Slot::all.size()) / 2 + 1;
}

std::vector<Chip*>& RainbowHeart::GetDangeredChips(std::vector<Chip*>& stack) {
    Chip* self = chip();
    if (std::find(stack.begin(), stack.end(), self) != stack.end()) return stack;
    // The scene lists each chip once, so only what the stack held before can repeat.
    const auto before = static_cast<std::ptrdiff_t>(stack.size());
    stack.push_back(self);
    for (Chip* c : scene().FindAll<Chip>()) {
        if (c == self || c->destroying || !c->slot) continue;
        if (std::find(stack.begin(), stack.begin() + before, c) == stack.begin() + before)
            stack.push_back(c);
    }
    return stack;
}

bool RainbowHeart::Claimed(const Chip* c) const {
    return std::any_of(chips.begin(), chips.end(),
                       [c](const host::Weak<Chip>& claimed) { return claimed.get() == c; });
}

host::Routine RainbowHeart::Destroying() {
    co_await DestroyChipFunction("");
}

host::Routine RainbowHeart::DestroyChipFunction(std::string powerup) {
    Chip* self = chip();
    if (BombSupport::BornThisEvent(birth)) {
        self->destroying = false;
        co_return;
    }
    if (!self->destroying) co_return;

    self->SetBusy(true);
    self->SetGravity(false);
    self->Play("Match");
    AudioAssistant::Shot("RainbowHeartCrush");
    BombSupport::NextEvent();
    const Slot* cell = self->slot.get();
    if (cell && FieldAssistant::main) FieldAssistant::main->JellyCrush(cell->coord);
    chips.emplace_back(self);
    branchCount = kBranches;
    if (cell && cell->jam) self->jamType = cell->jam->type;

    for (int i = 0; i < kBranches; ++i)
        StartRoutine(LightningBranch(powerup));
    while (branchCount != -1) {
        // Swapped in by a combination, it may still be on its way to the cell's centre.
        node().localPosition = host::MoveTowards(node().localPosition, host::Vector3::zero(),
                                                 10.0f * host::Time::deltaTime());
        co_await host::NextFrame();
    }

    self->ParentRemove();
    self->SetBusy(false);
    self->SetGravity(true);
    self->Play("Destroying");
    while (self->IsPlaying("Destroying"))
        co_await host::NextFrame();
    node().Destroy();
}

host::Routine RainbowHeart::LightningBranch(std::string powerup) {
    co_await host::Wait(0.1);
    Chip* self = chip();
    const host::Weak<Slot> home = self->slot.get();
    host::Weak<Slot> current = home;
    host::Weak<Lightning> bolt;
    int attempts = kAttempts;
    int hops = kHops;
    while (attempts > 0 && hops > 0) {
        const Slot* at = current.get();
        if (!at) break;
        std::vector<Slot*> near;
        for (Slot* s : at->nearSlot) {
            if (s) near.push_back(s);
        }
        Slot* pick = Utils::GetRandom(near);
        Chip* picked = pick ? pick->chip() : nullptr;
        Chip* from = at->chip();
        // The shared claims keep the six branches off each other's chips.
        if (picked && !picked->destroying && from && !Claimed(picked)) {
            chips.emplace_back(picked);
            if (bolt) bolt->Remove();
            const host::Color colour = picked->IsColored()
                                           ? Chip::colors[static_cast<std::size_t>(picked->id)]
                                           : host::Color::white();
            bolt = Lightning::CreateLightning(0, &from->node(), &picked->node(), colour);
            hops -= 1;
            // The heart itself, on the first hop, and a chip another blast took meanwhile
            // were scored by what set them going.
            BombSupport::Strike(from, 0.3f, self->jamType);
            current = pick;
            co_await host::Wait(0.02);
            continue;
        }
        attempts -= 1;
    }

    // A branch that never left the heart plants nothing: the power-up would replace the heart
    // itself, and with it the branches still running.
    Slot* end = current.get();
    if (!powerup.empty() && end && end != home.get() && FieldAssistant::main) {
        const bool keep = powerup == "RainbowHeart" || powerup == "UltraColorBomb";
        const host::Weak<Chip> made = FieldAssistant::main->AddPowerup(end->coord, powerup);
        if (made) {
            made->node().localPosition = host::Vector3::zero();
            // No other branch may hop onto it and set it off early.
            chips.emplace_back(made);
        }
        co_await host::NextFrame();
        if (!keep) {
            while (made && made->IsPlaying())
                co_await host::NextFrame();
            BombSupport::NextEvent();
            if (made) {
                made->jamType = self->jamType;
                made->DestroyChip();
            }
        }
    }

    if (bolt) {
        bolt->Remove();
        if (const Slot* last = current.get()) {
            if (Chip* c = last->chip()) {
                c->jamType = self->jamType;
                c->DestroyChip();
            }
        }
    }

    branchCount -= 1;
    while (branchCount >= 1)
        co_await host::NextFrame();
    branchCount = -1;
}

void RainbowHeart::RainbowMix(Chip* secondary) {
    // The swap itself is no new event; without this, a heart born in the last event would
    // refuse to go off and the pair would just vanish.
    BombSupport::NextEvent();
    chip()->destroying = true;
    StartRoutine(DestroyChipFunction(secondary ? secondary->chipType : std::string()));
}

bool RainbowHeart::InvokeMix(std::string_view function, Chip* secondary) {
    if (!MixRegistry<RainbowHeart>::Invoke(kOperations, *this, function, secondary)) return false;
    PowerupStats::Mixed();
    return true;
}

}  // namespace Zarvo
