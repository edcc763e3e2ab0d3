/*
 * Drains SDL's event queue once per round and sorts what it finds. Pump updates the geometry, lets
 * the input pump apply releases it held back, then hands events one at a time to Route. Route
 * either raises flags in the PumpResult, which starts fresh each round, or passes the event to the
 * input pump. Visibility lives in hidden_, which lasts between rounds and changes only on
 * background, foreground and window events.
 */
#include "host/sdl/event_pump.hpp"

#include "host/app_events.hpp"
#include "host/sdl/window.hpp"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace host::sdl {

void EventPump::RefreshGeometry() {
    if (!window_) return;
    int w = 0, h = 0;
    float sx = 1.0f, sy = 1.0f;
    window_->OutputSize(w, h);
    window_->PixelScale(sx, sy);
    input_.SetGeometry(w, h, sx, sy);
}

PumpResult EventPump::Pump(Input& input, double waitSeconds) {
    PumpResult result;
    RefreshGeometry();
    // Runs after the geometry is refreshed, because it writes that size into the input, and before
    // new events, so a release held back earlier lands ahead of them.
    input_.BeginFrame(input);
    SDL_Event event;
    bool have = false;
    if (waitSeconds > 0.0) {
        // Rounded up so that a tiny wait does not become zero: 0.0004 s gives 1 ms. Longer waits
        // are capped at 10 s.
        const int ms = static_cast<int>(std::ceil(std::min(waitSeconds, 10.0) * 1000.0));
        have = SDL_WaitEventTimeout(&event, ms) == 1;
    } else {
        have = SDL_PollEvent(&event) == 1;
    }
    while (have) {
        ++result.events;
        Route(event, input, result);
        have = SDL_PollEvent(&event) == 1;
    }
    return result;
}

void EventPump::Route(const SDL_Event& event, Input& input, PumpResult& result) {
    switch (event.type) {
        case SDL_QUIT:
        case SDL_APP_TERMINATING:
            result.quit = true;
            return;
        case SDL_APP_WILLENTERBACKGROUND:
        case SDL_APP_DIDENTERBACKGROUND:
            hidden_ = true;
            if (followsAppEvents_) AppEvents::Get().NotifyPause(true);
            return;
        case SDL_APP_DIDENTERFOREGROUND:
            hidden_ = false;
            result.redraw = true;
            if (followsAppEvents_) AppEvents::Get().NotifyPause(false);
            return;
        case SDL_RENDER_TARGETS_RESET:
            result.redraw = true;
            return;
        case SDL_RENDER_DEVICE_RESET:
            result.deviceReset = true;
            result.redraw = true;
            return;
        case SDL_WINDOWEVENT:
            // With a null window the id is not compared, so any window's events are followed.
            if (window_ && event.window.windowID != window_->id()) return;
            switch (event.window.event) {
                case SDL_WINDOWEVENT_MINIMIZED:
                case SDL_WINDOWEVENT_HIDDEN:
                    hidden_ = true;
                    if (followsAppEvents_) AppEvents::Get().NotifyPause(true);
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_SHOWN:
                case SDL_WINDOWEVENT_MAXIMIZED:
                    hidden_ = false;
                    result.redraw = true;
                    if (followsAppEvents_) AppEvents::Get().NotifyPause(false);
                    break;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                case SDL_WINDOWEVENT_RESIZED:
                    // The new size must be stored before WriteScreenSize copies it; later events
                    // of this round are then converted with it too.
                    RefreshGeometry();
                    input_.WriteScreenSize(input);
                    result.redraw = true;
                    break;
                case SDL_WINDOWEVENT_EXPOSED:
                    result.redraw = true;
                    break;
                default:
                    break;
            }
            return;
        default:
            if (input_.Handle(event, input)) result.inputChanged = true;
            return;
    }
}

double MonotonicSeconds() {
    static const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    return static_cast<double>(SDL_GetPerformanceCounter()) / frequency;
}

}  // namespace host::sdl

namespace host::sdl {

void SleepSeconds(double seconds) {
    // The fraction of a millisecond is dropped: 0.0165 s sleeps 16 ms.
    if (seconds > 0.0) SDL_Delay(static_cast<Uint32>(std::min(seconds, 10.0) * 1000.0));
}

}  // namespace host::sdl
