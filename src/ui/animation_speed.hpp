#pragma once

#include "host/component.hpp"

#include <string>

namespace host {
class Animation;
}

namespace Zarvo {

/// Starts an idle loop at its own pace and phase, so a row of identical decorations (jelly,
/// map props) does not move in lockstep. Owners may set `speed` and `offset` before the first
/// frame.
class AnimationSpeed : public host::Component {
  public:
    /// Multiplier of the clip's playback rate.
    float speed = 1.0f;
    /// Where the clip starts, as a fraction of its length.
    float offset = 0.0f;
    /// Keep playing while game time is frozen (paused pages).
    bool realTimeScale = false;
    /// The animation player on the same node.
    host::Animation* anim = nullptr;
    /// The clip to loop: the template's default clip.
    std::string state;

    void Start() override;
};

}  // namespace Zarvo
