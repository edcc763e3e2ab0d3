#pragma once

#include "host/component.hpp"
#include "host/math.hpp"

#include <limits>

namespace host {

/// Keeps what this node and its subtree draw in the world (sprites, texts, lines, particles)
/// inside a rectangle fixed in world space: anything reaching past it is cut off there, as if
/// it passed behind an edge. A side left at infinity is open, so setting one side alone cuts
/// along a single line. Nested areas cut to their overlap. It changes how things look, never
/// where they are or what the game does.
class ClipArea : public Component {
  public:
    static constexpr float kOpen = std::numeric_limits<float>::infinity();

    Vector2 min{-kOpen, -kOpen};  ///< world units, the lower-left corner
    Vector2 max{kOpen, kOpen};    ///< world units, the upper-right corner
};

}  // namespace host
