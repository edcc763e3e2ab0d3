/*
 * Adds a click sound to the button on its own node at start; without a button it does nothing.
 */
#include "services/button_sound.hpp"

#include "host/node.hpp"
#include "host/ui_button.hpp"
#include "services/audio_assistant.hpp"

namespace Zarvo {

void ButtonSound::Start() {
    if (host::UIButton* button = node().GetComponent<host::UIButton>())
        button->onClick += [] { AudioAssistant::Shot("UIButton"); };
}

}  // namespace Zarvo
