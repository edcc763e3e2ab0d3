#pragma once

#include <cstdint>

namespace host {

/// The clocks of one frame, advanced only by the frame loop.
struct FrameTime {
    std::uint64_t frameCount = 0;  ///< frames stepped so far
    double time = 0.0;             ///< seconds of game time since the scene started
    double realtime = 0.0;         ///< seconds of real time since the scene started
    float deltaTime = 0.0f;        ///< game seconds of this frame (0 while frozen)
    float unscaledDeltaTime = 0.0f;
    float timeScale = 1.0f;  ///< 0 freezes game time; real time runs on
};

/// Reads the clocks of the current scene (zero when there is none).
class Time {
  public:
    static float deltaTime();
    static float unscaledDeltaTime();
    static double time();
    static double realtimeSinceStartup();
    static std::uint64_t frameCount();
    static float timeScale();
    static void SetTimeScale(float scale);
};

}  // namespace host
