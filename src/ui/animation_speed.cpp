/*
 * Sets pace, clock and phase on the node's animation player as it starts the clip; without that
 * clip nothing plays.
 */
#include "ui/animation_speed.hpp"

#include "host/animation.hpp"
#include "host/node.hpp"

namespace Zarvo {

void AnimationSpeed::Start() {
    anim = node().GetComponent<host::Animation>();
    if (!anim || !anim->HasClip(state)) return;
    anim->speed = speed;
    anim->useRealTime = realTimeScale;
    anim->Play(state);
    anim->SetNormalizedTime(state, offset);
}

}  // namespace Zarvo
