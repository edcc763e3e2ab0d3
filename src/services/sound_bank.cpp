/*
 * Builds the lists of effects and music tracks from sound files, with synthesis from recipes for
 * names that have no usable file. Prepare loads the files and, for the rest, leaves an entry
 * without a clip and adds a job. A job only computes samples and never touches the audio output;
 * Deliver registers the result and fills the waiting entry. Build runs these steps in one go, and
 * LoadInto hands the lists to the assistant. Problems are gathered as fault texts along the way
 * and do not stop the other sounds.
 */
#include "services/sound_bank.hpp"

#include "host/log.hpp"
#include "services/sound_recipes.hpp"
#include "services/sound_synth.hpp"

#include <algorithm>
#include <optional>
#include <set>

namespace Zarvo {

namespace {

bool Contains(const std::vector<std::string>& list, const std::string& name) {
    return std::find(list.begin(), list.end(), name) != list.end();
}

/// The stems of the sound files in sounds/, each once, the .wav taken before the .ogg.
std::vector<std::string> SoundFileStems(const host::Resources& content) {
    // The set merges hit.wav and hit.ogg into one "hit" and sorts the names, so extra effects come
    // out in the same order whatever order the files are listed in.
    std::set<std::string> stems;
    for (const char* ext : {".wav", ".ogg"}) {
        for (const std::string& path : content.ListFiles("sounds", ext)) {
            const std::size_t slash = path.rfind('/');
            const std::string file = slash == std::string::npos ? path : path.substr(slash + 1);
            // Both extensions are four characters long, dot included; an extension of another
            // length would need a different cut.
            stems.insert(file.substr(0, file.size() - 4));
        }
    }
    return {stems.begin(), stems.end()};
}

/// The clip of sounds/<name>.wav or .ogg, or nothing when neither exists or can be decoded.
std::optional<host::AudioClip> LoadFile(const host::Resources& content, host::Audio& audio,
                                        const std::string& name, std::vector<std::string>& faults) {
    for (const char* ext : {".wav", ".ogg"}) {
        const std::string path = "sounds/" + name + ext;
        const std::optional<std::string> bytes = content.LoadText(path);
        if (!bytes) continue;
        // A file that cannot be decoded is noted and the loop goes on, so a broken .wav still lets
        // the .ogg of the same name play.
        if (host::AudioClip clip = audio.LoadClip(name, *bytes, ext)) return clip;
        faults.push_back(path + ": cannot be decoded; the synthesised sound plays instead");
    }
    return std::nullopt;
}

}  // namespace

const std::vector<std::string>& SoundBank::EffectNames() {
    // These names are matched exactly against file stems and recipe names, so spellings such as
    // "TimeWarrning" and "JellyrHit" are keys. Changing one here alone would separate it from its
    // file or recipe. Prepare tries every name listed, and one without either source is reported
    // as a fault.
    static const std::vector<std::string> names{"Buy",
                                                "UIButton",
                                                "SwapSuccess",
                                                "SwapFailed",
                                                "Shuffle",
                                                "TargetIsReached",
                                                "NoMoreMoves",
                                                "TimeWarrning",
                                                "YouWin",
                                                "YouLose",
                                                "ChipCrush",
                                                "StoneCrush",
                                                "SugarCrush",
                                                "BombCrush",
                                                "CrossBombCrush",
                                                "ColorBombCrush",
                                                "RainbowHeartCrush",
                                                "LadybirdCreate",
                                                "LadybirdCrush",
                                                "BlockHit",
                                                "BlockCrush",
                                                "JellyrHit",
                                                "JellyCrush",
                                                "WeedCreate",
                                                "WeedCrush",
                                                "MagicFinger",
                                                "ChipHit",
                                                "ComboGood",
                                                "ComboGreat",
                                                "ComboExcellent",
                                                "ComboAmazing"};
    return names;
}

const std::vector<std::string>& SoundBank::TrackNames() {
    static const std::vector<std::string> names{"map", "level"};
    return names;
}

// Makes the buffers that Render and RenderPart fill in place: one for a track, or one per variant
// in the same order, so clips[i] belongs to variants[i].
std::vector<host::PcmClip> SoundBank::Job::Silent() const {
    std::vector<host::PcmClip> clips;
    if (isTrack) {
        clips.push_back(SilentTrack(track, sampleRate));
    } else {
        for (const EffectRecipe& variant : variants)
            clips.push_back(SilentEffect(variant, sampleRate));
    }
    return clips;
}

void SoundBank::Job::Render(std::vector<host::PcmClip>& clips, std::stop_token stop) const {
    if (isTrack) {
        if (!clips.empty()) RenderTrack(track, clips.front(), stop);
    } else {
        for (std::size_t i = 0; i < clips.size() && i < variants.size(); ++i) {
            // For effects a stop is noticed only between variants, so the one being rendered is
            // finished first. A track gets the token itself.
            if (stop.stop_requested()) break;
            RenderEffect(variants[i], clips[i]);
        }
    }
    // A stopped render gives back no clips at all, so partly filled buffers are not mistaken for
    // finished sound.
    if (stop.stop_requested()) clips.clear();
}

// Renders in slices and returns true once the job is done. The caller keeps next between calls,
// starting from 0, and passes the same clips each time. For effects the budget counts samples and
// is checked after each variant, so a call renders at least one. With three variants of 3000
// samples and a budget of 5000, the first call renders two (5000, 2000, -1000) and returns false;
// the second renders the last and returns true.
bool SoundBank::Job::RenderPart(std::vector<host::PcmClip>& clips, std::size_t& next,
                                long budget) const {
    if (isTrack) return clips.empty() || RenderTrackPart(track, clips.front(), next, budget);
    while (next < clips.size() && next < variants.size()) {
        RenderEffect(variants[next], clips[next]);
        // A clip without samples still costs 1, so the budget shrinks with every variant.
        budget -= std::max(static_cast<long>(clips[next].samples.size()), 1L);
        ++next;
        if (budget <= 0) break;
    }
    return next >= clips.size() || next >= variants.size();
}

// Does the whole job on the calling thread; RenderPart is the way to spread the work over several
// calls.
std::vector<host::PcmClip> SoundBank::Job::Synthesize() const {
    std::vector<host::PcmClip> clips = Silent();
    Render(clips);
    return clips;
}

SoundBank::Plan SoundBank::Prepare(const host::Resources& content, host::Audio& audio) {
    Plan plan;
    Contents& out = plan.contents;
    SoundRecipes recipes;
    if (const std::optional<std::string> text = content.LoadText(kRecipesPath)) {
        // Without the recipe text, recipes stays empty and loading goes on: names with a file
        // still play, and the others each add a fault below.
        recipes = SoundRecipes::Parse(*text, kRecipesPath, out.faults);
    } else {
        out.faults.push_back(std::string(kRecipesPath) + ": missing; only sound files will play");
    }

    // Built-in names come first, then those found only in recipes. Contains keeps each name
    // single, so there is one entry and at most one job per name in each list.
    std::vector<std::string> trackNames = TrackNames();
    for (const TrackRecipe& t : recipes.tracks) {
        if (!Contains(trackNames, t.name)) trackNames.push_back(t.name);
    }
    std::vector<std::string> effectNames = EffectNames();
    for (const SoundRecipes::Effect& e : recipes.effects) {
        if (!Contains(effectNames, e.name)) effectNames.push_back(e.name);
    }
    // A file with a name no recipe knows is a designer's extra effect.
    for (const std::string& stem : SoundFileStems(content)) {
        // Track names are tested too, otherwise a file such as map.ogg would also become an
        // effect.
        if (!Contains(effectNames, stem) && !Contains(trackNames, stem))
            effectNames.push_back(stem);
    }

    for (const std::string& name : effectNames) {
        AudioAssistant::Sound sound{name, {}};
        // A file wins over a recipe and gives the effect a single clip, while a recipe gives one
        // clip per variant.
        if (auto file = LoadFile(content, audio, name, out.faults)) {
            sound.clips.push_back(*file);
        } else {
            auto recipe =
                std::find_if(recipes.effects.begin(), recipes.effects.end(),
                             [&](const SoundRecipes::Effect& e) { return e.name == name; });
            if (recipe == recipes.effects.end()) {
                out.faults.push_back(std::string(kRecipesPath) + ": no recipe for the effect \"" +
                                     name + "\" and no sounds/" + name + ".wav or .ogg");
                // With neither file nor recipe the name gets no entry at all, so an entry without
                // clips always has a job that will fill it.
                continue;
            }
            Job job;
            job.name = name;
            // The job is used after this function returns, when the local recipes no longer
            // exists, so it must hold its recipe data itself and not point into them.
            job.variants = recipe->variants;
            job.sampleRate = recipes.sampleRate;
            plan.jobs.push_back(std::move(job));
        }
        // The entry is added even while its clips are still to be made, because Deliver looks for
        // it by name and does not create one.
        out.sounds.push_back(std::move(sound));
    }

    for (const std::string& name : trackNames) {
        // Left empty when the track has to be synthesised; Deliver recognises a waiting track by
        // this.
        host::AudioClip clip;
        if (auto file = LoadFile(content, audio, name, out.faults)) {
            clip = *file;
        } else {
            auto recipe = std::find_if(recipes.tracks.begin(), recipes.tracks.end(),
                                       [&](const TrackRecipe& t) { return t.name == name; });
            if (recipe == recipes.tracks.end()) {
                out.faults.push_back(std::string(kRecipesPath) + ": no recipe for the track \"" +
                                     name + "\" and no sounds/" + name + ".wav or .ogg");
                continue;
            }
            Job job;
            job.name = name;
            job.isTrack = true;
            job.track = *recipe;
            job.sampleRate = recipes.sampleRate;
            plan.jobs.push_back(std::move(job));
        }
        out.tracks.push_back({name, clip});
    }
    return plan;
}

// Fills the waiting entry for the job's name and returns false when there is none, for example
// when the same job is delivered twice. Entries that already hold a clip are not overwritten. The
// lists are parameters, so they may be a plan's own or those already handed to an assistant.
bool SoundBank::Deliver(const Job& job, std::vector<host::PcmClip> clips, host::Audio& audio,
                        std::vector<AudioAssistant::Sound>& sounds,
                        std::vector<AudioAssistant::MusicTrack>& tracks) {
    if (job.isTrack) {
        auto track = std::find_if(tracks.begin(), tracks.end(),
                                  [&](const auto& t) { return t.name == job.name && !t.track; });
        // An empty set, as left by a stopped render, keeps the track waiting. For an effect an
        // empty set adds nothing but still returns true.
        if (track == tracks.end() || clips.empty()) return false;
        track->track = audio.AddClip(job.name, std::move(clips.front()));
        return true;
    }
    auto sound = std::find_if(sounds.begin(), sounds.end(),
                              [&](const auto& s) { return s.name == job.name && s.clips.empty(); });
    if (sound == sounds.end()) return false;
    for (host::PcmClip& pcm : clips)
        sound->clips.push_back(audio.AddClip(job.name, std::move(pcm)));
    return true;
}

SoundBank::Contents SoundBank::Build(const host::Resources& content, host::Audio& audio) {
    Plan plan = Prepare(content, audio);
    for (const Job& job : plan.jobs)
        Deliver(job, job.Synthesize(), audio, plan.contents.sounds, plan.contents.tracks);
    // The move is written out because contents is a member of a local object, and return moves
    // only whole locals by itself.
    return std::move(plan.contents);
}

std::vector<std::string> SoundBank::LoadInto(AudioAssistant& assistant,
                                             const host::Resources& content) {
    // Clips are created on the assistant's own output, the one that will play them.
    Contents contents = Build(content, assistant.output());
    // Both lists are replaced as a whole, so sounds the assistant held before are dropped, not
    // merged.
    assistant.sounds = std::move(contents.sounds);
    assistant.tracks = std::move(contents.tracks);
    for (const std::string& fault : contents.faults)
        host::Log::Warning(fault);
    // The faults are returned as well as logged, so a caller can act on them.
    return contents.faults;
}

}  // namespace Zarvo
