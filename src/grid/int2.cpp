/*
 * Steps a coordinate along a side by turning the side into an offset, so these operators wrap at
 * 32 bits as int2 arithmetic does.
 */
#include "grid/int2.hpp"

#include "grid/utils.hpp"

#include <ostream>

namespace Zarvo::Utils {

std::string int2::ToString() const {
    return "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
}

int2 operator+(int2 c, Side side) {
    return c + Utils::SideOffset(side);
}

int2 operator-(int2 c, Side side) {
    return c - Utils::SideOffset(side);
}

std::ostream& operator<<(std::ostream& out, const int2& c) {
    return out << c.ToString();
}

}  // namespace Zarvo::Utils
