/*
 * Translates SDL events into the mouse, touch, wheel and back fields of an Input. SetGeometry
 * supplies the size and scale that positions are converted with, BeginFrame applies held-back
 * releases, and Handle then takes the frame's events one by one. Fingers are tracked in fingers_
 * under small ids, and one of them, the primary, also drives the mouse fields. A release that
 * arrives while its press is still marked as new is put off to the next BeginFrame, so readers see
 * both.
 */
#include "host/sdl/input_pump.hpp"

#include <SDL.h>

#include <algorithm>

namespace host::sdl {

void InputPump::SetGeometry(int pixelWidth, int pixelHeight, float pixelsPerPointX,
                            float pixelsPerPointY) {
    // Sizes stay at least 1 and scales positive, whatever the window reports.
    width_ = std::max(1, pixelWidth);
    height_ = std::max(1, pixelHeight);
    scaleX_ = pixelsPerPointX > 0.0f ? pixelsPerPointX : 1.0f;
    scaleY_ = pixelsPerPointY > 0.0f ? pixelsPerPointY : 1.0f;
}

void InputPump::WriteScreenSize(Input& input) const {
    input.screenWidth = width_;
    input.screenHeight = height_;
}

void InputPump::BeginFrame(Input& input) {
    WriteScreenSize(input);
    for (int id : deferredTouchEnds_) {
        // FindTouch returns null when the touch has left the list or is already finished; its
        // held-back end is then dropped.
        if (Touch* t = FindTouch(input, id)) t->phase = TouchPhase::Ended;
    }
    deferredTouchEnds_.clear();
    if (deferredMouseUp_) {
        deferredMouseUp_ = false;
        input.mouseHeld = false;
        input.mouseUp = true;
    }
}

// Window points to output pixels, at the centre of the pixel, y flipped to grow upward.
Vector2 InputPump::MousePixels(float x, float y) const {
    // At scale 1 and height 1280, point (0, 0) becomes (0.5, 1279.5).
    return {(x + 0.5f) * scaleX_, static_cast<float>(height_) - (y + 0.5f) * scaleY_};
}

// SDL's finger positions are fractions of the window.
Vector2 InputPump::FingerPixels(float x, float y) const {
    // A y of 0.25 on a 1280 pixel high output becomes 960.
    return {x * static_cast<float>(width_), (1.0f - y) * static_cast<float>(height_)};
}

int InputPump::FreeFingerId(const Input& input) const {
    // Takes the lowest id used by neither list. Both are checked because a lifted finger leaves
    // fingers_ at once while its touch can still be in the input; sharing its id would mix up the
    // two. With 0 and 2 taken, the result is 1.
    for (int id = 0;; ++id) {
        const bool taken = std::any_of(input.touches.begin(), input.touches.end(),
                                       [id](const Touch& t) { return t.fingerId == id; }) ||
                           std::any_of(fingers_.begin(), fingers_.end(),
                                       [id](const auto& f) { return f.second.id == id; });
        if (!taken) return id;
    }
}

Touch* InputPump::FindTouch(Input& input, int id) {
    for (Touch& t : input.touches) {
        // Finished touches are passed over, so a later event cannot move or revive them.
        if (t.fingerId == id && t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled)
            return &t;
    }
    return nullptr;
}

bool InputPump::Handle(const SDL_Event& event, Input& input) {
    switch (event.type) {
        case SDL_MOUSEMOTION:
            // While a finger is primary it owns the mouse fields, and a real mouse is ignored as
            // well.
            if (event.motion.which == SDL_TOUCH_MOUSEID || primaryActive_) return false;
            input.mousePosition =
                MousePixels(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y));
            return true;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (event.button.which == SDL_TOUCH_MOUSEID || primaryActive_) return false;
            input.mousePosition =
                MousePixels(static_cast<float>(event.button.x), static_cast<float>(event.button.y));
            // Other buttons only update the position.
            if (event.button.button != SDL_BUTTON_LEFT) return true;
            if (event.type == SDL_MOUSEBUTTONDOWN) {
                // A new press cancels a release still held back; otherwise the next BeginFrame
                // would let go of a button that is down.
                deferredMouseUp_ = false;
                input.mouseHeld = true;
                input.mouseDown = true;
            } else if (input.mouseDown) {
                // mouseDown still set means the press belongs to this frame, so mouseHeld stays
                // true until BeginFrame.
                deferredMouseUp_ = true;
            } else {
                input.mouseHeld = false;
                input.mouseUp = true;
            }
            return true;
        }
        case SDL_MOUSEWHEEL: {
            if (event.wheel.which == SDL_TOUCH_MOUSEID) return false;
            float steps = event.wheel.preciseY;
            if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) steps = -steps;
            input.mouseWheel += steps;
            // A purely horizontal scroll has no vertical steps and does not count as a change.
            return steps != 0.0f;
        }
        case SDL_FINGERDOWN: {
            const Vector2 at = FingerPixels(event.tfinger.x, event.tfinger.y);
            // A second down for a tracked finger only moves its touch, keeping one id per finger.
            if (auto it = fingers_.find(event.tfinger.fingerId); it != fingers_.end()) {
                if (Touch* t = FindTouch(input, it->second.id)) t->position = at;
            } else {
                const int id = FreeFingerId(input);
                fingers_[event.tfinger.fingerId] = Finger{id};
                input.touches.push_back({id, TouchPhase::Began, at, {}});
            }
            // When the primary finger lifts, others already down do not take over; the next new
            // finger does.
            if (!primaryActive_) {
                primaryActive_ = true;
                primaryFinger_ = event.tfinger.fingerId;
                deferredMouseUp_ = false;
                input.mousePosition = at;
                input.mouseHeld = true;
                input.mouseDown = true;
            }
            return true;
        }
        case SDL_FINGERMOTION: {
            auto it = fingers_.find(event.tfinger.fingerId);
            if (it == fingers_.end()) return false;
            const Vector2 at = FingerPixels(event.tfinger.x, event.tfinger.y);
            if (Touch* t = FindTouch(input, it->second.id)) {
                // Added up before the position is overwritten, so several motions sum: 10 to 14 to
                // 20 gives 4 + 6 = 10.
                t->deltaPosition += at - t->position;
                t->position = at;
                // A touch that moves while still Began keeps that phase, so its start is not
                // hidden.
                if (t->phase == TouchPhase::Stationary) t->phase = TouchPhase::Moved;
            }
            if (primaryActive_ && event.tfinger.fingerId == primaryFinger_)
                input.mousePosition = at;
            return true;
        }
        case SDL_FINGERUP: {
            auto it = fingers_.find(event.tfinger.fingerId);
            if (it == fingers_.end()) return false;
            const Vector2 at = FingerPixels(event.tfinger.x, event.tfinger.y);
            // Copied first, because erasing invalidates the iterator.
            const int id = it->second.id;
            fingers_.erase(it);
            if (Touch* t = FindTouch(input, id)) {
                t->deltaPosition += at - t->position;
                t->position = at;
                if (t->phase == TouchPhase::Began) {
                    // The touch keeps its Began phase for now, and its id stays taken until it
                    // leaves the list.
                    deferredTouchEnds_.push_back(id);
                } else {
                    t->phase = TouchPhase::Ended;
                }
            }
            if (primaryActive_ && event.tfinger.fingerId == primaryFinger_) {
                primaryActive_ = false;
                input.mousePosition = at;
                if (input.mouseDown) {
                    deferredMouseUp_ = true;
                } else {
                    input.mouseHeld = false;
                    input.mouseUp = true;
                }
            }
            return true;
        }
        case SDL_KEYDOWN:
            // Auto-repeat is dropped, so holding the key counts as one press.
            if (event.key.repeat) return false;
            if (event.key.keysym.sym == SDLK_ESCAPE || event.key.keysym.sym == SDLK_AC_BACK) {
                input.backPressed = true;
                return true;
            }
            return false;
        default:
            return false;
    }
}

}  // namespace host::sdl
