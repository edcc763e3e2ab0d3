/*
 * Looks up a widget's canvas and colours afresh on each call, caching nothing.
 */
#include "host/ui_widget.hpp"

#include "host/node.hpp"
#include "host/ui_button.hpp"
#include "host/ui_canvas.hpp"
#include "host/ui_image.hpp"

namespace host {

UICanvas* UIWidget::canvas() const {
    return canvas_.get();
}

Color UIWidget::worldTint() const {
    return node().worldTint();
}

// Drops both flags, so a widget disabled mid-press does not come back reporting a press.
void UISelectable::OnDisable() {
    hovered_ = false;
    pressed_ = false;
}

Color UIImage::drawColor() const {
    Color c = color * worldTint();
    if (const UIButton* button = node().GetComponent<UIButton>()) c = c * button->stateColor();
    return c;
}

}  // namespace host
