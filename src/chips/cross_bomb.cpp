/*
 * Sends waves of destruction outward from a bomb's cell, alone or combined with a partner. A run
 * has two passes: Freez first marks the chips in the paths busy without waiting, then Crush hits
 * the cells step by step with pauses between, and ReleaseFrozen unlocks what was spared. The
 * locked chips collect in _frozen, so the release has to come after the last wave. InvokeMix picks
 * a mix by name; LineMix just sets `sides` to all four and lets the ordinary Destroying run, while
 * the other two start coroutines of their own.
 */
#include "chips/cross_bomb.hpp"

#include "board/animation_assistant.hpp"
#include "board/field_assistant.hpp"
#include "board/slot.hpp"
#include "chips/bomb_support.hpp"
#include "chips/branch.hpp"
#include "chips/chip.hpp"
#include "chips/jam.hpp"
#include "chips/mix_registry.hpp"
#include "chips/powerup_stats.hpp"
#include "grid/level_profile.hpp"
#include "grid/utils.hpp"
#include "host/node.hpp"
#include "host/time.hpp"
#include "services/audio_assistant.hpp"

#include <algorithm>
#include <array>

namespace Zarvo {

using Utils::int2;
using Utils::Side;

namespace {

constexpr std::array<MixRegistry<CrossBomb>::Entry, 3> kOperations{{
    {"CrossSimpleMix", &CrossBomb::CrossSimpleMix},
    {"CrossMix", &CrossBomb::CrossMix},
    {"LineMix", &CrossBomb::LineMix},
}};

// The names must match the children of the bomb's template; DropUnlisted silently passes over a
// child it cannot find.
constexpr std::array<std::pair<Side, const char*>, 4> kArms{{{Side::Left, "SideLeft"},
                                                             {Side::Right, "SideRight"},
                                                             {Side::Top, "SideTop"},
                                                             {Side::Bottom, "SideBottom"}}};

constexpr std::array<std::pair<Side, const char*>, 4> kWaves{{{Side::Left, "WaveLeft"},
                                                              {Side::Right, "WaveRight"},
                                                              {Side::Top, "WaveTop"},
                                                              {Side::Bottom, "WaveBottom"}}};

// Judges the coordinate alone, not whether a slot exists there, so waves carry on across holes.
// Without a level profile it is false, which ends the open-ended wave loops at their first ring.
bool OnBoard(int2 c) {
    const LevelProfile* p = LevelProfile::main.get();
    return p && c.IsItHit(0, 0, p->width - 1, p->height - 1);
}

// A wave reaches past the largest board from any cell.
constexpr int kReach = 11;

// Removes the children of `root` named for the straight sides `keep` lacks.
void DropUnlisted(host::Node& root, const std::array<std::pair<Side, const char*>, 4>& names,
                  const std::vector<Side>& keep) {
    for (const auto& [side, name] : names) {
        if (std::find(keep.begin(), keep.end(), side) != keep.end()) continue;
        if (host::Node* child = root.FindChild(name)) child->Destroy();
    }
}

void HitCell(int2 c) {
    if (!FieldAssistant::main) return;
    FieldAssistant::main->BlockCrush(c, false, false);
    FieldAssistant::main->JellyCrush(c);
}

}  // namespace

Chip* CrossBomb::chip() {
    if (!_chip) _chip = node().GetComponent<Chip>();
    return _chip;
}

void CrossBomb::Awake() {
    chip();
    birth = BombSupport::Now();
    AudioAssistant::Shot("CreateCrossBomb");
    BombSupport::Count(GetChipType());
}

std::int32_t CrossBomb::GetPotencial() const {
    const LevelProfile* p = LevelProfile::main.get();
    // The bomb's cell lies on both its row and its column and counts once: a 9 x 9 board gives 9 +
    // 9 - 1 = 17.
    return p ? p->width + p->height - 1 : 0;
}

std::vector<Chip*>& CrossBomb::GetDangeredChips(std::vector<Chip*>& stack) {
    Chip* self = chip();
    // Stops bombs that reach each other from recursing forever.
    if (std::find(stack.begin(), stack.end(), self) != stack.end()) return stack;
    const Slot* cell = self->slot.get();
    if (!cell) return stack;
    stack.push_back(self);
    const int2 c = cell->coord;
    for (int d = 1; d <= kReach; ++d) {
        for (Side side : sides) {
            if (Slot* s = Slot::GetSlot(c + Utils::SideOffset(side) * d)) {
                if (Chip* other = s->chip()) other->GetDangeredChips(stack);
            }
        }
    }
    return stack;
}

bool CrossBomb::Crush(int2 coord, const std::string& jamType) {
    if (FieldAssistant::main) {
        FieldAssistant::main->BlockCrush(coord, false, true);
        FieldAssistant::main->JellyCrush(coord);
    }
    if (Slot* cell = Slot::GetSlot(coord)) {
        Jam::JamIt(cell, jamType);
        if (BombSupport::Strike(cell->chip(), 0.3f, jamType) && AnimationAssistant::main)
            AnimationAssistant::main->Explode(cell->node().position(), 3, 20);
    }
    return OnBoard(coord);
}

bool CrossBomb::Freez(int2 coord) {
    if (Slot* cell = Slot::GetSlot(coord)) {
        Chip* c = cell->chip();
        const bool caged = cell->block && dynamic_cast<Branch*>(cell->block.get());
        // Chips that are already busy are not recorded, so ReleaseFrozen does not lift a lock that
        // was there before, and a cell visited twice by overlapping lanes is locked once.
        if (c && !c->busy() && c->destroyable && !caged) {
            c->SetBusy(true);
            _frozen.emplace_back(c);
        }
    }
    return OnBoard(coord);
}

void CrossBomb::ReleaseFrozen() {
    // A locked chip the wave did not take (it was spared or hit a blocker instead) must not
    // keep the board from resting.
    for (const host::Weak<Chip>& c : _frozen) {
        if (c && !c->destroying) c->SetBusy(false);
    }
    _frozen.clear();
}

void CrossBomb::PushFrom(int2 coord) {
    if (const Slot* cell = Slot::GetSlot(coord); cell && AnimationAssistant::main)
        AnimationAssistant::main->Explode(cell->node().position(), 3, 20);
}

// RotateSide by 2 and -2 makes quarter turns: a wave to the right hits its cell and those directly
// above and below.
void CrossBomb::CrushWide(int2 coord, Side side) {
    Crush(coord, chip()->jamType);
    Crush(coord + Utils::SideOffset(Utils::RotateSide(side, 2)), chip()->jamType);
    Crush(coord + Utils::SideOffset(Utils::RotateSide(side, -2)), chip()->jamType);
}

host::Routine CrossBomb::Destroying() {
    Chip* self = chip();
    if (BombSupport::BornThisEvent(birth)) {
        self->destroying = false;
        co_return;
    }
    self->SetBusy(true);
    // The exact comparison relies on the last step landing on zero. At 10 units a second, an
    // offset of 0.5 takes about 0.05 s.
    while (node().localPosition.sqrMagnitude() > 0.0f) {
        node().localPosition = host::MoveTowards(node().localPosition, host::Vector3::zero(),
                                                 10.0f * host::Time::deltaTime());
        co_await host::NextFrame();
    }
    DropUnlisted(node(), kArms, sides);

    self->Play("Destroying");
    AudioAssistant::Shot("CrossBombCrush");
    const Slot* cell = self->slot.get();
    if (cell) {
        // Copied before ParentRemove takes the chip out of its cell; the waves need just the
        // coordinate from here on.
        const int2 c = cell->coord;
        BombSupport::Effect("CrossBombCrushEffect", node().position());
        self->ParentRemove();
        HitCell(c);

        // There is no wait in this loop, so the whole path is locked before the first hit. Freez
        // stands left of the || so that it runs for each side even when another has already
        // returned true.
        for (int d = 1;; ++d) {
            bool any = false;
            for (Side side : sides)
                any = Freez(c + Utils::SideOffset(side) * d) || any;
            if (!any) break;
        }
        bool any = true;
        // From (2, 4) on a 9 x 9 board the right arm of a full cross is the longest, with hits at
        // rings 1 to 6. Ring 7 is off the board on each side and ends the loop, after 7 x 0.02 s.
        for (int d = 1; any; ++d) {
            co_await host::Wait(0.02);
            any = false;
            for (Side side : sides)
                any = Crush(c + Utils::SideOffset(side) * d, self->jamType) || any;
        }
        co_await host::Wait(0.1);
    }
    ReleaseFrozen();
    self->SetBusy(false);
    while (self->IsPlaying("Destroying"))
        co_await host::NextFrame();
}

void CrossBomb::CrossSimpleMix(Chip*) {
    StartRoutine(CrossSimpleMixRoutine());
}

void CrossBomb::CrossMix(Chip*) {
    StartRoutine(CrossMixRoutine());
}

void CrossBomb::LineMix(Chip*) {
    // Set before DestroyChip, because Destroying reads `sides` for the arms it keeps and for its
    // waves.
    sides.assign(Utils::straightSides.begin(), Utils::straightSides.end());
    // The swap itself is no new event; without this, a line bomb born in the last event
    // would refuse to go off and the pair would just vanish.
    BombSupport::NextEvent();
    chip()->DestroyChip();
}

bool CrossBomb::InvokeMix(std::string_view function, Chip* secondary) {
    if (!MixRegistry<CrossBomb>::Invoke(kOperations, *this, function, secondary)) return false;
    PowerupStats::Mixed();
    return true;
}

host::Routine CrossBomb::CrossSimpleMixRoutine() {
    Chip* self = chip();
    self->SetBusy(true);
    self->destroyable = false;
    BombSupport::NextEvent();
    self->jamType = Jam::GetType(self->slot.get());

    const std::vector<Side> listed = sides;
    if (host::Node* effect = BombSupport::Effect("SimpleCrossMixEffect", node().position()))
        DropUnlisted(*effect, kWaves, listed);
    AudioAssistant::Shot("CrossBombCrush");
    self->Minimize();
    co_await host::Wait(0.1);

    if (const Slot* cell = self->slot.get()) {
        const int2 c = cell->coord;
        HitCell(c);
        // Starts at 0 to lock the cells beside the bomb too. The results are ignored, as the range
        // is fixed by kReach and not by the board's edge.
        for (int p = 0; p <= kReach; ++p) {
            for (Side s : listed) {
                const int2 at = c + Utils::SideOffset(s) * p;
                Freez(at);
                Freez(at + Utils::SideOffset(Utils::RotateSide(s, 2)));
                Freez(at + Utils::SideOffset(Utils::RotateSide(s, -2)));
            }
        }
        // The eight neighbours go together and stand for steps 0 and 1 of the lanes, so the loop
        // below starts at 2. It then takes ten steps of 0.05 s, up to kReach, whatever the board's
        // size.
        for (Side side : Utils::allSides)
            Crush(c + Utils::SideOffset(side), self->jamType);
        PushFrom(c);
        co_await host::Wait(0.05);
        for (int p = 2; p <= kReach; ++p) {
            for (Side s : listed) {
                CrushWide(c + Utils::SideOffset(s) * p, s);
                PushFrom(c + Utils::SideOffset(s) * p);
            }
            co_await host::Wait(0.05);
        }
    }
    ReleaseFrozen();
    self->SetBusy(false);
    self->HideChip(false);
}

host::Routine CrossBomb::CrossMixRoutine() {
    Chip* self = chip();
    self->SetBusy(true);
    self->destroyable = false;
    BombSupport::NextEvent();
    BombSupport::Effect("CrossMixEffect", node().position());
    AudioAssistant::Shot("CrossBombCrush");
    self->Minimize();

    if (const Slot* cell = self->slot.get()) {
        const int2 c = cell->coord;
        HitCell(c);
        for (int d = 1;; ++d) {
            bool any = false;
            for (Side side : Utils::allSides)
                any = Freez(c + Utils::SideOffset(side) * d) || any;
            if (!any) break;
        }
        if (cell->jam) self->jamType = cell->jam->type;
        co_await host::Wait(0.05);
        // The break comes before the wait, so the ring that finds nothing on the board costs no
        // time. From the centre of a 9 x 9 board rings 1 to 4 hit and ring 5 ends the loop.
        for (int d = 1;; ++d) {
            bool any = false;
            for (Side side : Utils::allSides)
                any = Crush(c + Utils::SideOffset(side) * d, self->jamType) || any;
            if (!any) break;
            co_await host::Wait(0.05);
        }
        self->ParentRemove();
        co_await host::Wait(0.1);
    }
    ReleaseFrozen();
    self->SetBusy(false);
    self->HideChip(false);
}

}  // namespace Zarvo
