#pragma once

// The board fixture with the power-up letters and helpers to place and set off power-ups.

#include "board/board_fixture.hpp"
#include "match/match_tables.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Zarvo::testing {

inline void AddPowerupLetters(BoardFixture& board) {
    board.chipLetters["SimpleBomb"] = 'b';
    board.chipLetters["CrossBomb"] = 'c';
    board.chipLetters["HorizontalBomb"] = 'h';
    board.chipLetters["VerticalBomb"] = 'v';
}

/// Replaces the chip at (x, y) by `kind`, as a match would, and lets the replaced chip go.
inline Chip* Place(BoardFixture& board, int x, int y, const std::string& kind) {
    Chip* chip = board.field->AddPowerup({x, y}, kind);
    EXPECT_NE(chip, nullptr) << kind;
    return chip;
}

/// The session's combination and mix tables from the shipped content.
inline void LoadTables(BoardFixture& board) {
    host::FolderResources content(MATCH3_SOURCE_CONTENT);
    for (const ContentFault& f : MatchTables::Load(content, *board.session))
        ADD_FAILURE() << f.ToString();
}

/// Weak handles to the chips on the board, by coordinate.
inline std::map<std::pair<int, int>, host::Weak<Chip>> Snapshot(BoardFixture& board) {
    std::map<std::pair<int, int>, host::Weak<Chip>> out;
    const LevelProfile* p = LevelProfile::main.get();
    for (int x = 0; x < p->width; ++x) {
        for (int y = 0; y < p->height; ++y) {
            if (Chip* c = board.ChipAt(x, y)) out[{x, y}] = c;
        }
    }
    return out;
}

/// The board rests with nothing left busy or holding gravity.
inline void ExpectRest(BoardFixture& board) {
    EXPECT_TRUE(board.Settle());
    EXPECT_TRUE(Chip::busyList.empty());
    EXPECT_TRUE(Chip::gravityBlockers.empty());
}

}  // namespace Zarvo::testing
