#include "hud/hud_layout.hpp"

#include "host/node.hpp"
#include "host/ui_rect.hpp"

namespace Zarvo {

namespace {

void CopyPlace(host::UIRect& to, const host::UIRect& from) {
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

bool HudLayout::Apply() {
    for (const host::Weak<host::Node>& frame : frames) {
        const host::Node* shown = frame.get();
        if (!shown || !shown->activeInHierarchy()) continue;
        const std::array<std::pair<const char*, host::UIRect*>, 4> parts = {
            {{"Panel", panel.get()},
             {"Boosters", boosters.get()},
             {"Field", field.get()},
             {"Field", combo.get()}}};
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
