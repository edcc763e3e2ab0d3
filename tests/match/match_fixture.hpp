#pragma once

// Helpers for match-engine tests on top of the text-row board fixture.

#include "board/board_fixture.hpp"
#include "board/slot.hpp"
#include "chips/chip.hpp"
#include "session/session_assistant.hpp"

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

/// The coordinates of a solution's chips, in its order.
inline std::vector<Utils::int2> Cells(const SessionAssistant::Solution& s) {
    std::vector<Utils::int2> out;
    for (const Chip* c : s.chips)
        out.push_back(c->slot ? c->slot->coord : Utils::int2::Null);
    return out;
}

}  // namespace Zarvo::testing
