/*
 * Runs the limit of a session, in moves or in seconds, and offers more once it is used up.
 * MovesLimitation and TimeLimitation look at their resource once a second and hand over to
 * LimitOffer when it is gone. LimitOffer sleeps on the shared flag `wait` until AddExtraMoves,
 * AddExtraTime or Continue clears it. The calling loop then tests the resource again and either
 * goes on or ends with `limitationRoutineIsOver`.
 */
#include "chips/chip.hpp"
#include "grid/utils.hpp"
#include "host/routine.hpp"
#include "host/scene.hpp"
#include "host/time.hpp"
#include "profile/profile_assistant.hpp"
#include "services/audio_assistant.hpp"
#include "services/debug_panel.hpp"
#include "session/session_assistant.hpp"
#include "ui/item_counter.hpp"
#include "ui/ui_assistant.hpp"

#include <algorithm>
#include <string>

namespace Zarvo {

namespace {

void Status(std::string_view text) {
    DebugPanel::Log("Status (Limitation)", "Session", std::string(text));
}

void ShowField() {
    if (UIAssistant::main) UIAssistant::main->ShowPage("Field");
}

// Takes one `item` from the player's inventory; false, changing nothing, without one.
bool TakeItem(std::string_view item) {
    ProfileAssistant* profiles = ProfileAssistant::main;
    if (!profiles || !profiles->local_profile || profiles->local_profile->Get(item) <= 0)
        return false;
    profiles->local_profile->Add(item, -1);
    ItemCounter::RefreshAll();
    return true;
}

}  // namespace

// Once the resource is gone: waits until nothing moves or explodes any more, then, unless
// the target was reached meanwhile, offers more and waits for the answer.
host::Routine SessionAssistant::LimitOffer() {
    Status("Out of limit. Waiting for destoying.");
    auto anyDestroying = [this] {
        const std::vector<Chip*> chips = scene().FindAll<Chip>();
        return std::any_of(chips.begin(), chips.end(), [](const Chip* c) { return c->destroying; });
    };
    // An idle busy list is not enough: if any chip is still marked as destroying, the wait starts
    // over.
    do {
        co_await Utils::WaitFor([this] { return CanIWait(); }, 1.0f);
    } while (anyDestroying());
    // The last cascade can still meet the goal. TargetSession sets this flag while the resource is
    // at zero, so the offer is skipped.
    if (reachedTheTarget) co_return;
    if (UIAssistant::main) UIAssistant::main->ShowPage("NoMoreMoves");
    AudioAssistant::Shot("NoMoreMoves");
    wait = true;
    Status("Out of limit. Extra resources offer.");
    while (wait)
        co_await host::Wait(0.5);
}

host::Routine SessionAssistant::MovesLimitation() {
    Status("Began.");
    outOfLimit = false;
    while (movesCount > 0) {
        Status("Began.");
        co_await host::Wait(1.0);
        // After an accepted offer movesCount is 0 + 5 and the loop goes on; after Continue it is
        // still 0 and the loop ends.
        if (movesCount <= 0) co_await LimitOffer();
    }
    Status("Waiting is over.");
    co_await Utils::WaitFor([this] { return CanIWait(); }, 1.0f);
    outOfLimit = true;
    limitationRoutineIsOver = true;
    Status("End. Out of limit: True");
}

// Each second is charged before it passes: a limit of 60 drops to 59 at once, and on reaching 0
// one more second runs before the offer.
host::Routine SessionAssistant::TimeLimitation() {
    Status("Began.");
    outOfLimit = false;
    while (timeLeft > 0.0f && !targetRoutineIsOver) {
        Status("Began.");
        // A paused or slowed-down game costs no time.
        if (host::Time::timeScale() == 1.0f) timeLeft -= 1.0f;
        timeLeft = std::max(timeLeft, 0.0f);
        if (timeLeft <= 5.0f) AudioAssistant::Shot("TimeWarrning");
        co_await host::Wait(1.0);
        if (timeLeft <= 0.0f) co_await LimitOffer();
    }
    Status("Waiting is over.");
    co_await Utils::WaitFor([this] { return CanIWait(); }, 1.0f);
    // The loop also ends when the target Routine is over, and time left then must not count as out
    // of limit.
    if (timeLeft <= 0.0f) outOfLimit = true;
    limitationRoutineIsOver = true;
    Status(std::string("End. Out of limit: ") + (outOfLimit ? "True" : "False"));
}

void SessionAssistant::AddExtraMoves() {
    // `isPlaying` is tested first so that no item is spent outside play.
    if (!isPlaying || !TakeItem("move")) return;
    movesCount += kExtraMoves;
    ShowField();
    wait = false;
}

void SessionAssistant::AddExtraTime() {
    if (!isPlaying || !TakeItem("time")) return;
    timeLeft += static_cast<float>(kExtraSeconds);
    ShowField();
    wait = false;
}

void SessionAssistant::Continue() {
    ShowField();
    wait = false;
}

}  // namespace Zarvo
