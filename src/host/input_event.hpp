#pragma once

#include "host/input.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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

/// A seed and the timed input of one session: enough to play it again frame for frame.
struct Replay {
    std::uint64_t seed = 0;
    int level = 1;
    std::vector<InputEvent> events;

    /// Text form: a header line "match3-replay 1 seed=S level=L", then one event per line:
    /// "FRAME KIND X Y FINGER".
    std::string ToText() const;
    /// Reads the text form; on a fault returns nothing and sets `error` to "line N: what".
    static std::optional<Replay> Parse(std::string_view text, std::string& error);
};

}  // namespace host
