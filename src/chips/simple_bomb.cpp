/*
 * Runs a bomb in two ways. Destroying strikes the cells next to it, while InvokeMix leads through
 * SimpleMix to SimpleMixRoutine, which crushes a larger diamond around it. Both keep the chip busy
 * while they work and take the blast centre from its slot. The event count in BombSupport,
 * compared with `birth`, decides whether a bomb is too new to go off.
 */
#include "chips/simple_bomb.hpp"

#include "board/animation_assistant.hpp"
#include "board/field_assistant.hpp"
#include "board/slot.hpp"
#include "chips/bomb_support.hpp"
#include "chips/chip.hpp"
#include "chips/jam.hpp"
#include "chips/mix_registry.hpp"
#include "chips/powerup_stats.hpp"
#include "grid/level_profile.hpp"
#include "grid/utils.hpp"
#include "host/node.hpp"
#include "services/audio_assistant.hpp"
#include "session/session_assistant.hpp"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace Zarvo {

using Utils::int2;

namespace {

constexpr std::array<MixRegistry<SimpleBomb>::Entry, 1> kOperations{{
    {"SimpleMix", &SimpleBomb::SimpleMix},
}};

}  // namespace

Chip* SimpleBomb::chip() {
    if (!_chip) _chip = node().GetComponent<Chip>();
    return _chip;
}

void SimpleBomb::Awake() {
    Chip* self = chip();
    if (self) self->chipType = "SimpleBomb";
    birth = BombSupport::Now();
    AudioAssistant::Shot("CreateBomb");
    BombSupport::Count(GetChipType());
}

// The stack also serves as the visited list. The bomb adds itself before asking its neighbours, so
// when two bombs stand side by side and the second asks back, the first finds itself listed and
// returns.
std::vector<Chip*>& SimpleBomb::GetDangeredChips(std::vector<Chip*>& stack) {
    Chip* self = chip();
    if (std::find(stack.begin(), stack.end(), self) != stack.end()) return stack;
    stack.push_back(self);
    Slot* cell = self->slot.get();
    if (!cell) return stack;
    for (Utils::Side side : Utils::allSides) {
        if (Slot* near = (*cell)[side]) {
            if (Chip* c = near->chip()) c->GetDangeredChips(stack);
        }
    }
    return stack;
}

host::Routine SimpleBomb::Destroying() {
    Chip* self = chip();
    if (BombSupport::BornThisEvent(birth)) {
        // Clearing the flag cancels this destruction, so the new bomb survives the current event
        // and can be set off in a later one.
        self->destroying = false;
        co_return;
    }
    self->SetBusy(true);
    co_await host::Wait(0.1);

    self->Play("Destroying");
    AudioAssistant::Shot("BombCrush");
    co_await host::Wait(0.05);

    const Slot* cell = self->slot.get();
    // The coordinate is copied before the next wait, so the strikes below do not depend on the
    // slot pointer. Without a slot it is Null and the neighbours are left alone.
    const int2 c = cell ? cell->coord : int2::Null;
    if (cell) {
        if (FieldAssistant::main) FieldAssistant::main->JellyCrush(c);
        BombSupport::Effect("BombCrushEffect", node().position());
        if (AnimationAssistant::main) AnimationAssistant::main->Explode(node().position(), 5, 10);
    }
    co_await host::NextFrame();

    if (c != int2::Null) {
        for (Utils::Side side : Utils::allSides)
            NeighborMustDie(c + Utils::SideOffset(side));
    }
    co_await host::Wait(0.1);
    self->ParentRemove();
    self->SetBusy(false);
    while (self->IsPlaying("Destroying"))
        co_await host::NextFrame();
}

void SimpleBomb::NeighborMustDie(int2 coord) {
    Slot* cell = Slot::GetSlot(coord);
    // Coordinates without a slot, such as those past the board's edge, are skipped entirely.
    if (!cell) return;
    BombSupport::Strike(cell->chip(), 0.3f, chip()->jamType);
    if (FieldAssistant::main) {
        FieldAssistant::main->BlockCrush(coord, false, false);
        FieldAssistant::main->JellyCrush(coord);
    }
}

// Unlike NeighborMustDie, this crushes block and jelly before looking for a slot, so both calls
// are made even where there is none. It also spreads the bomb's jam to the cell before striking
// the chip.
void SimpleBomb::Crush(int2 coord) {
    if (FieldAssistant::main) {
        FieldAssistant::main->BlockCrush(coord, false, true);
        FieldAssistant::main->JellyCrush(coord);
    }
    Slot* cell = Slot::GetSlot(coord);
    if (!cell) return;
    Jam::JamIt(cell, chip()->jamType);
    BombSupport::Strike(cell->chip(), 0.3f, chip()->jamType);
}

void SimpleBomb::SimpleMix(Chip*) {
    StartRoutine(SimpleMixRoutine());
}

bool SimpleBomb::InvokeMix(std::string_view function, Chip* secondary) {
    if (!MixRegistry<SimpleBomb>::Invoke(kOperations, *this, function, secondary)) return false;
    PowerupStats::Mixed();
    return true;
}

host::Routine SimpleBomb::SimpleMixRoutine() {
    Chip* self = chip();
    self->SetBusy(true);
    // The diamond includes the bomb's own cell, so this is cleared before Crush gets there.
    self->destroyable = false;
    BombSupport::NextEvent();

    BombSupport::Effect("SimpleMixEffect", node().position());
    AudioAssistant::Shot("BombCrush");
    BombSupport::NextEvent();

    const Slot* cell = self->slot.get();
    // The jam is taken from the bomb's cell before the loop, because Crush passes jamType on to
    // each cell it reaches.
    if (cell && cell->jam) self->jamType = cell->jam->type;
    self->Minimize();
    BombSupport::NextEvent();

    const int2 c = cell ? cell->coord : int2::Null;
    if (cell && LevelProfile::main) {
        for (int x = 0; x < LevelProfile::main->width; ++x) {
            for (int y = 0; y < LevelProfile::main->height; ++y) {
                // Steps along x and y are added: (3, 0) and (2, 1) give 3 and are hit, (2, 2)
                // gives 4 and is not. Well inside the board that makes 25 cells.
                if (std::abs(x - c.x) + std::abs(y - c.y) < 4) Crush({x, y});
            }
        }
    }
    if (AnimationAssistant::main) AnimationAssistant::main->Explode(node().position(), 5, 30);
    co_await host::Wait(0.6);
    self->SetBusy(false);

    while (self->IsPlaying())
        co_await host::NextFrame();
    // The slot is read again because the chip may have changed cells during the waits.
    if (const Slot* now = self->slot.get(); now && FieldAssistant::main)
        FieldAssistant::main->BlockCrush(now->coord, false, false);
    self->HideChip(false);
}

}  // namespace Zarvo
