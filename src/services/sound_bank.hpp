#pragma once

#include "host/audio.hpp"
#include "host/resources.hpp"
#include "services/audio_assistant.hpp"
#include "services/sound_synth.hpp"

#include <stop_token>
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

    /// One sound to synthesise: the variants of an effect, or a music track. Needs nothing but
    /// itself, so it can be made away from the audio device.
    struct Job {
        std::string name;
        bool isTrack = false;
        std::vector<EffectRecipe> variants;  ///< an effect's
        TrackRecipe track;                   ///< a track's
        int sampleRate = 44100;

        /// The clips: one per variant of an effect, one for a track.
        std::vector<host::PcmClip> Synthesize() const;
        /// Render a part at a time, for a page with no threads: from step `next` (an
        /// effect's variant, a track's note) on, about `budget` samples of sound, at least
        /// one step; true once the clips (made by Silent) hold the whole sound.
        bool RenderPart(std::vector<host::PcmClip>& clips, std::size_t& next, long budget) const;
        /// Synthesize in two halves: silent clips of the right lengths, allocated by the
        /// caller's thread, then the sound rendered into them on any thread. Rendering
        /// leaves no clips at all once `stop` is asked to, which it heeds between variants
        /// and between a track's notes.
        std::vector<host::PcmClip> Silent() const;
        void Render(std::vector<host::PcmClip>& clips, std::stop_token stop = {}) const;
    };

    /// The half of Build that needs the device: reads the recipes and registers the sound
    /// files. `contents` lists every sound and track Build would give, those still to be
    /// synthesised without clips; `jobs` makes them, effects first, in that order.
    struct Plan {
        Contents contents;
        std::vector<Job> jobs;
    };
    static Plan Prepare(const host::Resources& content, host::Audio& audio);
    /// Registers a job's clips with `audio` and puts them in `sounds` or `tracks` under the
    /// job's name. Returns whether an entry took them.
    static bool Deliver(const Job& job, std::vector<host::PcmClip> clips, host::Audio& audio,
                        std::vector<AudioAssistant::Sound>& sounds,
                        std::vector<AudioAssistant::MusicTrack>& tracks);

    /// Makes every sound and registers it with `audio`. Faults never stop it: what can be
    /// made is made, and the rest stays silent.
    static Contents Build(const host::Resources& content, host::Audio& audio);

    /// Build with the assistant's device, replaces its `sounds` and `tracks`, and logs each
    /// fault as a warning. Returns the faults.
    static std::vector<std::string> LoadInto(AudioAssistant& assistant,
                                             const host::Resources& content);
};

}  // namespace Zarvo
