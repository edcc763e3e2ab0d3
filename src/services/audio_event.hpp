#pragma once

#include "host/animation.hpp"
#include "host/component.hpp"

#include <string>
#include <string_view>

namespace Zarvo {

/// Lets clips played on this node sound effects: an animation event "SoundShot" with the
/// effect name as its argument plays it through AudioAssistant::Shot.
class AudioEvent : public host::Component, public host::AnimationEventListener {
  public:
    void SoundShot(const std::string& clip);

    void OnAnimationEvent(std::string_view function, std::string_view argument) override;
};

}  // namespace Zarvo
