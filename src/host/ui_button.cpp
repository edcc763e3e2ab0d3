/*
 * Derives the button's look from its live interaction flags on each query and turns a release over
 * it into a click.
 */
#include "host/ui_button.hpp"

namespace host {

UIButton::State UIButton::state() const {
    if (!IsInteractable()) return State::Disabled;
    // Dragging off while pressed shows Normal; sliding back shows Pressed again.
    if (pressed() && hovered()) return State::Pressed;
    if (hovered()) return State::Highlighted;
    return State::Normal;
}

Color UIButton::stateColor() const {
    switch (state()) {
        case State::Normal:
            return normalColor;
        case State::Highlighted:
            return highlightedColor;
        case State::Pressed:
            return pressedColor;
        case State::Disabled:
            return disabledColor;
    }
    return normalColor;
}

void UIButton::Click() {
    if (IsInteractable()) onClick.Invoke();
}

void UIButton::OnPointerUp(Vector2, bool over) {
    if (over) Click();
}

}  // namespace host
