#pragma once

#include "host/math.hpp"
#include "host/ui_event.hpp"
#include "host/ui_widget.hpp"

namespace host {

/// A press target. A click is a press that starts on the button and is released over it,
/// while it is interactable. Its look is the image on the same node, tinted by the state.
class UIButton : public UISelectable {
  public:
    enum class State { Normal, Highlighted, Pressed, Disabled };

    UIEvent<> onClick;

    Color normalColor = Color::white();
    Color highlightedColor{0.95f, 0.95f, 0.95f, 1.0f};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    State state() const;
    /// The tint of the current state.
    Color stateColor() const;

    /// Fires `onClick` as a completed press would (e.g. from the back key); nothing when the
    /// button is not interactable.
    void Click();

    void OnPointerUp(Vector2 position, bool over) override;
};

}  // namespace host
