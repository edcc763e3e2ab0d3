#pragma once

#include "host/component.hpp"
#include "host/math.hpp"

namespace host {

/// An axis-aligned rectangle in screen pixels, origin bottom-left, y up (as host::Input).
struct Rect {
    float x = 0.0f;  ///< left edge
    float y = 0.0f;  ///< bottom edge
    float width = 0.0f;
    float height = 0.0f;

    constexpr float xMax() const { return x + width; }
    constexpr float yMax() const { return y + height; }
    constexpr Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    /// Edges included, so a press on a border still counts.
    constexpr bool Contains(Vector2 p) const {
        return p.x >= x && p.x <= xMax() && p.y >= y && p.y <= yMax();
    }
    constexpr bool operator==(const Rect&) const = default;
};

/// Where a node of the interface sits inside its parent's rectangle. The anchors are
/// fractions (0..1) of the parent rectangle; the offsets move the rectangle's edges away from
/// the anchors, in reference pixels (see UICanvas::referenceResolution). With both anchors
/// equal the rectangle keeps its size; with anchorMin 0 and anchorMax 1 it stretches with the
/// parent. The node's localPosition (x, y) moves the rectangle by that many reference pixels
/// and its localScale scales it (and everything below it) about `pivot`; rotation is not
/// applied. A node under a canvas without a UIRect fills its parent.
class UIRect : public Component {
  public:
    Vector2 anchorMin{0.0f, 0.0f};
    Vector2 anchorMax{1.0f, 1.0f};
    Vector2 offsetMin;  ///< bottom-left edge offset, reference pixels
    Vector2 offsetMax;  ///< top-right edge offset, reference pixels
    /// Point of the rectangle (fractions of its size) that scaling keeps in place.
    Vector2 pivot{0.5f, 0.5f};

    /// Resolved by the canvas on each layout: the rectangle on the screen, in pixels.
    Rect screenRect;
    /// Screen pixels per reference pixel at this node (canvas scale times the node scales).
    float pixelScale = 1.0f;

    /// Fills the parent, inset by `left`, `bottom`, `right`, `top` reference pixels.
    void Stretch(float left = 0, float bottom = 0, float right = 0, float top = 0);
    /// A fixed `size` whose `pivot` sits `position` reference pixels from the parent point
    /// `anchor` (e.g. anchor {0.5, 1} and pivot {0.5, 1}: hung from the top centre).
    void Place(Vector2 anchor, Vector2 size, Vector2 position = {},
               Vector2 pivotPoint = {0.5f, 0.5f});
    /// Stretches across the parent's width (x anchors 0..1) with a fixed `height`, the
    /// rectangle's `pivotY` edge `y` reference pixels from the parent's `anchorY` edge.
    void StretchWidth(float anchorY, float height, float y = 0, float pivotY = 0.5f);
};

/// The rectangle of a node whose parent resolved to `parent` at `parentScale` pixels per
/// reference pixel. `rect` null means "fills the parent". `position` and `scale` are the
/// node's local position (reference pixels) and local scale.
Rect ResolveRect(const Rect& parent, float parentScale, const UIRect* rect, Vector2 position,
                 Vector2 scale);

}  // namespace host
