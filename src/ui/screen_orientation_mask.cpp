/*
 * Switches a node's direct children on or off by comparing screen width with height, each time the
 * component is enabled and after each resize event.
 */
#include "ui/screen_orientation_mask.hpp"

#include "host/input.hpp"
#include "host/node.hpp"
#include "ui/ui_assistant.hpp"

namespace Zarvo {

void ScreenOrientationMask::UpdateContent() {
    const host::Input& input = host::Input::Get();
    const bool landscape = input.screenWidth > input.screenHeight;
    // One comparison serves both settings: at 720 x 1280 landscape is false, so a Portrait mask
    // gets false == false and shows.
    const bool shown = landscape == (screenOrientation == ScreenOrientation::Landscape);
    for (const auto& child : node().children())
        child->SetActive(shown);
}

void ScreenOrientationMask::Awake() {
    host::Weak<ScreenOrientationMask> self(this);
    listener_ = UIAssistant::onScreenResize.AddListener([self] {
        if (ScreenOrientationMask* mask = self.get()) mask->UpdateContent();
    });
}

void ScreenOrientationMask::OnDestroy() {
    UIAssistant::onScreenResize.RemoveListener(listener_);
}

}  // namespace Zarvo
