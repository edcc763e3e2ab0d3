#pragma once

#include "chips/chip.hpp"
#include "grid/int2.hpp"
#include "grid/level_profile.hpp"
#include "grid/utils.hpp"
#include "session/session_assistant.hpp"

#include <algorithm>
#include <array>
#include <cstddef>
#include <optional>

namespace Zarvo {

/// Each chip's own potential, asked of the chip.
struct ChipPotential {
    std::int32_t operator()(Chip* chip) const { return chip->GetPotencial(); }
};

/// The line and square analysers over any view of the board that answers `Continues(c,
/// colour)` and `ChipAt(c)`, with the potential of a chip from `Potential`. Never changes the
/// board, except that a universal chip wears each colour in turn while it is analysed and
/// gets its own id back before the call returns.
template <class View, class Potential = ChipPotential>
class MatchAnalyzer {
  public:
    using Solution = SessionAssistant::Solution;

    MatchAnalyzer(const View& view, bool squareCombination, Potential potential = {})
        : view_(view), squares_(squareCombination), potential_(std::move(potential)) {}

    /// Lines through `origin`, whose chip is `chip`; a universal chip also tries squares.
    std::optional<Solution> Line(Utils::int2 origin, Chip* chip, bool matchable) const {
        if (!chip || !matchable) return std::nullopt;
        if (chip->id == Chip::universalColorId) return Universal(origin, *chip, true);
        return LineOf(origin, *chip, chip->id);
    }

    /// The squares that contain `origin`, merged.
    std::optional<Solution> Square(Utils::int2 origin, Chip* chip, bool matchable) const {
        if (!squares_ || !chip || !matchable) return std::nullopt;
        if (chip->id == Chip::universalColorId) return Universal(origin, *chip, false);
        return SquareOf(origin, *chip, chip->id);
    }

  private:
    // A run along one side can never be longer than the board.
    static constexpr std::size_t kRun = 2 * LevelProfile::maxSize;

    struct Run {
        std::array<Chip*, kRun> chips;  // only the first n are set
        std::size_t n = 0;
    };

    // The three neighbours of each candidate square, in side order: above-right, below-left,
    // below-right, above-left.
    static const std::array<std::array<Utils::int2, 3>, 4>& SquareSteps() {
        static const auto steps = [] {
            std::array<std::array<Utils::int2, 3>, 4> out{};
            for (std::size_t i = 0; i < 4; ++i) {
                for (std::size_t r = 0; r < 3; ++r) {
                    out[i][r] = Utils::SideOffset(Utils::RotateSide(Utils::Utils::straightSides[i],
                                                                    static_cast<std::int32_t>(r)));
                }
            }
            return out;
        }();
        return steps;
    }

    std::optional<Solution> LineOf(Utils::int2 origin, Chip& chip, std::int32_t colour) const {
        // Top, Bottom, Right, Left: the order of Utils::straightSides.
        static constexpr std::array<Utils::int2, 4> kSteps{Utils::int2{0, 1}, Utils::int2{0, -1},
                                                           Utils::int2{1, 0}, Utils::int2{-1, 0}};
        std::array<Run, 4> runs;
        for (std::size_t i = 0; i < 4; ++i) {
            const Utils::int2 step = kSteps[i];
            Utils::int2 p = origin + step;
            while (runs[i].n < kRun && view_.Continues(p, colour)) {
                runs[i].chips[runs[i].n++] = view_.ChipAt(p);
                p = p + step;
            }
        }
        const std::size_t horizontal = runs[2].n + runs[3].n;
        const std::size_t vertical = runs[0].n + runs[1].n;
        if (horizontal < 2 && vertical < 2) return std::nullopt;

        Solution s;
        s.h = horizontal >= 2;
        s.v = vertical >= 2;
        s.chips.reserve(1 + (s.h ? horizontal : 0) + (s.v ? vertical : 0));
        s.chips.push_back(&chip);
        const auto append = [&s](const Run& run) {
            s.chips.insert(s.chips.end(), run.chips.begin(),
                           run.chips.begin() + static_cast<std::ptrdiff_t>(run.n));
        };
        if (s.h) {
            append(runs[2]);
            append(runs[3]);
        }
        if (s.v) {
            append(runs[0]);
            append(runs[1]);
        }
        return Finish(std::move(s), origin, colour);
    }

    std::optional<Solution> SquareOf(Utils::int2 origin, Chip& chip, std::int32_t colour) const {
        std::array<Chip*, 8> collected;  // only the first n are set
        std::size_t n = 0;
        for (const auto& square : SquareSteps()) {
            std::array<Chip*, 3> three;
            bool complete = true;
            for (std::size_t r = 0; r < 3 && complete; ++r) {
                const Utils::int2 p = origin + square[r];
                complete = view_.Continues(p, colour);
                if (complete) three[r] = view_.ChipAt(p);
            }
            if (!complete) continue;
            for (Chip* c : three) {
                const auto end = collected.begin() + static_cast<std::ptrdiff_t>(n);
                if (std::find(collected.begin(), end, c) == end) collected[n++] = c;
            }
        }
        if (n < 3) return std::nullopt;

        Solution s;
        s.q = true;
        s.chips.reserve(1 + n);
        s.chips.push_back(&chip);
        s.chips.insert(s.chips.end(), collected.begin(),
                       collected.begin() + static_cast<std::ptrdiff_t>(n));
        return Finish(std::move(s), origin, colour);
    }

    // Every colour in turn; the best potential wins, the earliest among equals (lowest
    // colour, the line before the square).
    std::optional<Solution> Universal(Utils::int2 origin, Chip& chip, bool lines) const {
        std::optional<Solution> best;
        const auto consider = [&best](std::optional<Solution> candidate) {
            if (candidate && (!best || candidate->potential > best->potential))
                best = std::move(candidate);
        };
        for (std::int32_t colour = 0; colour < static_cast<std::int32_t>(Chip::colors.size());
             ++colour) {
            chip.id = colour;
            if (lines) consider(LineOf(origin, chip, colour));
            if (squares_) consider(SquareOf(origin, chip, colour));
        }
        chip.id = Chip::universalColorId;
        return best;
    }

    Solution Finish(Solution s, Utils::int2 origin, std::int32_t colour) const {
        s.count = static_cast<std::int32_t>(s.chips.size());
        s.x = origin.x;
        s.y = origin.y;
        s.id = colour;
        for (Chip* c : s.chips)
            s.potential += potential_(c);
        return s;
    }

    const View& view_;
    bool squares_;
    Potential potential_;
};

}  // namespace Zarvo
