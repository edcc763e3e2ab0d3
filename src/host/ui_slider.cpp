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
    Rect r = screenRect;
    const float t = normalizedValue();
    if (direction == Direction::LeftToRight) {
        r.width *= t;
    } else {
        r.height *= t;
    }
    return r;
}

Rect UISlider::handleRect() const {
    const Rect& r = screenRect;
    const float t = normalizedValue();
    if (direction == Direction::LeftToRight) {
        const float side = r.height;
        return {r.x + r.width * t - side * 0.5f, r.y, side, side};
    }
    const float side = r.width;
    return {r.x, r.y + r.height * t - side * 0.5f, side, side};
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
