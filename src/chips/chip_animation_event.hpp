#pragma once

#include "host/animation.hpp"
#include "host/component.hpp"

#include <string>
#include <string_view>

namespace Zarvo {

/// Receives the events placed inside a chip's clips: "PlayAnimation" (argument: a clip
/// name), "DestroySelf" and "SoundShot" (argument: a sound name). Other events are ignored.
class ChipAnimationEvent : public host::Component, public host::AnimationEventListener {
  public:
    /// Cross-fades the object's clip player to `name` over 0.2 seconds.
    void PlayAnimation(const std::string& name);
    /// Removes its own object.
    void DestroySelf();
    void SoundShot(const std::string& name);

    void OnAnimationEvent(std::string_view function, std::string_view argument) override;
};

}  // namespace Zarvo
