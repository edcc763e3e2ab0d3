#pragma once

#include "host/math.hpp"

#include <vector>

namespace host {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    TouchPhase phase = TouchPhase::Began;
    Vector2 position;       ///< screen pixels, origin bottom-left, y up
    Vector2 deltaPosition;  ///< movement since the previous frame
};

/// This frame's pointer state, filled by the backend (window or headless driver) before the
/// scene steps. Screen positions are pixels with the origin at the bottom-left corner.
class Input {
  public:
    static Input& Get();

    std::vector<Touch> touches;
    Vector2 mousePosition;
    bool mouseHeld = false;    ///< left button is down
    bool mouseDown = false;    ///< went down this frame
    bool mouseUp = false;      ///< went up this frame
    float mouseWheel = 0.0f;   ///< wheel steps this frame, positive away from the player
    bool backPressed = false;  ///< the device back key (Escape on desktop) this frame
    int screenWidth = 720;
    int screenHeight = 1280;
    bool mobilePlatform = false;  ///< read touches rather than the mouse

    /// Set by the interface layer while drawing: true when the pointer (-1: mouse, else the
    /// finger id) is over an interface widget, so the board ignores that press.
    bool pointerOverWidget = false;
    bool IsPointerOverGameObject(int /*pointerId*/ = -1) const { return pointerOverWidget; }

    /// Clears the per-frame edges; the backend calls it after each step.
    void EndFrame();
    /// Back to a fresh state (tests, new scene).
    void Reset() { *this = Input(); }
};

}  // namespace host
