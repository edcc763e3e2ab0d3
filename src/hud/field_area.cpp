/*
 * Measures an interface rectangle against its parent's and keeps the result in class-wide fields.
 * They are a snapshot from the last UpdateParameters call, so a later layout change needs another.
 */
#include "hud/field_area.hpp"

#include "host/node.hpp"
#include "host/ui_rect.hpp"

namespace Zarvo {

FieldArea* FieldArea::main_ = nullptr;
host::Vector2 FieldArea::position;
host::Vector2 FieldArea::size;
host::Vector2 FieldArea::screen_size;

FieldArea* FieldArea::main() {
    return main_;
}

void FieldArea::Awake() {
    if (!rect) rect = node().GetComponent<host::UIRect>();
}

void FieldArea::OnEnable() {
    main_ = this;
    UpdateParameters();
}

void FieldArea::OnDestroy() {
    if (main_ == this) main_ = nullptr;
}

void FieldArea::UpdateParameters() {
    const host::UIRect* r = rect.get();
    if (!r) return;
    size = {r->screenRect.width, r->screenRect.height};
    const host::Node* parent = node().parent();
    const host::UIRect* around = parent ? parent->GetComponent<host::UIRect>() : nullptr;
    const host::Rect outer = around ? around->screenRect : r->screenRect;
    screen_size = {outer.width, outer.height};
    // Zero without a parent rectangle. Area and parent centres at (360, 700) and (360, 640) give
    // (0, 60).
    position = r->screenRect.center() - outer.center();
}

}  // namespace Zarvo
