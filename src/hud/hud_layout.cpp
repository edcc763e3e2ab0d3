/*
 * Copies the rectangles of the visible frame's empty slots onto the real interface parts. Enabling
 * the component or resizing the screen leads to Apply, which refreshes the orientation masks,
 * takes the first frame active in the hierarchy and looks its slots up by name.
 */
#include "hud/hud_layout.hpp"

#include "host/node.hpp"
#include "host/ui_rect.hpp"
#include "ui/screen_orientation_mask.hpp"
#include "ui/ui_assistant.hpp"

namespace Zarvo {

namespace {

void CopyPlace(host::UIRect& to, const host::UIRect& from) {
    // A place that already matches is not written again, so a repeated Apply leaves the part
    // untouched.
    if (to.anchorMin == from.anchorMin && to.anchorMax == from.anchorMax &&
        to.offsetMin == from.offsetMin && to.offsetMax == from.offsetMax && to.pivot == from.pivot)
        return;
    to.anchorMin = from.anchorMin;
    to.anchorMax = from.anchorMax;
    to.offsetMin = from.offsetMin;
    to.offsetMax = from.offsetMax;
    to.pivot = from.pivot;
}

}  // namespace

void HudLayout::Awake() {
    // The listener holds only a weak reference, so a call that finds the component gone does
    // nothing.
    host::Weak<HudLayout> self(this);
    resizeListener_ = UIAssistant::onScreenResize.AddListener([self] {
        if (HudLayout* layout = self.get()) layout->Apply();
    });
}

void HudLayout::OnDestroy() {
    UIAssistant::onScreenResize.RemoveListener(resizeListener_);
}

bool HudLayout::Apply() {
    // The masks listen to resizes too; which of us hears one first is not ours to know.
    for (const host::Weak<host::Node>& frame : frames) {
        const host::Node* shown = frame.get();
        const host::Node* holder = shown ? shown->parent() : nullptr;
        if (auto* mask = holder ? holder->GetComponent<ScreenOrientationMask>() : nullptr)
            mask->UpdateContent();
    }
    for (const host::Weak<host::Node>& frame : frames) {
        const host::Node* shown = frame.get();
        if (!shown || !shown->activeInHierarchy()) continue;
        const std::array<std::pair<const char*, host::UIRect*>, 4> parts = {
            {{"Panel", panel.get()},
             {"Boosters", boosters.get()},
             {"Field", field.get()},
             {"Field", combo.get()}}};
        // The combo part reads the "Field" slot too, so it stays on the board area. A missing part
        // or slot is skipped and keeps its old place; Apply still returns true.
        for (const auto& [name, part] : parts) {
            const host::Node* slot = shown->FindChild(name);
            const host::UIRect* place = slot ? slot->GetComponent<host::UIRect>() : nullptr;
            if (part && place) CopyPlace(*part, *place);
        }
        return true;
    }
    return false;
}

}  // namespace Zarvo
