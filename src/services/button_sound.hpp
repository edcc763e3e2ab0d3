#pragma once

#include "host/component.hpp"

namespace Zarvo {

/// Gives the button on its node the "UIButton" click sound.
class ButtonSound : public host::Component {
  public:
    void Start() override;
};

}  // namespace Zarvo
