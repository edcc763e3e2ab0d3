#pragma once

#include "grid/side.hpp"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <string>

namespace Zarvo::Utils {

/// A board coordinate: x grows to the right, y grows upward, (0, 0) is the bottom-left cell.
/// A plain value: a missing coordinate is `int2::Null` (or an empty std::optional<int2>).
/// Arithmetic wraps around at 32 bits instead of overflowing, so it is defined on `Null` too.
struct int2 {
    std::int32_t x = 0;
    std::int32_t y = 0;

    constexpr int2() = default;
    constexpr int2(std::int32_t _x, std::int32_t _y) : x(_x), y(_y) {}

    /// (1, 0), (0, 1), (-1, 0), (0, -1).
    static const int2 right;
    static const int2 up;
    static const int2 left;
    static const int2 down;
    /// (-2147483648, -2147483648): marks "no coordinate"; differs from every board cell.
    static const int2 Null;

    /// x + y with 32-bit wrap-around. Equal coordinates hash equally; the board's maps rely
    /// on this exact value.
    constexpr std::int32_t GetHashCode() const {
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(x) +
                                         static_cast<std::uint32_t>(y));
    }

    /// "(x, y)", e.g. "(3, 5)".
    std::string ToString() const;

    /// A new coordinate with the same x and y.
    constexpr int2 GetClone() const { return *this; }

    /// True when min_x <= x <= max_x and min_y <= y <= max_y (both ends inclusive).
    constexpr bool IsItHit(std::int32_t min_x, std::int32_t min_y, std::int32_t max_x,
                           std::int32_t max_y) const {
        return min_x <= x && x <= max_x && min_y <= y && y <= max_y;
    }

    constexpr bool operator==(const int2&) const = default;

  private:
    static constexpr std::int32_t Wrap(std::uint32_t v) { return static_cast<std::int32_t>(v); }
    static constexpr std::uint32_t U(std::int32_t v) { return static_cast<std::uint32_t>(v); }

    friend constexpr int2 operator+(int2 a, int2 b) {
        return {Wrap(U(a.x) + U(b.x)), Wrap(U(a.y) + U(b.y))};
    }
    friend constexpr int2 operator-(int2 a, int2 b) {
        return {Wrap(U(a.x) - U(b.x)), Wrap(U(a.y) - U(b.y))};
    }
    friend constexpr int2 operator*(int2 a, std::int32_t k) {
        return {Wrap(U(a.x) * U(k)), Wrap(U(a.y) * U(k))};
    }
    friend constexpr int2 operator*(std::int32_t k, int2 a) { return a * k; }
};

inline constexpr int2 int2::right{1, 0};
inline constexpr int2 int2::up{0, 1};
inline constexpr int2 int2::left{-1, 0};
inline constexpr int2 int2::down{0, -1};
inline constexpr int2 int2::Null{INT32_MIN, INT32_MIN};

/// The neighbour of `c` in direction `side` (c + SideOffset(side)).
int2 operator+(int2 c, Side side);
/// The neighbour of `c` opposite to `side` (c - SideOffset(side)).
int2 operator-(int2 c, Side side);

/// Writes ToString().
std::ostream& operator<<(std::ostream& out, const int2& c);

}  // namespace Zarvo::Utils

template <>
struct std::hash<Zarvo::Utils::int2> {
    std::size_t operator()(const Zarvo::Utils::int2& c) const noexcept {
        return static_cast<std::size_t>(static_cast<std::uint32_t>(c.GetHashCode()));
    }
};
