/*
 * Feeds the board, the session and the random generator's fingerprint into one running 64-bit
 * hash. Each step depends on all those before it, so the order and width of the values are part of
 * the result: adding, removing or moving a field changes the hashes, and they no longer compare
 * with earlier ones.
 */
#include "session/game_state_hash.hpp"

#include "board/slot.hpp"
#include "chips/chip.hpp"
#include "chips/i_block.hpp"
#include "chips/jam.hpp"
#include "chips/jelly.hpp"
#include "host/random.hpp"
#include "session/session_assistant.hpp"

#include <algorithm>
#include <bit>
#include <vector>

namespace Zarvo {

namespace {

// FNV-1a over 64-bit words: simple, and the same everywhere.
class Fnv {
  public:
    void Add(std::uint64_t value) {
        // Bytes are taken by shifting, lowest first, so the machine's byte order has no effect.
        for (int i = 0; i < 8; ++i) {
            hash_ ^= (value >> (8 * i)) & 0xffu;
            hash_ *= 0x100000001b3u;
        }
    }
    void Add(std::int32_t value) {
        // Going through the unsigned type avoids sign extension: -1 is added as
        // 0x00000000ffffffff.
        Add(static_cast<std::uint64_t>(static_cast<std::uint32_t>(value)));
    }
    void Add(bool value) { Add(std::uint64_t{value ? 1u : 0u}); }
    // Hashes the exact bits, so even 0.0 and -0.0 count as different.
    void Add(float value) { Add(std::uint64_t{std::bit_cast<std::uint32_t>(value)}); }
    void Add(std::string_view text) {
        // The length goes first so that neighbouring texts cannot run together: "ab", "c" differs
        // from "a", "bc".
        Add(static_cast<std::uint64_t>(text.size()));
        for (const char c : text) {
            hash_ ^= static_cast<unsigned char>(c);
            hash_ *= 0x100000001b3u;
        }
    }
    std::uint64_t value() const { return hash_; }

  private:
    std::uint64_t hash_ = 0xcbf29ce484222325u;
};

}  // namespace

std::uint64_t GameStateHash(const SessionAssistant* session, const host::Random& random) {
    Fnv fnv;
    std::vector<const Slot*> cells(Slot::all.begin(), Slot::all.end());
    // Sorting by row, then column, makes the result independent of the order in which Slot::all
    // yields its cells.
    std::sort(cells.begin(), cells.end(), [](const Slot* a, const Slot* b) {
        return a->y() != b->y() ? a->y() < b->y() : a->x() < b->x();
    });
    fnv.Add(static_cast<std::uint64_t>(cells.size()));
    for (const Slot* cell : cells) {
        fnv.Add(cell->x());
        fnv.Add(cell->y());
        if (const Chip* chip = cell->chip()) {
            fnv.Add(std::string_view(chip->chipType));
            fnv.Add(chip->id);
            fnv.Add(chip->powerId);
            fnv.Add(chip->destroying);
        } else {
            fnv.Add(std::string_view("-"));
        }
        const IBlock* block = cell->block.get();
        fnv.Add(block ? block->level : 0);
        fnv.Add(block ? block->GetLevels() : 0);
        const Jelly* jelly = cell->jelly.get();
        fnv.Add(jelly ? jelly->level : 0);
        fnv.Add(cell->jam.get() != nullptr);
    }
    if (session) {
        fnv.Add(session->score);
        fnv.Add(session->movesCount);
        fnv.Add(session->swapEvent);
        fnv.Add(session->timeLeft);
        fnv.Add(session->reachedTheTarget);
        fnv.Add(session->isPlaying);
    }
    fnv.Add(random.Fingerprint());
    return fnv.value();
}

std::string GameStateHashText(std::uint64_t hash) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string text(16, '0');
    // Fills from the right, four bits at a time, which keeps leading zeros: 0x1f becomes fourteen
    // zeros and "1f".
    for (int i = 15; i >= 0; --i) {
        text[static_cast<std::size_t>(i)] = kHex[hash & 15u];
        hash >>= 4;
    }
    return text;
}

}  // namespace Zarvo
