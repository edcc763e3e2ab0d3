#include "ui/android_back_button.hpp"

#include "host/input.hpp"
#include "host/node.hpp"
#include "host/time.hpp"
#include "host/ui_button.hpp"

namespace Zarvo {

void AndroidBackButton::Awake() {
    button = node().GetComponent<host::UIButton>();
}

void AndroidBackButton::OnEnable() {
    enabledFrame_ = host::Time::frameCount();
}

void AndroidBackButton::Update() {
    if (!host::Input::Get().backPressed || !button) return;
    // Components update in creation order, so a back button shown by this very key press
    // (a page change from an earlier back button) would otherwise fire in the same frame
    // and carry the one press through several pages.
    if (enabledFrame_ >= host::Time::frameCount()) return;
    button->Click();
}

}  // namespace Zarvo
