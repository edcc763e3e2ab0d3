#include "host/ui_slider.hpp"

#include <algorithm>

namespace host {

void UISlider::SetValueWithoutNotify(float v) {
    const float lo = std::min(minValue, maxValue);
    const float hi = std::max(minValue, maxValue);
    value_ = std::clamp(v, lo, hi);
}

void UISlider::SetValue(float v) {
    const float before = value_;
    SetValueWithoutNotify(v);
    if (value_ != before) onValueChanged.Invoke(value_);
}

float UISlider::normalizedValue() const {
    if (maxValue == minValue) return 0.0f;
    return std::clamp((value_ - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

Rect UISlider::fillRect() const {
    // Up to the handle's centre, so no gap shows between them; none at all at the minimum,
    // where the stub under the round handle would peek out at its corners.
    Rect r = screenRect;
    const Rect handle = handleRect();
    const bool empty = normalizedValue() <= 0.0f;
    if (direction == Direction::LeftToRight) {
        r.width = empty ? 0.0f : handle.center().x - r.x;
    } else {
        r.height = empty ? 0.0f : handle.center().y - r.y;
    }
    return r;
}

Rect UISlider::handleRect() const {
    // The handle travels the length less its own side, so it stays on the track at both
    // ends; the pointer that set the value still lies on it, as far along the handle as the
    // value is along the range.
    const Rect& r = screenRect;
    const float t = normalizedValue();
    if (direction == Direction::LeftToRight) {
        const float side = r.height;
        return {r.x + std::max(0.0f, r.width - side) * t, r.y, side, side};
    }
    const float side = r.width;
    return {r.x, r.y + std::max(0.0f, r.height - side) * t, side, side};
}

void UISlider::Follow(Vector2 position) {
    const Rect& r = screenRect;
    float t = 0.0f;
    if (direction == Direction::LeftToRight) {
        t = r.width > 0.0f ? (position.x - r.x) / r.width : 0.0f;
    } else {
        t = r.height > 0.0f ? (position.y - r.y) / r.height : 0.0f;
    }
    SetValue(minValue + (maxValue - minValue) * std::clamp(t, 0.0f, 1.0f));
}

void UISlider::OnPointerDown(Vector2 position) {
    Follow(position);
}

void UISlider::OnPointerDrag(Vector2 position) {
    if (IsInteractable()) Follow(position);
}

}  // namespace host
