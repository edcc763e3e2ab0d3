/*
 * Strikes chips of one colour, or the whole board, with lightning and then destroys them.
 * Destroying handles a bomb that is hit alone and UltraColorMix a swap; both hand over to
 * UltraColorMixRoutine. That routine makes two passes: the first collects the targets and may turn
 * them into power-ups, the second destroys them. It takes the partner's type and colour as copies,
 * because the partner may be gone before the routine ends.
 */
#include "chips/ultra_color_bomb.hpp"

#include "board/field_assistant.hpp"
#include "board/slot.hpp"
#include "chips/bomb_support.hpp"
#include "chips/chip.hpp"
#include "chips/jam.hpp"
#include "chips/lightning.hpp"
#include "chips/mix_registry.hpp"
#include "chips/powerup_stats.hpp"
#include "chips/simple_chip.hpp"
#include "grid/level_profile.hpp"
#include "grid/utils.hpp"
#include "host/node.hpp"
#include "host/random.hpp"
#include "host/scene.hpp"
#include "services/audio_assistant.hpp"

#include <algorithm>
#include <array>

namespace Zarvo {

using Utils::int2;

namespace {

constexpr std::array<MixRegistry<UltraColorBomb>::Entry, 1> kOperations{{
    {"UltraColorMix", &UltraColorBomb::UltraColorMix},
}};

host::Color BoltColour(const Chip& target) {
    return target.IsColored() ? Chip::colors[static_cast<std::size_t>(target.id)]
                              : host::Color::white();
}

}  // namespace

Chip* UltraColorBomb::chip() {
    if (!_chip) _chip = node().GetComponent<Chip>();
    return _chip;
}

void UltraColorBomb::Awake() {
    chip();
    birth = BombSupport::Now();
    AudioAssistant::Shot("CreateColorBomb");
    BombSupport::Count(GetChipType());
}

std::int32_t UltraColorBomb::GetPotencial() const {
    const LevelProfile* p = LevelProfile::main.get();
    if (!p || p->colorCount <= 0) return 0;
    // With 81 cells and 6 colours this gives 81 / 6 = 13.
    return static_cast<std::int32_t>(Slot::all.size()) / p->colorCount;
}

std::vector<Chip*>& UltraColorBomb::GetDangeredChips(std::vector<Chip*>& stack) {
    Chip* self = chip();
    // The stack also marks what has been visited; without this test two bombs that endanger each
    // other would recurse without end.
    if (std::find(stack.begin(), stack.end(), self) != stack.end()) return stack;
    stack.push_back(self);
    const LevelProfile* p = LevelProfile::main.get();
    // Each call draws a colour anew, so two calls on the same board can give different answers.
    const std::int32_t k = host::RandomSource::Range(0, p ? p->colorCount : 0);
    const Slot* own = self->slot.get();
    for (const Slot* cell : Slot::all) {
        if (cell == own) continue;
        Chip* c = cell->chip();
        if (!c || c->id != k || std::find(stack.begin(), stack.end(), c) != stack.end()) continue;
        c->GetDangeredChips(stack);
    }
    return stack;
}

host::Routine UltraColorBomb::Destroying() {
    Chip* self = chip();
    if (BombSupport::BornThisEvent(birth)) {
        // Taking the mark back leaves the bomb on the board, open to a hit in a later event.
        self->destroying = false;
        co_return;
    }
    std::vector<Chip*> simple;
    for (SimpleChip* s : scene().FindAll<SimpleChip>()) {
        // Only a coloured chip names a colour to strike.
        if (Chip* c = s->chip(); c && !c->node().destroyed() && c->IsColored()) simple.push_back(c);
    }
    if (simple.empty()) co_return;
    self->id = Utils::GetRandom(simple)->id;
    // Posing as a simple chip makes both everything and convert false in the routine, so the bomb
    // strikes one colour and creates no power-ups.
    self->chipType = "SimpleChip";
    co_await UltraColorMixRoutine(self, self->chipType, self->id);
}

void UltraColorBomb::UltraColorMix(Chip* secondary) {
    if (!secondary) return;
    StartRoutine(UltraColorMixRoutine(secondary, secondary->chipType, secondary->id));
}

bool UltraColorBomb::InvokeMix(std::string_view function, Chip* secondary) {
    // A call the registry turns down returns false and is not counted as a mix.
    if (!MixRegistry<UltraColorBomb>::Invoke(kOperations, *this, function, secondary)) return false;
    PowerupStats::Mixed();
    return true;
}

host::Routine UltraColorBomb::UltraColorMixRoutine(host::Weak<Chip> secondary,
                                                   std::string secondaryType,
                                                   std::int32_t secondaryId) {
    Chip* self = chip();
    self->SetBusy(true);
    self->destroyable = false;
    self->Play("Hit");
    AudioAssistant::Shot("ColorBombCrush");
    const Slot* own = self->slot.get();
    const int2 home = own ? own->coord : int2::Null;
    if (FieldAssistant::main) FieldAssistant::main->JellyCrush(home);
    // The jam under the bomb is noted here and passed on to each target in the second pass.
    if (own && own->jam) self->jamType = own->jam->type;

    const bool everything = secondaryType == "UltraColorBomb";
    // A "SimpleBomb" partner of colour 2 gives everything = false and convert = true, so the chips
    // of colour 2 become simple bombs. A "SimpleChip" partner gives false for both, and its colour
    // is destroyed as it is.
    const bool convert = !everything && secondaryType != "SimpleChip";
    // Coordinates are kept instead of chips because the loop below waits between targets and the
    // board can change meanwhile.
    std::vector<int2> cells;
    for (const Slot* cell : Slot::all) {
        if (cell->coord != home) cells.push_back(cell->coord);
    }
    std::vector<host::Weak<Chip>> targets;
    for (const int2 c : cells) {
        const Slot* cell = Slot::GetSlot(c);
        const Chip* held = cell ? cell->chip() : nullptr;
        if (!held || held == secondary.get() || (!everything && held->id != secondaryId)) continue;
        co_await host::Wait(0.02);
        // The chip seen before the wait may have moved or gone, so the cell is read again and
        // skipped if it is now empty.
        cell = Slot::GetSlot(c);
        Chip* target = cell ? cell->chip() : nullptr;
        if (!target) continue;
        if (convert && FieldAssistant::main) {
            // If no power-up comes back, the chip already there stays the target.
            if (Chip* made = FieldAssistant::main->AddPowerup(c, secondaryType)) target = made;
        }
        Lightning::CreateLightning(3, &node(), &target->node(), BoltColour(*target));
        targets.emplace_back(target);
    }

    co_await host::Wait(0.1);
    // The power-ups just made must be able to go off.
    BombSupport::NextEvent();

    for (const host::Weak<Chip>& handle : targets) {
        Chip* target = handle.get();
        // The blast of an earlier target may have reached this one, so chips that are gone or
        // already being destroyed are passed over.
        if (!target || target->destroying) continue;
        target->SetScore(0.3f);
        if (const Slot* cell = target->slot.get(); cell && FieldAssistant::main) {
            const int2 c = cell->coord;
            FieldAssistant::main->BlockCrush(c, true, false);
            FieldAssistant::main->JellyCrush(c);
        }
        // Set before DestroyChip so that the jam is known when the destruction starts.
        target->jamType = self->jamType;
        target->DestroyChip();
        co_await host::Wait(0.02);
    }

    co_await host::Wait(0.1);
    if (FieldAssistant::main) FieldAssistant::main->JellyCrush(home);

    while (self->IsPlaying("Hit"))
        co_await host::NextFrame();
    self->Play("Destroying");
    while (self->IsPlaying("Destroying"))
        co_await host::NextFrame();
    // The bomb keeps its cell until both clips have played.
    self->SetBusy(false);
    self->ParentRemove();
    node().Destroy();
}

}  // namespace Zarvo
