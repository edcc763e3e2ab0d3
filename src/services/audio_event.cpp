/*
 * Passes an animation event on as a sound effect when its function name is exactly "SoundShot";
 * other events are ignored.
 */
#include "services/audio_event.hpp"

#include "services/audio_assistant.hpp"

namespace Zarvo {

void AudioEvent::SoundShot(const std::string& clip) {
    AudioAssistant::Shot(clip);
}

void AudioEvent::OnAnimationEvent(std::string_view function, std::string_view argument) {
    if (function == "SoundShot") SoundShot(std::string(argument));
}

}  // namespace Zarvo
