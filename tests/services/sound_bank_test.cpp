/*
 * Checks the sound bank in two ways: against the content folder named by MATCH3_SOURCE_CONTENT,
 * and against small in-memory folders that each stage one situation. The fixture builds the bank
 * once for its suite, and most of its tests only read that result: they take a clip from the built
 * contents, look up its samples by id in the recording device and measure them with the helpers at
 * the top. The slice test shares just the content folder and prepares jobs on a device of its own.
 * The plain tests build or load everything from scratch.
 */
#include "services/sound_bank.hpp"

#include "host/audio.hpp"
#include "host/key_value_store.hpp"
#include "host/log.hpp"
#include "host/node.hpp"
#include "host/resources.hpp"
#include "host/scene.hpp"
#include "services/audio_assistant.hpp"
#include "services/sound_bank_loader.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace Zarvo {
namespace {

// A missing clip is recorded as a failure but does not stop the test, so the caller still needs
// something to refer to. The empty clip is static because the function returns a reference, which
// must outlive the call.
const host::PcmClip& PcmOf(const host::RecordingAudio& audio, const host::AudioClip& clip) {
    const host::PcmClip* pcm = audio.Pcm(clip.id);
    EXPECT_NE(pcm, nullptr) << clip.name;
    static const host::PcmClip none;
    return pcm ? *pcm : none;
}

float Peak(const std::vector<float>& s) {
    float p = 0.0f;
    for (float v : s)
        p = std::max(p, std::fabs(v));
    return p;
}

float Rms(const std::vector<float>& s) {
    // Summed in double so that adding many small squares does not lose precision. An empty list
    // gives 0 instead of dividing zero by zero.
    double sum = 0.0;
    for (float v : s)
        sum += static_cast<double>(v) * v;
    return s.empty() ? 0.0f : static_cast<float>(std::sqrt(sum / static_cast<double>(s.size())));
}

// Two views of a sound: its spectrum (energy at 32 pitches from 60 Hz to 12 kHz, by the
// Goertzel filter) and its loudness over time (20 ms windows).
std::vector<float> Spectrum(const std::vector<float>& s, int rate) {
    std::vector<float> out;
    for (int band = 0; band < 32; ++band) {
        // The pitches are spaced by a constant ratio, as hearing is: 200 to the power 1/31 is
        // about 1.19, roughly three semitones. Band 0 gives 60 Hz and band 31 gives 60 × 200 =
        // 12000 Hz.
        const double f = 60.0 * std::pow(200.0, band / 31.0);
        const double k = 2.0 * std::cos(2.0 * 3.14159265358979 * f / rate);
        double a = 0.0, b = 0.0;
        for (float v : s) {
            // A resonator tuned to f: each output depends on the two before it, so b must take the
            // old value of a before a is overwritten.
            const double c = v + k * a - b;
            b = a;
            a = c;
        }
        // Rounding can push a near-zero energy slightly below zero, and its square root would be
        // NaN; the max prevents that. The result grows with the length and volume of the sound,
        // which is harmless because Similarity ignores scale.
        out.push_back(static_cast<float>(std::sqrt(std::max(0.0, a * a + b * b - k * a * b))));
    }
    return out;
}

// At 44100 Hz a window is 882 samples. A remainder shorter than a window is dropped, so a sound
// under 20 ms gives an empty list. The rate must be at least 50, or the window would be 0 and the
// loop would not advance.
std::vector<float> Loudness(const std::vector<float>& s, int rate) {
    const std::size_t window = static_cast<std::size_t>(rate / 50);
    std::vector<float> out;
    for (std::size_t at = 0; at + window <= s.size(); at += window) {
        std::vector<float> part(s.begin() + static_cast<long>(at),
                                s.begin() + static_cast<long>(at + window));
        out.push_back(Rms(part));
    }
    return out;
}

// Cosine similarity: 1 for the same shape at any volume, 0 when nothing overlaps. The lists are
// taken by value because the shorter one is padded with zeros, so extra length counts as a
// difference: {1} against {1, 1} gives 1 / sqrt(1 × 2), about 0.71. An all-zero or empty list
// scores 0.
float Similarity(std::vector<float> a, std::vector<float> b) {
    const std::size_t n = std::max(a.size(), b.size());
    a.resize(n, 0.0f);
    b.resize(n, 0.0f);
    double ab = 0.0, aa = 0.0, bb = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        ab += static_cast<double>(a[i]) * b[i];
        aa += static_cast<double>(a[i]) * a[i];
        bb += static_cast<double>(b[i]) * b[i];
    }
    return aa == 0.0 || bb == 0.0 ? 0.0f : static_cast<float>(ab / std::sqrt(aa * bb));
}

// The members are static because the suite hooks run once, outside any test object. Tests share
// these objects, so a test that changed them would affect those after it.
struct SoundBankContent : ::testing::Test {
    static void SetUpTestSuite() {
        content = new host::FolderResources(MATCH3_SOURCE_CONTENT);
        audio = new host::RecordingAudio();
        built = new SoundBank::Contents(SoundBank::Build(*content, *audio));
    }
    static void TearDownTestSuite() {
        // Freed in the reverse order of creation, so the contents go before the device and the
        // folder they were built from.
        delete built;
        delete audio;
        delete content;
    }
    static host::FolderResources* content;
    static host::RecordingAudio* audio;
    static SoundBank::Contents* built;
};
host::FolderResources* SoundBankContent::content = nullptr;
host::RecordingAudio* SoundBankContent::audio = nullptr;
SoundBank::Contents* SoundBankContent::built = nullptr;

TEST_F(SoundBankContent, EveryEffectAndTrackTheGameNamesIsMadeWithoutFaults) {
    // Each fault becomes a failure of its own, so one run lists them all.
    for (const std::string& fault : built->faults)
        ADD_FAILURE() << fault;
    for (const std::string& name : SoundBank::EffectNames()) {
        auto it = std::find_if(built->sounds.begin(), built->sounds.end(),
                               [&](const AudioAssistant::Sound& s) { return s.name == name; });
        // Stops the test here because the next line dereferences the iterator.
        ASSERT_NE(it, built->sounds.end()) << name;
        EXPECT_FALSE(it->clips.empty()) << name;
    }
    for (const std::string& name : SoundBank::TrackNames()) {
        auto it = std::find_if(built->tracks.begin(), built->tracks.end(),
                               [&](const AudioAssistant::MusicTrack& t) { return t.name == name; });
        ASSERT_NE(it, built->tracks.end()) << name;
        EXPECT_TRUE(it->track) << name;
    }
}

TEST_F(SoundBankContent, EffectsAreShortSoftEdgedAndUnclipped) {
    for (const AudioAssistant::Sound& sound : built->sounds) {
        for (const host::AudioClip& clip : sound.clips) {
            const host::PcmClip& pcm = PcmOf(*audio, clip);
            // front() and back() below are undefined on an empty clip, so this check has to end
            // the test.
            ASSERT_FALSE(pcm.samples.empty()) << sound.name;
            EXPECT_EQ(pcm.sampleRate, 44100) << sound.name;
            EXPECT_GT(pcm.duration(), 0.04f) << sound.name;
            EXPECT_LT(pcm.duration(), 2.5f) << sound.name;
            // The small allowance covers float rounding in a clip scaled to a peak of exactly 0.8.
            EXPECT_LE(Peak(pcm.samples), 0.8f + 1e-5f) << sound.name;
            EXPECT_EQ(pcm.samples.front(), 0.0f) << sound.name;
            EXPECT_EQ(pcm.samples.back(), 0.0f) << sound.name;
            // No step at either edge: the first and last samples creep away from silence.
            const std::size_t n = pcm.samples.size();
            for (std::size_t i = 0; i < 5; ++i) {
                EXPECT_LT(std::fabs(pcm.samples[i]), 0.02f) << sound.name << " sample " << i;
                EXPECT_LT(std::fabs(pcm.samples[n - 1 - i]), 0.02f) << sound.name;
            }
        }
    }
}

TEST_F(SoundBankContent, NoTwoEffectsSoundAlike) {
    // Alike: the same colour of sound and the same shape in time.
    struct Print {
        std::vector<float> spectrum, loudness;
    };
    std::map<std::string, Print> prints;
    for (const AudioAssistant::Sound& sound : built->sounds) {
        // Only the first clip stands for a sound, so variants of one effect are not compared with
        // each other or with other effects.
        const std::vector<float>& s = PcmOf(*audio, sound.clips.front()).samples;
        prints[sound.name] = {Spectrum(s, 44100), Loudness(s, 44100)};
    }
    for (auto a = prints.begin(); a != prints.end(); ++a) {
        // Starting after a visits each pair once and does not compare a sound with itself.
        for (auto b = std::next(a); b != prints.end(); ++b) {
            const float colour = Similarity(a->second.spectrum, b->second.spectrum);
            const float shape = Similarity(a->second.loudness, b->second.loudness);
            // Both measures must exceed 0.9 to fail. Two sounds with a spectrum similarity of 0.95
            // but a loudness similarity of 0.6 pass, since their rhythm tells them apart.
            EXPECT_FALSE(colour > 0.9f && shape > 0.9f)
                << a->first << " vs " << b->first << ": spectrum " << colour << ", loudness "
                << shape;
        }
    }
}

TEST_F(SoundBankContent, MusicLoopsAreWholeBarsSeamlessAndBelowTheEffects) {
    // Starts at full scale, the highest peak a normalised clip can have, so that real peaks can
    // only lower it.
    float quietestEffectPeak = 1.0f;
    for (const AudioAssistant::Sound& sound : built->sounds) {
        if (sound.name == "ChipHit") continue;  // the landing tick is meant to be faint
        quietestEffectPeak =
            std::min(quietestEffectPeak, Peak(PcmOf(*audio, sound.clips.front()).samples));
    }
    for (const AudioAssistant::MusicTrack& track : built->tracks) {
        const host::PcmClip& pcm = PcmOf(*audio, track.track);
        const std::vector<float>& s = pcm.samples;
        ASSERT_GT(s.size(), 2u) << track.name;
        EXPECT_GE(pcm.duration(), 8.0f) << track.name;
        EXPECT_LE(pcm.duration(), 16.0f + 1e-3f) << track.name;
        float largestStep = 0.0f;
        for (std::size_t i = 1; i < s.size(); ++i)
            largestStep = std::max(largestStep, std::fabs(s[i] - s[i - 1]));
        // When the loop repeats, the last sample is followed by the first. That jump may be no
        // larger than the largest step inside the track, or it could be heard as a click.
        EXPECT_LE(std::fabs(s.front() - s.back()), largestStep) << track.name;
        // Even with the music slider at full (× music_volume_max 0.4) the loops stay under
        // the quietest effect at its default volume.
        EXPECT_LT(Peak(s) * 0.4f, quietestEffectPeak) << track.name;
        EXPECT_GT(Rms(s), 0.03f) << track.name;  // not silence either
    }
}

// A page without threads makes each sound a slice a frame: the slices add up to exactly the
// sound made in one piece, and a music loop is spread over many frames.
TEST_F(SoundBankContent, SoundsMadeInSlicesAreTheSoundsMadeWhole) {
    host::RecordingAudio device;
    const SoundBank::Plan plan = SoundBank::Prepare(*content, device);
    ASSERT_FALSE(plan.jobs.empty());
    // The loader's own slice size, so the slice counts below reflect how it divides the work.
    constexpr long kBudget = SoundBankLoader::kSliceSamples;
    for (const SoundBank::Job& job : plan.jobs) {
        std::vector<host::PcmClip> clips = job.Silent();
        // The same clips and position go into every call, which lets a slice carry on where the
        // last one ended.
        std::size_t next = 0;
        // Starts at 1 because the call that returns true also makes a slice: false, false, true
        // counts as 3.
        int slices = 1;
        while (!job.RenderPart(clips, next, kBudget)) {
            ++slices;
            // Turns a job that makes no progress into a failure instead of a hung test run.
            ASSERT_LT(slices, 100000) << job.name << " never finishes";
        }
        const std::vector<host::PcmClip> whole = job.Synthesize();
        ASSERT_EQ(clips.size(), whole.size()) << job.name;
        // Compared exactly, without a tolerance: where a slice happens to end must not change a
        // single sample.
        for (std::size_t i = 0; i < clips.size(); ++i)
            EXPECT_EQ(clips[i].samples, whole[i].samples) << job.name << " clip " << i;
        if (job.isTrack) {
            EXPECT_GT(slices, 10) << job.name << " is made in too few slices";
        }
    }
}

TEST(SoundBank, FilesInTheSoundsFolderTakePrecedenceAndAddTheirOwnNames) {
    // UIButton has both a recipe and a file, Buy and map have only recipes, and Fanfare and level
    // have only files, so each source is seen alone and one name has to choose.
    host::MemoryResources content;
    content.Set("sounds/recipes.json", R"({
      "effects": { "UIButton": { "voices": [ {} ] }, "Buy": { "voices": [ {} ] } },
      "tracks": { "map": { "bars": 1, "parts": [] } } })");
    content.Set("sounds/UIButton.wav", "RIFF-button");
    content.Set("sounds/Fanfare.ogg", "OggS-fanfare");
    content.Set("sounds/level.ogg", "OggS-level");
    host::RecordingAudio audio;
    const SoundBank::Contents built = SoundBank::Build(content, audio);

    std::map<std::string, bool> fromFile;
    for (const auto& r : audio.registered())
        fromFile[r.clip.name] = r.fromFile;
    // at() throws for a name that was not registered, so these lines also check that each clip
    // exists.
    EXPECT_TRUE(fromFile.at("UIButton"));
    EXPECT_FALSE(fromFile.at("Buy"));
    EXPECT_TRUE(fromFile.at("Fanfare"));
    EXPECT_TRUE(fromFile.at("level"));
    EXPECT_FALSE(fromFile.at("map"));
    auto fanfare = std::find_if(built.sounds.begin(), built.sounds.end(),
                                [](const AudioAssistant::Sound& s) { return s.name == "Fanfare"; });
    EXPECT_NE(fanfare, built.sounds.end());
    // Everything the game needs and this content lacks is named, one fault each.
    EXPECT_EQ(built.faults.size(), SoundBank::EffectNames().size() - 2);
    EXPECT_NE(built.faults[0].find("no recipe for the effect"), std::string::npos);
}

TEST(SoundBank, BrokenRecipesLeaveTheFilesPlayingAndTheGameRunning) {
    host::MemoryResources content;
    content.Set("sounds/recipes.json", "{ \"effects\": ");
    content.Set("sounds/Buy.wav", "RIFF");
    host::RecordingAudio audio;
    host::MemoryKeyValueStore store;
    host::Scene scene{1};
    host::ScopedMemoryLog log;
    AudioAssistant* assistant =
        scene.CreateNode("Audio")->AddComponent<AudioAssistant>(audio, store);
    const std::vector<std::string> faults = SoundBank::LoadInto(*assistant, content);
    ASSERT_FALSE(faults.empty());
    // rfind with position 0 can match only at the start, so this tests the prefix and leaves the
    // parser's detailed wording open.
    EXPECT_EQ(faults[0].rfind("sounds/recipes.json:1: malformed JSON", 0), 0u) << faults[0];
    EXPECT_TRUE(log.Contains("sounds/recipes.json:1: malformed JSON"));
    AudioAssistant::Shot("Buy");
    AudioAssistant::Shot("UIButton");  // missing: silent, no crash
    EXPECT_EQ(audio.CountEffect("Buy"), 1);
    // One recorded effect in total shows that the missing UIButton reached the device as nothing
    // at all.
    EXPECT_EQ(audio.effects.size(), 1u);

    host::MemoryResources empty;
    const std::vector<std::string> none = SoundBank::LoadInto(*assistant, empty);
    // Despite its name the list is not empty: a missing recipe file is itself reported, as the
    // first fault.
    EXPECT_NE(none[0].find("sounds/recipes.json: missing"), std::string::npos);
}

TEST(SoundBank, DecodeFailuresFallBackToTheRecipe) {
    // A device that decodes nothing, as SDL would refuse a damaged file.
    struct Picky : host::RecordingAudio {
        host::AudioClip LoadClip(std::string, std::string_view, std::string_view) override {
            // A default clip is how this device reports that decoding failed. The rest of the
            // recording device is inherited, so synthesised clips are still kept and can be looked
            // up.
            return {};
        }
    } audio;
    host::MemoryResources content;
    content.Set("sounds/recipes.json", R"({ "effects": { "Buy": { "voices": [ {} ] } } })");
    content.Set("sounds/Buy.ogg", "garbage");
    const SoundBank::Contents built = SoundBank::Build(content, audio);
    EXPECT_NE(std::find(built.faults.begin(), built.faults.end(),
                        "sounds/Buy.ogg: cannot be decoded; the synthesised sound plays instead"),
              built.faults.end());
    ASSERT_FALSE(built.sounds.empty());
    EXPECT_EQ(built.sounds[0].name, "Buy");
    // LoadClip never yields a clip here, so finding samples under this id shows that the sound
    // came from the recipe.
    EXPECT_NE(audio.Pcm(built.sounds[0].clips[0].id), nullptr);
}

}  // namespace
}  // namespace Zarvo
