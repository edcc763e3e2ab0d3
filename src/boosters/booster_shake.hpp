#pragma once

#include "boosters/booster_button.hpp"
#include "host/component.hpp"
#include "host/routine.hpp"
#include "host/weak.hpp"

namespace Zarvo {

/// The shaker: shuffles the board at once, one shake at a time, and is spent when its shuffle
/// ends. It sits on its button's object and runs on the button's message "BoosterActivate".
class BoosterShake : public host::Component, public IBoosterMessage {
  public:
    host::Weak<BoosterButton> booster;
    /// A shake is running.
    static bool busy;

    void BoosterActivate();
    host::Routine CreatingBombs();

    void OnBoosterMessage(std::string_view name) override;
    void OnDestroy() override;
};

}  // namespace Zarvo
