/*
 * Clears the board of one colour, or spreads a partner power-up over the colours when combined
 * with one. Destroying scans for cells whose chip shares the bomb's id, sends bolts to them, then
 * scans again and destroys what it finds. InvokeMix looks a mix up by name, and ColorMix starts
 * the coroutine that turns one chip per colour into the partner's kind. Both coroutines keep the
 * bomb's own chip busy and out of gravity until the hits are done, then wait for the "Destroying"
 * clip before taking it out of its slot.
 */
#include "chips/color_bomb.hpp"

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
#include "host/scene.hpp"
#include "services/audio_assistant.hpp"

#include <algorithm>
#include <array>
#include <cmath>

namespace Zarvo {

using Utils::int2;

namespace {

constexpr std::array<MixRegistry<ColorBomb>::Entry, 1> kOperations{{
    {"ColorMix", &ColorBomb::ColorMix},
}};

host::Color ColourOf(std::int32_t id) {
    if (id < 0 || id >= static_cast<std::int32_t>(Chip::colors.size())) return host::Color::white();
    return Chip::colors[static_cast<std::size_t>(id)];
}

void Bolt(host::Node& from, Chip* to, host::Color colour) {
    if (to) Lightning::CreateLightning(3, &from, &to->node(), colour);
}

}  // namespace

// Looked up on first use and cached. CellsOfMyColour is const and reads _chip directly, so it
// finds nothing until this has run once; Awake sees to that.
Chip* ColorBomb::chip() {
    if (!_chip) _chip = node().GetComponent<Chip>();
    return _chip;
}

void ColorBomb::Awake() {
    chip();
    birth = BombSupport::Now();
    AudioAssistant::Shot("CreateColorBomb");
    BombSupport::Count(GetChipType());
}

std::int32_t ColorBomb::GetPotencial() const {
    const LevelProfile* p = LevelProfile::main.get();
    // Guards the division below. With 6 colours, 75 slots give 12.5, which rounds to 12, while 81
    // give 13.5, which rounds to 14.
    if (!p || p->colorCount <= 0) return 0;
    // nearbyint rounds halves to even in the default rounding mode.
    return static_cast<std::int32_t>(
        std::nearbyint(static_cast<double>(Slot::all.size()) / p->colorCount));
}

std::vector<int2> ColorBomb::CellsOfMyColour() const {
    std::vector<int2> out;
    const LevelProfile* p = LevelProfile::main.get();
    const Chip* self = _chip;
    if (!p || !self) return out;
    const Slot* own = self->slot.get();
    for (int x = 0; x < p->width; ++x) {
        for (int y = 0; y < p->height; ++y) {
            const Slot* cell = Slot::GetSlot({x, y});
            if (!cell || cell == own) continue;
            if (const Chip* c = cell->chip(); c && c->id == self->id) out.push_back({x, y});
        }
    }
    return out;
}

std::vector<Chip*>& ColorBomb::GetDangeredChips(std::vector<Chip*>& stack) {
    Chip* self = chip();
    // Ends the recursion: two bombs of one colour list each other's cells and would otherwise call
    // back and forth without end.
    if (std::find(stack.begin(), stack.end(), self) != stack.end()) return stack;
    stack.push_back(self);
    for (const int2 c : CellsOfMyColour())
        Slot::GetSlot(c)->chip()->GetDangeredChips(stack);
    return stack;
}

host::Routine ColorBomb::Destroying() {
    Chip* self = chip();
    if (BombSupport::BornThisEvent(birth)) {
        // A refused hit has to clear the flag again, since other bombs pass over a chip still
        // marked as destroying.
        self->destroying = false;
        co_return;
    }
    self->SetBusy(true);
    self->Play("Destroying");
    AudioAssistant::Shot("ColorBombCrush");
    if (const Slot* cell = self->slot.get(); cell && FieldAssistant::main)
        FieldAssistant::main->JellyCrush(cell->coord);
    self->SetGravity(false);

    for (const int2 c : CellsOfMyColour()) {
        if (const Slot* cell = Slot::GetSlot(c)) Bolt(node(), cell->chip(), color);
        co_await host::Wait(0.03);
    }
    co_await host::Wait(0.1);

    // Scanned afresh because chips may have changed during the bolts: with ten targets, 10 x 0.03
    // s plus 0.1 s have passed since the first one.
    for (const int2 c : CellsOfMyColour()) {
        const Slot* cell = Slot::GetSlot(c);
        Chip* target = cell ? cell->chip() : nullptr;
        // A chip already on its way out (matched together with the bomb) scored already.
        if (!target || target->id != self->id || target->destroying) continue;
        target->SetScore(0.3f);
        if (FieldAssistant::main) {
            FieldAssistant::main->BlockCrush(c, true, false);
            FieldAssistant::main->JellyCrush(c);
        }
        // Set before DestroyChip, because a target that is itself a bomb spreads its jamType when
        // it goes off.
        target->jamType = self->jamType;
        target->DestroyChip();
        co_await host::Wait(0.02);
    }
    co_await host::Wait(0.1);
    self->SetBusy(false);
    self->SetGravity(true);

    while (self->IsPlaying("Destroying"))
        co_await host::NextFrame();
    self->ParentRemove();
}

void ColorBomb::ColorMix(Chip* secondary) {
    if (!secondary) return;
    // The type is passed by value: the partner is held weakly and may be gone by the time the
    // power-ups are made.
    StartRoutine(ColorMixRoutine(secondary, secondary->chipType));
}

bool ColorBomb::InvokeMix(std::string_view function, Chip* secondary) {
    if (!MixRegistry<ColorBomb>::Invoke(kOperations, *this, function, secondary)) return false;
    PowerupStats::Mixed();
    return true;
}

host::Routine ColorBomb::ColorMixRoutine(host::Weak<Chip> secondary, std::string secondaryType) {
    Chip* self = chip();
    self->SetBusy(true);
    self->SetGravity(false);
    self->destroyable = false;

    // One target per colour, on a random simple chip of that colour.
    std::array<std::vector<Chip*>, 6> byColour;
    for (SimpleChip* simple : scene().FindAll<SimpleChip>()) {
        Chip* c = simple->chip();
        // The slot is needed for its coordinate below, and the id indexes an array of six, so a
        // coloured chip must have an id from 0 to 5.
        if (!c || c->destroying || !c->slot || c == secondary.get() || !c->IsColored()) continue;
        byColour[static_cast<std::size_t>(c->id)].push_back(c);
    }
    std::vector<int2> targets;
    // A colour with no candidate adds no target, so there are at most six. Coordinates are kept,
    // not pointers, because the chips in these cells get replaced.
    for (const std::vector<Chip*>& chips : byColour) {
        if (!chips.empty()) targets.push_back(Utils::GetRandom(chips)->slot->coord);
    }

    co_await host::Wait(0.1);
    AudioAssistant::Shot("ColorBombCrush");
    self->Play("Destroying");

    for (const int2 c : targets) {
        Chip* made =
            FieldAssistant::main ? FieldAssistant::main->AddPowerup(c, secondaryType) : nullptr;
        if (Slot* cell = Slot::GetSlot(c); cell && made) cell->SetChip(made);
        Bolt(node(), made, ColourOf(self->id));
        co_await host::Wait(0.1);
    }

    co_await host::Wait(0.2);
    if (const Slot* cell = self->slot.get(); cell && cell->jam) self->jamType = cell->jam->type;
    // The new power-ups were born in this event; they may go off from the next.
    BombSupport::NextEvent();

    // New ultra colour bombs stay for the player to use.
    if (secondaryType != "UltraColorBomb") {
        for (const int2 c : targets) {
            // Looked up again each time, as the blast of an earlier target may have emptied this
            // cell during the waits.
            const Slot* cell = Slot::GetSlot(c);
            Chip* target = cell ? cell->chip() : nullptr;
            if (!target) continue;
            target->jamType = self->jamType;
            target->DestroyChip();
            co_await host::Wait(0.05);
        }
    }

    self->SetBusy(false);
    self->SetGravity(true);
    if (const Slot* cell = self->slot.get(); cell && FieldAssistant::main)
        FieldAssistant::main->JellyCrush(cell->coord);

    while (self->IsPlaying("Destroying"))
        co_await host::NextFrame();
    self->ParentRemove();
    self->HideChip(false);
}

}  // namespace Zarvo
