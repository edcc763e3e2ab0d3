#pragma once

// Helpers for match-engine tests on top of the text-row board fixture.

#include "board/board_fixture.hpp"
#include "board/slot.hpp"
#include "chips/chip.hpp"
#include "host/random.hpp"
#include "session/session_assistant.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace Zarvo::testing {

/// Rows where every '-' becomes a filler chip in G Y P O laid out so that the filler alone
/// forms no line of three and no 2 x 2 square; R and B stay free for the test's own chips.
inline std::vector<std::string> Filled(std::vector<std::string> rows) {
    static constexpr char kFiller[] = {'G', 'Y', 'P', 'O'};
    const int height = static_cast<int>(rows.size());
    for (int r = 0; r < height; ++r) {
        int column = 0;
        for (char& c : rows[static_cast<std::size_t>(r)]) {
            if (c == ' ') continue;
            // Counted from the bottom row, as the board's y is.
            const int y = height - 1 - r;
            if (c == '-') c = kFiller[(column + 2 * y) % 4];
            ++column;
        }
    }
    return rows;
}

/// Gives every simple chip on the board a colour drawn from the first `colours` ones, except
/// that about one chip in twenty becomes universal, one in twenty uncoloured and one in twenty
/// is labelled a stone: a board thick with matches and moves of every kind, on which the
/// board-wide searches can be held against one-cell analyses.
inline void ScrambleChips(std::uint64_t seed, int colours) {
    host::Random random(seed);
    for (Slot* s : Slot::all) {
        Chip* c = s->chip();
        if (!c || c->chipType != "SimpleChip") continue;
        c->id = random.Range(0, colours);
        switch (random.Range(0, 20)) {
            case 0:
                c->id = Chip::universalColorId;
                break;
            case 1:
                c->id = Chip::uncoloredId;
                break;
            case 2:
                c->chipType = "Stone";
                break;
            default:
                break;
        }
    }
}

/// Fails the test where two solutions differ in anything they report.
inline void ExpectSameSolution(const SessionAssistant::Solution& actual,
                               const SessionAssistant::Solution& expected) {
    EXPECT_EQ(actual.count, expected.count);
    EXPECT_EQ(actual.potential, expected.potential);
    EXPECT_EQ(actual.id, expected.id);
    EXPECT_EQ(actual.chips, expected.chips);
    EXPECT_EQ(actual.x, expected.x);
    EXPECT_EQ(actual.y, expected.y);
    EXPECT_EQ(actual.v, expected.v);
    EXPECT_EQ(actual.h, expected.h);
    EXPECT_EQ(actual.q, expected.q);
}

/// The coordinates of a solution's chips, in its order.
inline std::vector<Utils::int2> Cells(const SessionAssistant::Solution& s) {
    std::vector<Utils::int2> out;
    for (const Chip* c : s.chips)
        out.push_back(c->slot ? c->slot->coord : Utils::int2::Null);
    return out;
}

}  // namespace Zarvo::testing
