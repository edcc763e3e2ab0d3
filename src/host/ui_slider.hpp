#pragma once

#include "host/math.hpp"
#include "host/ui_event.hpp"
#include "host/ui_widget.hpp"

#include <string>

namespace host {

/// A value picked by dragging along the rectangle: from its left edge (minValue) to its
/// right edge (maxValue), or bottom to top. A press anywhere on it jumps there, and the drag
/// keeps going outside the rectangle until the release.
class UISlider : public UISelectable {
  public:
    enum class Direction { LeftToRight, BottomToTop };

    Direction direction = Direction::LeftToRight;
    float minValue = 0.0f;
    float maxValue = 1.0f;
    /// Called with the new value whenever it changes through the pointer or SetValue.
    UIEvent<float> onValueChanged;

    // Look, for the renderer: the track fills the rectangle, the fill runs from the start to
    // the handle's centre (nothing at the minimum), the handle is a square as wide as the
    // track is high and stays inside the rectangle at either end of the range.
    std::string trackSprite;
    std::string fillSprite;
    std::string handleSprite;
    Color trackColor{0.25f, 0.22f, 0.35f, 1.0f};
    Color fillColor{0.55f, 0.82f, 0.45f, 1.0f};
    Color handleColor = Color::white();

    float value() const { return value_; }
    /// Clamps `v` to the range; calls onValueChanged when the value changed.
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    /// Value as a fraction 0..1 of the range.
    float normalizedValue() const;

    /// Screen rectangles of the fill and the handle, both within `screenRect` (when it is
    /// longer than it is thick).
    Rect fillRect() const;
    Rect handleRect() const;

    void OnPointerDown(Vector2 position) override;
    void OnPointerDrag(Vector2 position) override;

  private:
    void Follow(Vector2 position);
    float value_ = 0.0f;
};

}  // namespace host
