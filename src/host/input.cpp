/*
 * Shares one Input across the process and clears what lasts a single frame.
 */
#include "host/input.hpp"

#include <algorithm>

namespace host {

Input& Input::Get() {
    static Input input;
    return input;
}

void Input::EndFrame() {
    mouseDown = false;
    mouseUp = false;
    mouseWheel = 0.0f;
    backPressed = false;
    // Must precede the loop below, which would turn finished touches into Stationary ones.
    std::erase_if(touches, [](const Touch& t) {
        return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    });
    for (Touch& t : touches) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {};
    }
}

}  // namespace host
