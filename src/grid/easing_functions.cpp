/*
 * Evaluates each curve in closed form from t alone, with no state. The in-out curves switch
 * formula at t = 0.5, where both halves give 0.5. The polynomial curves don't clamp, so a t
 * outside 0..1 yields values beyond the curve's range, while the elastic ones hold 0 or 1 there.
 */
#include "grid/easing_functions.hpp"

#include <cmath>

namespace Zarvo::Utils {
namespace {

constexpr float kPi = 3.14159265358979323846f;
// Angular speeds of the elastic wobble: three periods per unit for in/out, 4.5 for in-out.
constexpr float kElastic = 2.0f * kPi / 3.0f;
constexpr float kElasticInOut = 2.0f * kPi / 4.5f;

}  // namespace

float EasingFunctions::linear(float t) {
    return t;
}

float EasingFunctions::easeInQuad(float t) {
    return t * t;
}

float EasingFunctions::easeOutQuad(float t) {
    return t * (2.0f - t);
}

float EasingFunctions::easeInOutQuad(float t) {
    return t < 0.5f ? 2.0f * t * t : (4.0f - 2.0f * t) * t - 1.0f;
}

float EasingFunctions::easeInCubic(float t) {
    return t * t * t;
}

float EasingFunctions::easeOutCubic(float t) {
    const float u = t - 1.0f;
    return u * u * u + 1.0f;
}

// At t = 0.5 the halves meet: 4 * 0.125 = 0.5 below, and u = -1 gives -0.5 + 1 = 0.5 above.
float EasingFunctions::easeInOutCubic(float t) {
    if (t < 0.5f) return 4.0f * t * t * t;
    const float u = 2.0f * t - 2.0f;
    return 0.5f * u * u * u + 1.0f;
}

float EasingFunctions::easeInQuart(float t) {
    return t * t * t * t;
}

float EasingFunctions::easeOutQuart(float t) {
    const float u = t - 1.0f;
    // The fourth power drops the sign of u, so it is subtracted; the odd powers of the cubic and
    // quint curves are added.
    return 1.0f - u * u * u * u;
}

float EasingFunctions::easeInOutQuart(float t) {
    if (t < 0.5f) return 8.0f * t * t * t * t;
    const float u = t - 1.0f;
    return 1.0f - 8.0f * u * u * u * u;
}

float EasingFunctions::easeInQuint(float t) {
    return t * t * t * t * t;
}

float EasingFunctions::easeOutQuint(float t) {
    const float u = t - 1.0f;
    return 1.0f + u * u * u * u * u;
}

float EasingFunctions::easeInOutQuint(float t) {
    if (t < 0.5f) return 16.0f * t * t * t * t * t;
    const float u = t - 1.0f;
    return 1.0f + 16.0f * u * u * u * u * u;
}

// The elastic curves pin both ends exactly: the formulas only reach 0 and 1 approximately.
float EasingFunctions::easeInElastic(float t) {
    if (t <= 0.0f) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    // Near t = 0 this would give about -0.0005.
    return -std::exp2(10.0f * t - 10.0f) * std::sin((10.0f * t - 10.75f) * kElastic);
}

float EasingFunctions::easeOutElastic(float t) {
    if (t <= 0.0f) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    return std::exp2(-10.0f * t) * std::sin((10.0f * t - 0.75f) * kElastic) + 1.0f;
}

float EasingFunctions::easeInOutElastic(float t) {
    if (t <= 0.0f) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    // At t = 0.5 the sine is -1, so both branches below give 0.5 and the curve has no jump.
    const float wave = std::sin((20.0f * t - 11.125f) * kElasticInOut);
    if (t < 0.5f) return -0.5f * std::exp2(20.0f * t - 10.0f) * wave;
    return 0.5f * std::exp2(-20.0f * t + 10.0f) * wave + 1.0f;
}

}  // namespace Zarvo::Utils
