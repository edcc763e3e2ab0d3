/*
 * Value types for positions, directions and colours, with the arithmetic, stepping and blending
 * that work on them. Operations return new values, except the compound assignments, which are
 * built on the plain operators and so follow any change to those. The division operators do not
 * check for zero. The Vector3 blend repeats the formula of the float one, while the Color blend
 * calls it for each channel.
 */
#pragma once

#include <cmath>

namespace host {

/// A point or direction in the plane of the board.
struct Vector2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}

    constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vector2 operator*(float k) const { return {x * k, y * k}; }
    constexpr Vector2 operator/(float k) const { return {x / k, y / k}; }
    constexpr Vector2& operator+=(Vector2 o) { return *this = *this + o; }
    constexpr Vector2& operator-=(Vector2 o) { return *this = *this - o; }
    constexpr bool operator==(const Vector2&) const = default;

    // Enough for comparing lengths without the cost of a square root: (3, 4) gives 25 here and 5
    // in magnitude().
    constexpr float sqrMagnitude() const { return x * x + y * y; }
    float magnitude() const { return std::sqrt(sqrMagnitude()); }
};

/// A scene position: x to the right, y upward, z towards the viewer is unused by drawing
/// except as a tie-breaker that game data may carry.
struct Vector3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_ = 0.0f) : x(x_), y(y_), z(z_) {}
    // Not explicit, so a Vector2 can be passed where a Vector3 is expected; z becomes 0.
    constexpr Vector3(Vector2 v) : x(v.x), y(v.y), z(0.0f) {}

    constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    constexpr Vector3 operator*(float k) const { return {x * k, y * k, z * k}; }
    constexpr Vector3 operator/(float k) const { return {x / k, y / k, z / k}; }
    constexpr Vector3& operator+=(Vector3 o) { return *this = *this + o; }
    constexpr Vector3& operator-=(Vector3 o) { return *this = *this - o; }
    constexpr Vector3& operator*=(float k) { return *this = *this * k; }
    constexpr bool operator==(const Vector3&) const = default;

    constexpr Vector2 xy() const { return {x, y}; }
    constexpr float sqrMagnitude() const { return x * x + y * y + z * z; }
    float magnitude() const { return std::sqrt(sqrMagnitude()); }

    static constexpr Vector3 zero() { return {0, 0, 0}; }
    static constexpr Vector3 one() { return {1, 1, 1}; }
};

inline constexpr Vector3 operator*(float k, Vector3 v) {
    return v * k;
}

/// Straight-line step from `from` towards `to`, never overshooting.
inline Vector3 MoveTowards(Vector3 from, Vector3 to, float maxStep) {
    Vector3 d = to - from;
    float len = d.magnitude();
    // From (0, 0, 0) to (3, 4, 0) with maxStep 2, len is 5 and the result is (1.2, 1.6, 0).
    // Returning `to` itself makes the arrival exact, and the zero test keeps a negative maxStep
    // from dividing by a zero length.
    if (len <= maxStep || len == 0.0f) return to;
    return from + d / len * maxStep;
}

// t is not clamped: between 2 and 6, 0.25 gives 3 and 1.5 gives 8.
inline constexpr float Lerp(float a, float b, float t) {
    return a + (b - a) * t;
}
inline constexpr Vector3 Lerp(Vector3 a, Vector3 b, float t) {
    return a + (b - a) * t;
}

/// Linear RGBA, each channel 0..1.
struct Color {
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;

    constexpr bool operator==(const Color&) const = default;
    constexpr Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }

    static constexpr Color white() { return {1, 1, 1, 1}; }
    // White with no opacity, so a blend halfway from white() gives {1, 1, 1, 0.5} and the colour
    // does not darken on the way.
    static constexpr Color clear() { return {1, 1, 1, 0}; }
};

inline constexpr Color Lerp(Color a, Color b, float t) {
    return {Lerp(a.r, b.r, t), Lerp(a.g, b.g, t), Lerp(a.b, b.b, t), Lerp(a.a, b.a, t)};
}

inline constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;

}  // namespace host
