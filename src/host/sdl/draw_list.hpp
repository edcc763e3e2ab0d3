#pragma once

#include "host/math.hpp"
#include "host/render.hpp"

#include <cstdint>
#include <string>
#include <vector>

namespace host {
class Scene;
}

namespace host::sdl {

/// A part of the output, in pixels from the top-left corner.
struct PixelRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool empty() const { return width <= 0 || height <= 0; }
    bool operator==(const PixelRect&) const = default;
};

/// One thing to draw, in output pixels with the origin at the top-left and y down.
struct DrawCommand {
    enum class Kind : std::uint8_t { Fill, Sprite, Text, Line, Rect };
    enum class VerticalAlign : std::uint8_t { Top, Middle, Bottom };

    Kind kind = Kind::Sprite;
    /// Sprite name or text; points into the scene, valid until the scene steps again.
    const std::string* name = nullptr;
    float x = 0.0f;  ///< sprite: centre; text: anchor (the `align` edge, vertical centre)
    float y = 0.0f;
    float width = 0.0f;   ///< sprite: pixels; line: stroke width in pixels
    float height = 0.0f;  ///< sprite: pixels; text: pixels per line
    float angle = 0.0f;   ///< degrees clockwise on screen
    bool flipX = false;
    bool flipY = false;
    bool bold = false;
    TextAlign align = TextAlign::Center;
    Color color;                   ///< tint and opacity, node tint already applied
    std::uint32_t firstPoint = 0;  ///< line: range in DrawList::points
    std::uint32_t pointCount = 0;
    // Interface only. A sprite kept at its own shape inside width x height:
    bool preserveAspect = false;
    // Text laid out in a box of boxWidth x boxHeight pixels centred on (x, y), the lines
    // broken to fit wrapWidth pixels when that is not 0:
    float boxWidth = 0.0f;
    float boxHeight = 0.0f;
    float wrapWidth = 0.0f;
    /// Text drawn smaller where it would be wider than boxWidth.
    bool shrinkToFit = false;
    VerticalAlign valign = VerticalAlign::Middle;
    /// Posed this frame by a looping clip (Node::loopPosedFrame, on its node or above): an
    /// ornament that may be shown at a lower rate. Not part of the fingerprint.
    bool ornament = false;
    /// Only the pixels inside `clip` may show: a ClipArea on its node or above, seen through
    /// the camera. Never empty when set; such a command is left out instead.
    bool clipped = false;
    PixelRect clip;
};

/// Everything one frame shows, in drawing order, and a fingerprint of it: two frames with
/// the same signature look the same, so the second need not be drawn.
struct DrawList {
    int width = 0;
    int height = 0;
    std::vector<DrawCommand> commands;
    std::vector<Vector2> points;
    /// One fingerprint per command: where two frames differ, only those commands' places
    /// need drawing again.
    std::vector<std::uint64_t> hashes;
    std::uint64_t signature = 0;

    void Clear();
};

/// Fills `out` from the scene for a `width` x `height` pixel output: every active, enabled
/// camera in increasing depth (creation order among equals) clears to its background when
/// that is not transparent and shows the sprites, texts, lines and particles in its view on
/// the sorting layers of its culling mask, stacked by sorting layer, then order, then farther
/// z first, then creation order.
/// Node tints multiply into the colours; fully transparent things, and things wholly outside
/// the enabled ClipAreas on their nodes or above, are left out. Then the
/// screen-space interface on top: each active canvas (by sorting order, then creation) with
/// its widgets in its draw order, and an open dropdown's list above everything. Last, what
/// the cameras show of the "UI" sorting layer, over the interface.
void CollectDrawList(const Scene& scene, int width, int height, DrawList& out);

/// Appends the interface part of the frame (see CollectDrawList).
void CollectInterface(const Scene& scene, DrawList& out);

/// The sprite particles are drawn with when their system names none.
inline constexpr const char* kDefaultParticleSprite = "particle_dot";

}  // namespace host::sdl
