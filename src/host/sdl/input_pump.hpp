#pragma once

#include "host/input.hpp"

#include <cstdint>
#include <map>
#include <vector>

union SDL_Event;

namespace host::sdl {

/// Turns SDL's mouse, finger and key events into host::Input. Positions become output
/// pixels with the origin at the bottom-left. Mouse events that SDL makes up from touches
/// are dropped; instead the first finger down also drives the mouse fields, so code that
/// reads the mouse works on a touch screen and no tap counts twice. A press and release
/// inside one frame are seen as a press frame followed by a release frame.
class InputPump {
  public:
    /// Output size in pixels and drawable pixels per window point; also written to the
    /// input's screen size by BeginFrame.
    void SetGeometry(int pixelWidth, int pixelHeight, float pixelsPerPointX, float pixelsPerPointY);

    /// Call once per frame before the frame's events: applies releases held back from the
    /// previous frame.
    void BeginFrame(Input& input);

    /// Writes the output size into the input's screen size (after a resize mid-frame).
    void WriteScreenSize(Input& input) const;

    /// Feeds one event; true when it changed the input.
    bool Handle(const SDL_Event& event, Input& input);

  private:
    struct Finger {
        int id = 0;
    };

    Vector2 MousePixels(float x, float y) const;
    Vector2 FingerPixels(float x, float y) const;
    int FreeFingerId(const Input& input) const;
    Touch* FindTouch(Input& input, int id);

    int width_ = 720;
    int height_ = 1280;
    float scaleX_ = 1.0f;
    float scaleY_ = 1.0f;
    std::map<std::int64_t, Finger> fingers_;  ///< SDL finger id -> our small id
    std::int64_t primaryFinger_ = -1;
    bool primaryActive_ = false;
    std::vector<int> deferredTouchEnds_;
    bool deferredMouseUp_ = false;
};

}  // namespace host::sdl
