/*
 * Folds events into the Input state one at a time, so several can land in one frame. Touch events
 * find their entry by finger id; a move or end for an unlisted finger is ignored.
 */
#include "host/input_event.hpp"

namespace host {

namespace {

Touch* FindTouch(Input& input, int finger) {
    for (Touch& t : input.touches) {
        if (t.fingerId == finger) return &t;
    }
    return nullptr;
}

}  // namespace

void ApplyInputEvent(Input& input, const InputEvent& e) {
    using Kind = InputEvent::Kind;
    switch (e.kind) {
        case Kind::MouseDown:
            input.mousePosition = e.position;
            input.mouseHeld = true;
            input.mouseDown = true;
            break;
        case Kind::MouseMove:
            input.mousePosition = e.position;
            break;
        case Kind::MouseUp:
            input.mousePosition = e.position;
            // A press and release in one frame leave both edges set with the button no longer
            // held.
            input.mouseHeld = false;
            input.mouseUp = true;
            break;
        case Kind::TouchBegin:
            if (Touch* t = FindTouch(input, e.finger)) {
                t->phase = TouchPhase::Began;
                t->position = e.position;
            } else {
                input.touches.push_back({e.finger, TouchPhase::Began, e.position, {}});
            }
            break;
        case Kind::TouchMove:
            if (Touch* t = FindTouch(input, e.finger)) {
                // Summed over the frame: moves from x 10 to 14 and then to 20 give 4 + 6 = 10.
                t->deltaPosition += e.position - t->position;
                t->position = e.position;
                // A touch that begins and moves in one frame stays Began, so its start is not
                // lost.
                if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
            }
            break;
        case Kind::TouchEnd:
            if (Touch* t = FindTouch(input, e.finger)) {
                t->deltaPosition += e.position - t->position;
                t->position = e.position;
                t->phase = TouchPhase::Ended;
            }
            break;
        case Kind::Back:
            input.backPressed = true;
            break;
    }
}

}  // namespace host
