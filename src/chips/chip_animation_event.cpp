/*
 * Turns named events from a clip into actions on the object: cross-fading to another clip, playing
 * a sound or removing the object.
 */
#include "chips/chip_animation_event.hpp"

#include "host/node.hpp"
#include "services/audio_assistant.hpp"

namespace Zarvo {

void ChipAnimationEvent::PlayAnimation(const std::string& name) {
    // An object without a clip player ignores the request.
    if (auto* anim = node().GetComponent<host::Animation>()) anim->CrossFade(name, 0.2f);
}

void ChipAnimationEvent::DestroySelf() {
    node().Destroy();
}

void ChipAnimationEvent::SoundShot(const std::string& name) {
    AudioAssistant::Shot(name);
}

// The name comparison is exact and case-sensitive, and DestroySelf disregards its argument.
void ChipAnimationEvent::OnAnimationEvent(std::string_view function, std::string_view argument) {
    if (function == "PlayAnimation") {
        PlayAnimation(std::string(argument));
    } else if (function == "DestroySelf") {
        DestroySelf();
    } else if (function == "SoundShot") {
        SoundShot(std::string(argument));
    }
}

}  // namespace Zarvo
