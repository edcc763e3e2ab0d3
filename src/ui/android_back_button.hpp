#pragma once

#include "host/component.hpp"

#include <cstdint>

namespace host {
class UIButton;
}

namespace Zarvo {

/// Presses the button on its own node when the device's back key (Escape on desktops) goes
/// down. Every active back button fires; a page that needs one carries one.
class AndroidBackButton : public host::Component {
  public:
    /// The button on this node, taken at creation (may be null: the key then does nothing).
    host::UIButton* button = nullptr;

    void Awake() override;
    void OnEnable() override;
    void Update() override;

  private:
    /// Frame on which this became active. A back button that a press of the key itself
    /// brought on screen (the page it opened) waits for the next press.
    std::uint64_t enabledFrame_ = 0;
};

}  // namespace Zarvo
