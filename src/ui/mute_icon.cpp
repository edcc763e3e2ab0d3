/*
 * Picks one of two sprites from the audio assistant's mute flag; without an assistant it shows
 * `on`.
 */
#include "ui/mute_icon.hpp"

#include "host/node.hpp"
#include "host/ui_image.hpp"
#include "services/audio_assistant.hpp"

namespace Zarvo {

void MuteIcon::Awake() {
    // An image assigned before Awake is kept.
    if (!image.get()) image = node().GetComponent<host::UIImage>();
}

void MuteIcon::UpdateIcon() {
    host::UIImage* picture = image.get();
    if (!picture) return;
    const bool muted = AudioAssistant::main && AudioAssistant::main->mute;
    picture->sprite = muted ? off : on;
}

}  // namespace Zarvo
