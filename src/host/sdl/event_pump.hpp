#pragma once

#include "host/sdl/input_pump.hpp"

namespace host::sdl {

class Window;

/// What a round of events asked of the frame loop.
struct PumpResult {
    bool quit = false;          ///< the window was closed or the platform ends the app
    bool inputChanged = false;  ///< pointer, touch, wheel or back key
    bool redraw = false;        ///< the window was resized, exposed or shown again
    bool deviceReset = false;   ///< the renderer lost its textures
    int events = 0;
};

/// Takes SDL's queued events once per frame: input goes to host::Input through the input
/// pump, window changes to the caller, background/foreground to host::AppEvents.
class EventPump {
  public:
    /// `window` may be null (headless: no window events to follow).
    explicit EventPump(Window* window = nullptr) : window_(window) {}

    /// Refreshes the screen geometry from the window, applies releases held back from the
    /// last frame, waits up to `waitSeconds` for a first event (0: no wait), then handles
    /// every queued event.
    PumpResult Pump(Input& input, double waitSeconds = 0.0);

    /// While the window is minimised or the app is in the background, nothing is visible.
    bool hidden() const { return hidden_; }

    InputPump& input() { return input_; }

    /// Whether going to the background and back reaches host::AppEvents (the default). A
    /// recording played back in a window keeps the viewer's window out of the game.
    void FollowAppEvents(bool follow) { followsAppEvents_ = follow; }

  private:
    void Route(const union SDL_Event& event, Input& input, PumpResult& result);
    void RefreshGeometry();

    Window* window_;
    InputPump input_;
    bool hidden_ = false;
    bool followsAppEvents_ = true;
};

/// Seconds since an arbitrary start, from the platform's monotonic high-resolution counter.
/// For the frame loop only: game code takes its time from the scene.
double MonotonicSeconds();

/// Gives the processor away for about `seconds` (millisecond resolution).
void SleepSeconds(double seconds);

}  // namespace host::sdl
