#pragma once

#include "services/sound_synth.hpp"

#include <string>
#include <string_view>
#include <vector>

namespace Zarvo {

/// The sound recipes of the content folder (sounds/recipes.json), read into synthesiser
/// input. The file format is described at the top of sound_recipes.cpp.
struct SoundRecipes {
    struct Effect {
        std::string name;
        /// One recipe per variant; a play picks one at random.
        std::vector<EffectRecipe> variants;
    };

    int sampleRate = 44100;
    std::vector<Effect> effects;
    std::vector<TrackRecipe> tracks;

    /// Reads `text` (the file at `path`, named in messages). Every fault is appended to
    /// `faults` as "path: where: what"; an effect or track with a fault is left out, the
    /// others are kept. A file that is not JSON gives one fault with its line.
    static SoundRecipes Parse(std::string_view text, std::string_view path,
                              std::vector<std::string>& faults);
};

}  // namespace Zarvo
