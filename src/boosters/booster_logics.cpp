/*
 * Runs the spoon, the finger and the hand as coroutines: wait for the board to rest, wait for the
 * player's choice, play the clip, change the board and call Done. The item is spent only after a
 * valid choice, so a booster put away before that costs nothing. Cells and chips are held weakly
 * and read again after a wait, because they can vanish meanwhile.
 */
#include "boosters/booster_logics.hpp"

#include "board/field_assistant.hpp"
#include "board/slot.hpp"
#include "boosters/booster_stats.hpp"
#include "chips/chip.hpp"
#include "chips/jam.hpp"
#include "host/animation.hpp"
#include "host/node.hpp"
#include "host/scene.hpp"
#include "input/control_assistant.hpp"
#include "profile/profile_assistant.hpp"
#include "services/audio_assistant.hpp"
#include "session/session_assistant.hpp"
#include "ui/cpanel.hpp"
#include "ui/item_counter.hpp"

namespace Zarvo {

namespace {

// Never below zero, whatever raced the press.
void Spend(std::string_view item) {
    SpendBooster(item);
}

// Shows the booster's picture over `cell` and plays its clip.
host::Animation* ShowAt(host::Node* picture, const Slot& cell, float rotation = 0.0f) {
    if (!picture) return nullptr;
    const host::Vector3 at = cell.node().position();
    picture->localPosition = {at.x, at.y, -1.0f};
    picture->localRotation = rotation;
    picture->SetActive(true);
    auto* anim = picture->GetComponent<host::Animation>();
    if (anim) anim->Play("Use");
    return anim;
}

host::Routine WhilePlaying(host::Node* picture) {
    while (picture) {
        auto* anim = picture->GetComponent<host::Animation>();
        if (!anim || !anim->IsPlaying()) break;
        co_await host::NextFrame();
    }
}

void Hide(const host::Weak<host::Node>& picture) {
    if (host::Node* p = picture.get()) p->SetActive(false);
}

}  // namespace

host::Routine BoosterCut::Logic() {
    Hide(spoon);
    co_await WaitForBoardRest(0.1f);
    // WaitForPick tests `target` at once, even without a new tap, so an old pick has to be cleared
    // first.
    target = nullptr;
    co_await WaitForPick([](Slot* cell) {
        const Chip* chip = cell->chip();
        // An empty cell is accepted too, so the spoon can hit a blocker or jelly that has no chip.
        return !chip || chip->chipType != "Sugar";
    });
    Slot* cell = target.get();
    if (!cell) co_return;
    ShowAt(spoon.get(), *cell);
    // From here on no page change can cut it short.
    ++CPanel::uiAnimation;
    // The hit comes at 0.91 s of the 1.3 s clip. Nothing from here to the decrement may leave the
    // routine early, or the counter would stay raised.
    co_await host::Wait(0.91f);
    Spend("spoon");
    if ((cell = target.get()) && FieldAssistant::main) {
        const Utils::int2 at = cell->coord;
        FieldAssistant::main->BlockCrush(at, false, false);
        FieldAssistant::main->JellyCrush(at);
        if (SessionAssistant::main) SessionAssistant::main->eventCount += 1;
        if (Chip* chip = cell->chip()) {
            // The jam kind is taken from the cell and has to be on the chip before its destruction
            // starts.
            chip->jamType = Jam::GetType(cell);
            chip->DestroyChip();
        }
    }
    co_await WhilePlaying(spoon.get());
    Hide(spoon);
    // Lowered before Done, which asks for a page change that the raised counter would hold back.
    --CPanel::uiAnimation;
    Done();
}

const char* BoosterFinger::PowerupFor(float r) {
    // The limits are cumulative: 0.5 fails the first test and passes the second, giving
    // "CrossBomb", while exactly 0.9 already gives "RainbowHeart".
    if (r < 0.35f) return "SimpleBomb";
    if (r < 0.7f) return "CrossBomb";
    if (r < 0.9f) return "ColorBomb";
    return "RainbowHeart";
}

host::Routine BoosterFinger::Logic() {
    Hide(finger);
    co_await WaitForBoardRest(0.1f);
    target = nullptr;
    co_await WaitForPick([](Slot* cell) {
        const Chip* chip = cell->chip();
        return chip && chip->chipType == "SimpleChip";
    });
    Slot* cell = target.get();
    if (!cell) co_return;
    AudioAssistant::Shot("MagicFinger");
    ShowAt(finger.get(), *cell);
    // The clip lasts 2.4 s and fades from 1.92 s on, so the power-up appears as the finger begins
    // to vanish.
    co_await host::Wait(2.0f);
    Spend("finger");
    if ((cell = target.get()) && FieldAssistant::main) {
        FieldAssistant::main->AddPowerup(cell->coord, PowerupFor(scene().random().Value()));
        if (SessionAssistant::main) SessionAssistant::main->eventCount += 1;
    }
    co_await WhilePlaying(finger.get());
    Hide(finger);
    Done();
}

void BoosterSwitch::Disable() {
    // Also reached through the base class when a page change ends the booster, so a cancelled hand
    // gives the swipe back as well. Running it twice still leaves one listener, as the list is
    // emptied first.
    ControlAssistant::swap.RemoveAllListeners();
    ControlAssistant::swap.AddListener(Chip::Swap);
}

host::Routine BoosterSwitch::Logic() {
    Hide(hand);
    co_await WaitForBoardRest(0.1f);
    chipA_ = nullptr;
    chipB_ = nullptr;
    side_ = Utils::Side::Null;
    host::Weak<BoosterSwitch> self(this);
    // A swipe only says which two chips; it swaps nothing by itself.
    ControlAssistant::swap.RemoveAllListeners();
    ControlAssistant::swap.AddListener([self](Chip* chip, Utils::Side side) {
        BoosterSwitch* logic = self.get();
        Slot* cell = chip ? chip->slot.get() : nullptr;
        Slot* other = cell ? (*cell)[side] : nullptr;
        // A swipe towards a missing cell is ignored. Towards a cell without a chip it leaves
        // `chipB_` null, so the loop below goes on waiting for another swipe.
        if (!logic || !other) return;
        logic->chipA_ = chip;
        logic->chipB_ = other->chip();
        logic->side_ = side;
    });
    while (!chipA_.get() || !chipB_.get())
        co_await host::NextFrame();
    Spend("hand");
    Disable();
    float angle = 0.0f;
    // The unturned picture serves Bottom, which falls to the default case with angle 0.
    switch (side_) {
        case Utils::Side::Top:
            angle = 180.0f;
            break;
        case Utils::Side::Right:
            angle = 90.0f;
            break;
        case Utils::Side::Left:
            angle = -90.0f;
            break;
        default:
            break;
    }
    if (Slot* cell = chipA_.get() ? chipA_.get()->slot.get() : nullptr)
        ShowAt(hand.get(), *cell, angle);
    co_await host::Wait(0.5f);
    if (SessionAssistant* session = SessionAssistant::main) {
        // Started on the session, not on this object, so that StopAllRoutines at the end of the
        // booster does not cut the swap short.
        session->StartRoutine(session->SwapByPlayerRoutine(chipA_, chipB_, true, false));
        // The swap counts a move and a swap when it ends: the hand costs neither.
        session->swapEvent -= 1;
        session->movesCount += 1;
    }
    co_await WhilePlaying(hand.get());
    Hide(hand);
    Done();
}

}  // namespace Zarvo
