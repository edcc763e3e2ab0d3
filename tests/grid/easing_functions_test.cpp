/*
 * Checks the easing curves against values worked out by hand and against properties they share:
 * each starts at 0, ends at 1, and the in-out ones mirror themselves about the middle. The curves
 * are plain functions from float to float, so one table of function pointers can drive the shared
 * checks.
 */
#include "grid/easing_functions.hpp"

#include <gtest/gtest.h>

namespace Zarvo::Utils {
namespace {

TEST(EasingFunctions, EaseInOutQuad) {
    // Pairs of input and expected output. Up to the middle the curve is 2t², so 0.25 gives 0.125;
    // after it, 1 - 2(1 - t)², so 0.9 gives 1 - 2 * 0.01 = 0.98.
    const float cases[][2] = {{0.0f, 0.0f},    {0.25f, 0.125f}, {0.5f, 0.5f},
                              {0.75f, 0.875f}, {0.9f, 0.98f},   {1.0f, 1.0f}};
    for (const auto& c : cases)
        EXPECT_NEAR(EasingFunctions::easeInOutQuad(c[0]), c[1], 1e-6f) << "t=" << c[0];
}

TEST(EasingFunctions, EveryCurveRunsFromZeroToOne) {
    struct Curve {
        const char* name;
        float (*f)(float);
        // Set for linear as well, since a straight line has the same symmetry.
        bool inOut;
    };
    using E = EasingFunctions;
    const Curve curves[] = {
        {"linear", E::linear, true},
        {"easeInQuad", E::easeInQuad, false},
        {"easeOutQuad", E::easeOutQuad, false},
        {"easeInOutQuad", E::easeInOutQuad, true},
        {"easeInCubic", E::easeInCubic, false},
        {"easeOutCubic", E::easeOutCubic, false},
        {"easeInOutCubic", E::easeInOutCubic, true},
        {"easeInQuart", E::easeInQuart, false},
        {"easeOutQuart", E::easeOutQuart, false},
        {"easeInOutQuart", E::easeInOutQuart, true},
        {"easeInQuint", E::easeInQuint, false},
        {"easeOutQuint", E::easeOutQuint, false},
        {"easeInOutQuint", E::easeInOutQuint, true},
        {"easeInElastic", E::easeInElastic, false},
        {"easeOutElastic", E::easeOutElastic, false},
        {"easeInOutElastic", E::easeInOutElastic, true},
    };
    for (const Curve& c : curves) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(c.f(0.0f), 0.0f, 1e-6f);
        EXPECT_NEAR(c.f(1.0f), 1.0f, 1e-6f);
        // The in-out curves are point-symmetric about the middle.
        if (c.inOut) {
            EXPECT_NEAR(c.f(0.5f), 0.5f, 1e-6f);
            // The sum of two results is allowed a wider tolerance than a single one.
            EXPECT_NEAR(c.f(0.3f) + c.f(0.7f), 1.0f, 1e-5f);
        }
    }
    // Spot values that tell the powers apart: 0.5³ = 0.125, 1 - 0.5⁴ = 0.9375 and 0.5⁵ = 0.03125.
    EXPECT_NEAR(E::easeInCubic(0.5f), 0.125f, 1e-6f);
    EXPECT_NEAR(E::easeOutQuart(0.5f), 0.9375f, 1e-6f);
    EXPECT_NEAR(E::easeInQuint(0.5f), 0.03125f, 1e-6f);
    // Elastic curves leave the range from 0 to 1 on the way, above 1 soon after the start or below
    // 0 just before the end, so callers must not rely on a bounded result.
    EXPECT_GT(E::easeOutElastic(0.1f), 1.0f);
    EXPECT_LT(E::easeInElastic(0.9f), 0.0f);
}

}  // namespace
}  // namespace Zarvo::Utils
