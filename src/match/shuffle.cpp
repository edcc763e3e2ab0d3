/*
 * Rearranges the chips of a board that has run out of moves, until it offers a move and holds no
 * ready-made match. ShuffleRoutine waits for a quiet board and awaits Shuffle, which clears
 * isPlaying, shrinks the board and mixes it with RawShuffle. It then repeats FindMoves and
 * FindSolutions, repairing the board between checks, and gives up with the lose popup after too
 * many rounds. Chips trade cells through Swap, so the cells themselves stay where they are.
 */
#include "board/slot.hpp"
#include "chips/chip.hpp"
#include "grid/easing_functions.hpp"
#include "grid/utils.hpp"
#include "host/log.hpp"
#include "host/node.hpp"
#include "host/scene.hpp"
#include "host/time.hpp"
#include "services/audio_assistant.hpp"
#include "session/session_assistant.hpp"

#include <algorithm>
#include <cmath>

namespace Zarvo {

namespace {

// The board's wobble while it is shuffled, in degrees, fading with `amount` (0..1). Driven by
// the real clock so that a frozen game still shows it.
float Wobble(float amount) {
    return static_cast<float>(std::sin(host::Time::realtimeSinceStartup() * 40.0)) * 3.0f * amount;
}

float Eased(float t) {
    return std::clamp(Utils::EasingFunctions::easeInOutQuad(t), 0.0f, 1.0f);
}

void PoseBoard(float scale, float rotation) {
    if (host::Node* folder = Slot::folder.get()) {
        folder->localScale = {scale, scale, scale};
        folder->localRotation = rotation;
    }
}

// Cells are held weakly across frames and resolved again after each wait; the raw pointers
// returned here are good only until the next suspension.
std::vector<Slot*> Live(const std::vector<host::Weak<Slot>>& cells) {
    std::vector<Slot*> out;
    out.reserve(cells.size());
    for (const host::Weak<Slot>& cell : cells) {
        if (Slot* s = cell.get()) out.push_back(s);
    }
    return out;
}

// False for null too, so callers can pass the chip of an empty cell. Sugar keeps its place through
// a shuffle.
bool Movable(const Chip* chip) {
    return chip && chip->chipType != "Sugar";
}

// Breaks each ready-made match by swapping one of its chips (never the last) with the chip
// of a random cell (never the last) of another colour.
void BreakMatches(SessionAssistant& session, const std::vector<Slot*>& cells,
                  const std::vector<SessionAssistant::Solution>& solutions) {
    if (cells.empty()) return;
    for (const SessionAssistant::Solution& s : solutions) {
        const std::int32_t r =
            host::RandomSource::Range(0, static_cast<std::int32_t>(cells.size()) - 1);
        Chip* other = cells[static_cast<std::size_t>(r)]->chip();
        // A partner with the match's own id would leave the match standing, so this one waits for
        // the next round.
        if (!Movable(other) || other->id == s.id) continue;
        const std::int32_t k = host::RandomSource::Range(0, s.count - 1);
        if (k >= 0 && static_cast<std::size_t>(k) < s.chips.size())
            session.Swap(s.chips[static_cast<std::size_t>(k)], other);
    }
}

}  // namespace

host::Routine SessionAssistant::ShuffleRoutine() {
    std::int32_t shuffleOrder = 0;
    const float delay = 1.0f;
    for (;;) {
        co_await Utils::WaitFor([this] { return CanIWait(); }, delay);
        // One attempt per value of eventCount. RawShuffle raises the count, so a shuffle earns one
        // more check, which ends early if moves exist.
        if (shuffleOrder < eventCount && !targetRoutineIsOver && Chip::busyList.empty()) {
            shuffleOrder = eventCount;
            co_await Shuffle(false);
        }
    }
}

// `f` forces a shuffle even when moves exist; isPlaying is required either way.
host::Routine SessionAssistant::Shuffle(bool f) {
    std::vector<Move> moves = FindMoves();
    if (!f && !moves.empty()) co_return;
    if (!isPlaying) co_return;

    // While this is false, SwapAllowed refuses every swap and ShowHint does nothing.
    isPlaying = false;
    const std::vector<host::Weak<Slot>> slots(Slot::all.begin(), Slot::all.end());

    for (float t = 0.0f; t < 1.0f;) {
        t += host::Time::unscaledDeltaTime() * 3.0f;
        const float e = Eased(t);
        PoseBoard(1.0f - 0.4f * e, Wobble(e));
        co_await host::NextFrame();
    }

    RawShuffle(Live(slots));
    moves = FindMoves();
    std::vector<Solution> found = FindSolutions();
    std::int32_t itrn = 0;
    while (!found.empty() || moves.empty()) {
        // Rounds 0 to 100 may repair the board, one per frame, so 101 repairs are tried before
        // giving up.
        if (itrn > 100) {
            host::Log::Info("Shuffle: no arrangement of this board has a move and no match");
            ShowLosePopup();
            co_return;
        }
        const std::vector<Slot*> cells = Live(slots);
        // Matches are broken first, which disturbs few chips; a board without matches or moves is
        // mixed whole.
        if (!found.empty()) {
            BreakMatches(*this, cells, found);
        } else {
            RawShuffle(cells);
        }
        moves = FindMoves();
        found = FindSolutions();
        itrn += 1;
        // Holds the 0.6 scale the shrinking ended on, from which the growth below starts.
        PoseBoard(0.6f, Wobble(1.0f));
        co_await host::NextFrame();
    }

    AudioAssistant::Shot("Shuffle");
    for (float t = 0.0f; t < 1.0f;) {
        t += host::Time::unscaledDeltaTime() * 3.0f;
        const float e = Eased(t);
        PoseBoard(0.6f + 0.4f * e, Wobble(1.0f - e));
        co_await host::NextFrame();
    }
    PoseBoard(1.0f, 0.0f);
    isPlaying = true;
}

void SessionAssistant::RawShuffle(const std::vector<Slot*>& slots) {
    eventCount += 1;
    const auto cells = static_cast<std::int32_t>(slots.size());
    for (std::int32_t j = 0; j < cells; ++j) {
        const std::int32_t k = host::RandomSource::Range(0, j - 1);
        Chip* here = slots[static_cast<std::size_t>(j)]->chip();
        Chip* there = slots[static_cast<std::size_t>(k)]->chip();
        if (Movable(here) && Movable(there)) Swap(here, there);
    }
}

}  // namespace Zarvo
