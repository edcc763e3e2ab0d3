#pragma once

#include "host/input.hpp"

#include <cstdint>

namespace host {

/// One pointer or key event, as a backend sees it. Positions are screen pixels, origin
/// bottom-left.
struct InputEvent {
    enum class Kind { MouseDown, MouseMove, MouseUp, TouchBegin, TouchMove, TouchEnd, Back };

    std::uint64_t frame = 0;  ///< the frame it belongs to (applied before that frame's step)
    Kind kind = Kind::MouseMove;
    Vector2 position;
    int finger = 0;

    bool operator==(const InputEvent&) const = default;
};

/// Folds one event into this frame's input state.
void ApplyInputEvent(Input& input, const InputEvent& event);
}  // namespace host
