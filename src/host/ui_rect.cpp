/*
 * Turns anchors and offsets into a screen rectangle, with helpers that fill those fields for
 * common placements. The helpers work in reference pixels; ResolveRect converts them with the
 * parent's scale, then applies the node's own scale about the pivot.
 */
#include "host/ui_rect.hpp"

namespace host {

void UIRect::Stretch(float left, float bottom, float right, float top) {
    anchorMin = {0.0f, 0.0f};
    anchorMax = {1.0f, 1.0f};
    offsetMin = {left, bottom};
    // Negated because offsets are added to the anchor: an inset of 10 moves the right edge left by
    // 10.
    offsetMax = {-right, -top};
}

void UIRect::Place(Vector2 anchor, Vector2 size, Vector2 position, Vector2 pivotPoint) {
    anchorMin = anchor;
    anchorMax = anchor;
    pivot = pivotPoint;
    // A width of 200 with pivot 0.5 and position 0 gives edges at -100 and 100 around the anchor.
    offsetMin = {position.x - size.x * pivotPoint.x, position.y - size.y * pivotPoint.y};
    offsetMax = {offsetMin.x + size.x, offsetMin.y + size.y};
}

void UIRect::StretchWidth(float anchorY, float height, float y, float pivotY) {
    anchorMin = {0.0f, anchorY};
    anchorMax = {1.0f, anchorY};
    pivot = {0.5f, pivotY};
    offsetMin = {0.0f, y - height * pivotY};
    offsetMax = {0.0f, offsetMin.y + height};
}

Rect ResolveRect(const Rect& parent, float parentScale, const UIRect* rect, Vector2 position,
                 Vector2 scale) {
    Vector2 aMin{0.0f, 0.0f}, aMax{1.0f, 1.0f}, oMin, oMax, pivot{0.5f, 0.5f};
    if (rect) {
        aMin = rect->anchorMin;
        aMax = rect->anchorMax;
        oMin = rect->offsetMin;
        oMax = rect->offsetMax;
        pivot = rect->pivot;
    }
    float x0 = parent.x + aMin.x * parent.width + (oMin.x + position.x) * parentScale;
    float y0 = parent.y + aMin.y * parent.height + (oMin.y + position.y) * parentScale;
    float x1 = parent.x + aMax.x * parent.width + (oMax.x + position.x) * parentScale;
    float y1 = parent.y + aMax.y * parent.height + (oMax.y + position.y) * parentScale;
    // The pivot point is taken before the edges move: edges 100 and 300 with pivot 0.5 give 200,
    // and scale 0.5 then brings them to 150 and 250.
    const float px = x0 + (x1 - x0) * pivot.x;
    const float py = y0 + (y1 - y0) * pivot.y;
    x0 = px + (x0 - px) * scale.x;
    x1 = px + (x1 - px) * scale.x;
    y0 = py + (y0 - py) * scale.y;
    y1 = py + (y1 - py) * scale.y;
    // Offsets that cross over (a rect narrower than nothing) collapse to a line, not a
    // negative size.
    if (x1 < x0) x1 = x0 = (x0 + x1) * 0.5f;
    if (y1 < y0) y1 = y0 = (y0 + y1) * 0.5f;
    return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace host
