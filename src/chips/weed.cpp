/*
 * Spreads weeds into neighbouring cells and removes them when they are hit. Initialize enters a
 * weed in the shared list, OnDestroy takes it out, and Grow walks that list to place the growths
 * owed in seed. BlockCrush notes the current swap in lastWeedCrush and starts DestroyRoutine,
 * which frees the cell after the clip.
 */
#include "chips/weed.hpp"

#include "board/slot.hpp"
#include "board/slot_gravity.hpp"
#include "chips/blocker_stats.hpp"
#include "chips/chip.hpp"
#include "chips/once_per_event.hpp"
#include "grid/utils.hpp"
#include "host/animation.hpp"
#include "host/node.hpp"
#include "host/scene.hpp"
#include "services/audio_assistant.hpp"
#include "services/content_assistant.hpp"

#include <algorithm>

namespace Zarvo {

std::vector<Weed*> Weed::all;
std::int32_t Weed::seed = 0;
std::int32_t Weed::lastWeedCrush = 0;

namespace {

bool CanGrowInto(const Slot* cell) {
    if (!cell || cell->block) return false;
    const Chip* chip = cell->chip();
    return !chip || chip->chipType != "Sugar";
}

bool GrowInto(Slot& cell) {
    if (!ContentAssistant::main) return false;
    Weed* weed = ContentAssistant::main->GetItem<Weed>("Weed");
    // Both ways to fail come before the cell is touched, so a false result leaves its chip and
    // blocker as they were.
    if (!weed) return false;
    if (Chip* chip = cell.chip()) chip->HideChip(false);
    weed->node().SetPosition(cell.node().position());
    weed->node().name = "New_Weed";
    weed->node().SetParent(&cell.node(), true);
    cell.block = weed;
    weed->slot = &cell;
    AudioAssistant::Shot("WeedCreate");
    weed->Initialize();
    return true;
}

}  // namespace

void Weed::Awake() {
    anim = node().GetComponent<host::Animation>();
    if (anim) anim->Play("Awake");
}

void Weed::Initialize() {
    eventCountBorn = CurrentEventCount();
    // A second call must not list the weed twice, or Grow would count its neighbours double.
    if (std::find(all.begin(), all.end(), this) == all.end()) all.push_back(this);
    BlockerStats::Placed("Weed");
}

void Weed::OnDestroy() {
    std::erase(all, this);
}

void Weed::BlockCrush(bool force) {
    if (destroying || !AcceptHit(eventCountBorn, force)) return;
    if (SessionAssistant::main) lastWeedCrush = SessionAssistant::main->swapEvent;
    destroying = true;
    BlockerStats::Cleared("Weed");
    if (Slot* cell = slot.get()) cell->SetScore(1.0f);
    StartRoutine(DestroyRoutine());
}

host::Routine Weed::DestroyRoutine() {
    if (ContentAssistant::main && !crush_effect.empty())
        ContentAssistant::main->GetItem(crush_effect, node().position());
    AudioAssistant::Shot("WeedCrush");
    if (anim) anim->Play("JellyDestroy");
    while (anim && anim->IsPlaying("JellyDestroy"))
        co_await host::NextFrame();
    // The link is cleared only while it still points to this weed, so a blocker that has since
    // taken the cell is kept. This comes before Reshading, which must find the cell open.
    if (Slot* cell = slot.get(); cell && cell->block.get() == this) cell->block = nullptr;
    SlotGravity::Reshading();
    node().Destroy();
}

void Weed::Grow() {
    std::vector<Slot*> candidates;
    for (const Weed* weed : all) {
        const Slot* cell = weed->slot.get();
        if (!cell) continue;
        for (Utils::Side side : Utils::Utils::straightSides) {
            Slot* near = (*cell)[side];
            // A cell is listed once for each weed beside it: with A, A, B in the list, A is drawn
            // two times in three.
            if (CanGrowInto(near)) candidates.push_back(near);
        }
    }
    bool grew = false;
    while (seed > 0 && !candidates.empty()) {
        const auto pick = static_cast<std::size_t>(
            host::RandomSource::Range(0, static_cast<std::int32_t>(candidates.size())));
        Slot* cell = candidates[pick];
        // Once grown into, the cell is no longer free: all its listings go.
        std::erase(candidates, cell);
        // A failed growth stays owed, but its cell has already left the list, so the loop still
        // comes to an end.
        if (!GrowInto(*cell)) continue;
        seed -= 1;
        grew = true;
    }
    // A new weed closes the column below it just as a blocker does.
    if (grew) SlotGravity::Reshading();
}

}  // namespace Zarvo
