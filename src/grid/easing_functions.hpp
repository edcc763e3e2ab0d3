#pragma once

namespace Zarvo::Utils {

/// Easing curves over t in [0, 1]: each maps 0 to 0 and 1 to 1. The game moves chips with
/// easeInOutQuad; the rest are offered for animation tuning.
class EasingFunctions {
  public:
    EasingFunctions() = delete;

    static float linear(float t);
    static float easeInQuad(float t);
    static float easeOutQuad(float t);
    /// 2t² below t = 0.5, (4 - 2t)t - 1 from there on.
    static float easeInOutQuad(float t);
    static float easeInCubic(float t);
    static float easeOutCubic(float t);
    static float easeInOutCubic(float t);
    static float easeInQuart(float t);
    static float easeOutQuart(float t);
    static float easeInOutQuart(float t);
    static float easeInQuint(float t);
    static float easeOutQuint(float t);
    static float easeInOutQuint(float t);
    /// Overshoots below 0 before rising to 1.
    static float easeInElastic(float t);
    /// Overshoots past 1 before settling there.
    static float easeOutElastic(float t);
    static float easeInOutElastic(float t);
};

}  // namespace Zarvo::Utils
