/*
 * Exchanges two chips, either as an animated move with its rules and costs or instantly for other
 * code. SwapByPlayer starts SwapByPlayerRoutine, which checks SwapAllowed, slides the chips
 * across, and then either mixes them or binds them to each other's cells and looks for matches. An
 * exchange that matches nothing is normally played backwards and costs no move. The `swaping` flag
 * and the chips' busy marks hold off a second swap meanwhile, so every way out after they are set
 * must release them. Swap and AnalizSwap rebind the cells at once, without animation or move cost.
 */
#include "board/slot.hpp"
#include "chips/chip.hpp"
#include "chips/i_block.hpp"
#include "grid/easing_functions.hpp"
#include "grid/level_profile.hpp"
#include "grid/project_parameters.hpp"
#include "host/node.hpp"
#include "host/time.hpp"
#include "services/audio_assistant.hpp"
#include "session/session_assistant.hpp"

#include <algorithm>
#include <cmath>

namespace Zarvo {

namespace {

bool OnFreeCell(const Chip& chip) {
    const Slot* cell = chip.slot.get();
    return cell && !cell->block;
}

// Whether the limit leaves a move to make.
bool LimitAllows(const SessionAssistant& session) {
    const LevelProfile* level = LevelProfile::main.get();
    if (!level) return false;
    switch (level->limitation) {
        case Limitation::Time:
            return session.timeLeft > 0.0f;
        case Limitation::Moves:
            return session.movesCount > 0;
    }
    return false;
}

// `byAI` stands in for `iteraction` alone; a stopped game, a swap under way or a spent limit
// refuses both kinds of caller.
bool SwapAllowed(const SessionAssistant& session, const Chip* a, const Chip* b, bool byAI) {
    if (!session.isPlaying || !(session.iteraction || byAI) || session.swaping) return false;
    // The same chip twice, or a chip off the board, has nowhere to go.
    if (!a || !b || a == b) return false;
    if (a->destroying || b->destroying || a->busy() || b->busy()) return false;
    if (!OnFreeCell(*a) || !OnFreeCell(*b)) return false;
    return LimitAllows(session);
}

float SwapDuration() {
    return ProjectParameters::main ? ProjectParameters::main->swap_duration : 0.2f;
}

// One frame of the swap animation at `progress` seconds into it: the chips cross, bulging
// to opposite sides along `normal`; `sign` flips the bulge on the way back.
struct SwapPose {
    // `t` is the share of the way across and `w` the sideways offset. Halfway through, the eased
    // value is 0.5, giving t = 0.5 and w of about 0.2; at both ends w is about 0.
    float t = 0.0f;
    float w = 0.0f;

    SwapPose(float progress, float duration) {
        const float e = Utils::EasingFunctions::easeInOutQuad(progress / duration);
        t = std::clamp(e, 0.0f, 1.0f);
        w = std::sin(e * 3.14f) * 0.2f;
    }
};

// A chip of the swap vanished under it (an explosion, the board going): the survivor is
// released and the swap ends as if it had never started.
void Abandon(SessionAssistant& session, Chip* a, Chip* b) {
    if (a) a->SetBusy(false);
    if (b) b->SetBusy(false);
    session.swaping = false;
}

}  // namespace

// The chips come as weak references because either may vanish during a wait; they are tested again
// after each one before use.
host::Routine SessionAssistant::SwapByPlayerRoutine(host::Weak<Chip> a, host::Weak<Chip> b,
                                                    bool onlyForMatching, bool byAI) {
    if (!SwapAllowed(*this, a.get(), b.get(), byAI)) co_return;

    std::optional<Mix> mix;
    if (const Mix* row = Mix::FindMix(a->chipType, b->chipType)) mix = *row;
    std::int32_t move = 0;
    // Set before the first wait, so a second call in the same frame is already refused.
    swaping = true;
    // Taken from the cells, not the chips, so both ends of the path stay fixed while the chips
    // move.
    const host::Vector3 posA = a->slot->node().position();
    const host::Vector3 posB = b->slot->node().position();
    float progress = 0.0f;
    // Cells in one column bulge sideways, others up and down, always across the direction of
    // travel.
    const host::Vector3 normal =
        a->slot->x() == b->slot->x() ? host::Vector3{1, 0, 0} : host::Vector3{0, 1, 0};
    a->SetBusy(true);
    b->SetBusy(true);
    const float duration = SwapDuration();

    while (progress < duration) {
        if (!a || !b) co_return Abandon(*this, a.get(), b.get());
        const SwapPose pose(progress, duration);
        a->node().SetPosition(posA + (posB - posA) * pose.t + normal * pose.w);
        // In a mix the second chip stays put and the first slides onto it.
        if (!mix) b->node().SetPosition(posB + (posA - posB) * pose.t - normal * pose.w);
        progress += host::Time::deltaTime();
        co_await host::NextFrame();
    }
    if (!a || !b) co_return Abandon(*this, a.get(), b.get());
    // The loop's last pose falls short of the end by up to a frame, so the chips are set exactly
    // on their targets.
    a->node().SetPosition(posB);
    if (!mix) b->node().SetPosition(posA);
    a->movementID = GetMovementID();
    b->movementID = GetMovementID();

    if (mix) {
        swaping = false;
        a->SetBusy(false);
        b->SetBusy(false);
        MixChips(a.get(), b.get());
        co_await host::Wait(0.3);
        movesCount -= 1;
        swapEvent += 1;
        co_return;
    }

    // Both cells are noted before rebinding; the matching and the way back rely on these, not on
    // the chips' current slots.
    const host::Weak<Slot> slotA = a->slot;
    const host::Weak<Slot> slotB = b->slot;
    if (!slotA || !slotB) co_return Abandon(*this, a.get(), b.get());
    slotB->SetChip(a.get());
    slotA->SetChip(b.get());
    move = 1;

    const auto size = [](const std::optional<Solution>& s) { return s ? s->count : 0; };
    // Measured with the chips already exchanged, for lines and squares at both cells. A line of
    // three at one cell and nothing else gives 3; only zero or not matters.
    const std::int32_t total =
        size(MatchAnaliz(slotA.get())) + size(MatchSquareAnaliz(slotA.get())) +
        size(MatchAnaliz(slotB.get())) + size(MatchSquareAnaliz(slotB.get()));

    // With `onlyForMatching` set, the exchange stands even when nothing matches.
    if (total == 0 && !onlyForMatching) {
        AudioAssistant::Shot("SwapFailed");
        // Each chip goes back on the side it did not come by.
        while (progress > 0.0f) {
            if (!a || !b) co_return Abandon(*this, a.get(), b.get());
            const SwapPose pose(progress, duration);
            a->node().SetPosition(posA + (posB - posA) * pose.t - normal * pose.w);
            b->node().SetPosition(posB + (posA - posB) * pose.t + normal * pose.w);
            // Progress runs back from the duration to zero, retracing the same curve.
            progress -= host::Time::deltaTime();
            co_await host::NextFrame();
        }
        if (!a || !b) co_return Abandon(*this, a.get(), b.get());
        a->node().SetPosition(posA);
        b->node().SetPosition(posB);
        a->movementID = GetMovementID();
        b->movementID = GetMovementID();
        // Until here the chips were still bound to each other's cells; the bindings return only
        // once the chips are back in place.
        if (slotB) slotB->SetChip(b.get());
        if (slotA) slotA->SetChip(a.get());
        move = 0;
    } else {
        AudioAssistant::Shot("SwapSuccess");
        // Counts exchanges that stand, not failed ones; FirstPlayGuide takes a value above zero as
        // the player having moved.
        swapEvent += 1;
    }

    // `move` is 0 after a failed swap, so only an exchange that stands is charged, and not when
    // `byAI` is set.
    if (!byAI) movesCount -= move;
    EventCounter();
    a->SetBusy(false);
    b->SetBusy(false);
    swaping = false;
}

void SessionAssistant::SwapByPlayer(Chip* a, Chip* b, bool onlyForMatching, bool byAI) {
    StartRoutine(SwapByPlayerRoutine(a, b, onlyForMatching, byAI));
}

// Looks the chips up when called, so a move whose cell is gone or empty by then is dropped.
void SessionAssistant::SwapByPlayer(const Move& move, bool onlyForMatching, bool byAI) {
    const Slot* from = Slot::GetSlot(move.from);
    const Slot* to = Slot::GetSlot(move.to);
    Chip* a = from ? from->chip() : nullptr;
    Chip* b = to ? to->chip() : nullptr;
    if (a && b) SwapByPlayer(a, b, onlyForMatching, byAI);
}

// Rebinds without checking blocks or renewing movementID. Both chips are read before either cell
// changes, so a second call with the same move undoes the first.
void SessionAssistant::AnalizSwap(const Move& move) {
    Slot* from = Slot::GetSlot(move.from);
    Slot* to = Slot::GetSlot(move.to);
    Chip* a = from ? from->chip() : nullptr;
    Chip* b = to ? to->chip() : nullptr;
    if (!a || !b) return;
    from->SetChip(b);
    to->SetChip(a);
}

// Used by the shuffle: no matching, no cost, and a silent no-op when a chip is off the board or
// either cell is blocked.
void SessionAssistant::Swap(Chip* a, Chip* b) {
    if (!a || !b || a == b) return;
    Slot* cellA = a->slot.get();
    Slot* cellB = b->slot.get();
    if (!cellA || !cellB || cellA->block || cellB->block) return;
    a->movementID = GetMovementID();
    b->movementID = GetMovementID();
    cellB->SetChip(a);
    cellA->SetChip(b);
}

}  // namespace Zarvo
