#pragma once

#include "host/audio.hpp"
#include "host/resources.hpp"
#include "services/audio_assistant.hpp"

#include <string>
#include <vector>

namespace Zarvo {

/// Every sound of the game, made at start-up: a file sounds/<name>.wav or .ogg in the content
/// folder when there is one (decoded by the audio device), otherwise synthesised from its
/// recipe in sounds/recipes.json.
///
/// Music tracks are named after the pages' `soundtrack`: "map" for the level map and the
/// pages around it, "level" for play.
class SoundBank {
  public:
    static constexpr const char* kRecipesPath = "sounds/recipes.json";

    /// The effect names the game plays (AudioAssistant::Shot), the combo feedback sounds
    /// ("ComboGood", "ComboGreat", "ComboExcellent", "ComboAmazing") included.
    static const std::vector<std::string>& EffectNames();
    /// The music tracks the pages name: "map", "level".
    static const std::vector<std::string>& TrackNames();

    struct Contents {
        std::vector<AudioAssistant::Sound> sounds;
        std::vector<AudioAssistant::MusicTrack> tracks;
        /// "file: what is wrong", for every fault of the content (a broken recipe, a name the
        /// game needs that has neither a file nor a recipe, a file the device cannot decode).
        std::vector<std::string> faults;
    };

    /// Makes every sound and registers it with `audio`. Faults never stop it: what can be
    /// made is made, and the rest stays silent.
    static Contents Build(const host::Resources& content, host::Audio& audio);

    /// Build with the assistant's device, replaces its `sounds` and `tracks`, and logs each
    /// fault as a warning. Returns the faults.
    static std::vector<std::string> LoadInto(AudioAssistant& assistant,
                                             const host::Resources& content);
};

}  // namespace Zarvo
