#pragma once

#include <cstdint>

namespace Zarvo::Utils {

/// Direction from a cell to one of its eight neighbours. The values are stored in level data
/// and saves, so they never change. A value outside 1..8 means no direction, like `Null`.
enum class Side : std::int32_t {
    Null = 0,
    Top = 1,
    Bottom = 2,
    Right = 3,
    Left = 4,
    TopRight = 5,
    TopLeft = 6,
    BottomRight = 7,
    BottomLeft = 8,
};

}  // namespace Zarvo::Utils
