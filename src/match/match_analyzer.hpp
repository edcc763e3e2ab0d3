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
    std::int32_t operator()(Chip* chip, Utils::int2 /*at*/) const { return chip->GetPotencial(); }
};

/// The line and square analysers over any view of the board that answers `Continues(c,
/// colour)` and `ChipAt(c)`, with the potential of a chip from `Potential`, which is given the
/// chip and the cell the view shows it on. Never changes the board, except that a universal
/// chip wears each colour in turn while it is analysed and gets its own id back before the
/// call returns.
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
    // Top, Bottom, Right, Left: the order of Utils::straightSides.
    static constexpr std::array<Utils::int2, 4> kSides{Utils::int2{0, 1}, Utils::int2{0, -1},
                                                       Utils::int2{1, 0}, Utils::int2{-1, 0}};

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
        // How many cells continue the match along each side, nearest first.
        std::array<std::size_t, 4> runs{};
        for (std::size_t i = 0; i < 4; ++i) {
            Utils::int2 p = origin + kSides[i];
            for (; runs[i] < kRun && view_.Continues(p, colour); ++runs[i])
                p = p + kSides[i];
        }
        const std::size_t horizontal = runs[2] + runs[3];
        const std::size_t vertical = runs[0] + runs[1];
        if (horizontal < 2 && vertical < 2) return std::nullopt;

        Solution s;
        s.h = horizontal >= 2;
        s.v = vertical >= 2;
        const std::size_t count = (s.h ? horizontal : 0) + (s.v ? vertical : 0);
        const auto cells = [&](const auto& add) {
            const auto run = [&](std::size_t i) {
                for (std::size_t k = 1; k <= runs[i]; ++k)
                    add(origin + kSides[i] * static_cast<std::int32_t>(k));
            };
            if (s.h) {
                run(2);
                run(3);
            }
            if (s.v) {
                run(0);
                run(1);
            }
        };
        return Finish(std::move(s), origin, chip, colour, count, cells);
    }

    std::optional<Solution> SquareOf(Utils::int2 origin, Chip& chip, std::int32_t colour) const {
        std::array<Utils::int2, 8> collected;  // only the first n are set
        std::size_t n = 0;
        for (const auto& square : SquareSteps()) {
            bool complete = true;
            for (std::size_t r = 0; r < 3 && complete; ++r)
                complete = view_.Continues(origin + square[r], colour);
            if (!complete) continue;
            for (const Utils::int2 step : square) {
                const auto end = collected.begin() + static_cast<std::ptrdiff_t>(n);
                if (std::find(collected.begin(), end, origin + step) == end)
                    collected[n++] = origin + step;
            }
        }
        if (n < 3) return std::nullopt;

        Solution s;
        s.q = true;
        const auto cells = [&](const auto& add) {
            for (std::size_t k = 0; k < n; ++k)
                add(collected[k]);
        };
        return Finish(std::move(s), origin, chip, colour, n, cells);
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

    // The analysed chip first, then the chips of the `count` cells that `cells(add)` passes
    // to `add` in order; each chip's potential is asked on its cell.
    template <class Cells>
    Solution Finish(Solution s, Utils::int2 origin, Chip& chip, std::int32_t colour,
                    std::size_t count, const Cells& cells) const {
        s.chips.reserve(1 + count);
        s.chips.push_back(&chip);
        s.potential = potential_(&chip, origin);
        cells([&](Utils::int2 c) {
            Chip* other = view_.ChipAt(c);
            s.chips.push_back(other);
            s.potential += potential_(other, c);
        });
        s.count = static_cast<std::int32_t>(s.chips.size());
        s.x = origin.x;
        s.y = origin.y;
        s.id = colour;
        return s;
    }

    const View& view_;
    bool squares_;
    Potential potential_;
};

}  // namespace Zarvo
