#include "services/sound_bank_loader.hpp"

#include "host/audio.hpp"
#include "host/key_value_store.hpp"
#include "host/log.hpp"
#include "host/node.hpp"
#include "host/resources.hpp"
#include "host/scene.hpp"
#include "host/weak.hpp"
#include "services/audio_assistant.hpp"
#include "services/sound_bank.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace Zarvo {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// A small bank: a click, an effect of two variants, a designer's extra, a file, and two short
// loops. The game's other effect names have nothing, which the bank names as faults.
host::MemoryResources SmallBank() {
    host::MemoryResources content;
    content.Set("sounds/recipes.json", R"({
      "sampleRate": 22050,
      "effects": {
        "UIButton": { "voices": [ { "note": "E6", "length": 0.05 } ] },
        "ChipCrush": { "variants": [ { "voices": [ { "freq": 880, "length": 0.05 } ] },
                                     { "voices": [ { "freq": 990, "length": 0.05 } ] } ] },
        "Pop": { "voices": [ { "wave": "noise", "length": 0.1 } ] } },
      "tracks": {
        "map": { "bpm": 120, "bars": 1, "parts": [
          { "voice": { "wave": "sine" }, "stepsPerBeat": 1, "notes": "C4 E4 G4 C5" } ] },
        "level": { "bpm": 120, "bars": 1, "parts": [
          { "voice": { "wave": "triangle" }, "stepsPerBeat": 1, "notes": "A3 - E4 -" } ] } } })");
    content.Set("sounds/Buy.wav", "RIFF-buy");
    return content;
}

// One game's sound: a scene with the assistant and its device.
struct World {
    host::RecordingAudio audio;
    host::MemoryKeyValueStore store;
    host::Scene scene{1};
    AudioAssistant* assistant =
        scene.CreateNode("Audio")->AddComponent<AudioAssistant>(audio, store);

    host::Weak<SoundBankLoader> Load(const host::Resources& content,
                                     std::vector<std::string> first = {"UIButton"}) {
        return assistant->node().AddComponent<SoundBankLoader>(*assistant, content,
                                                               std::move(first));
    }

    // Steps frames until the loader has handed over all that was asked of it. Each frame
    // first waits for the worker's next sound, so the worker's pace does not matter.
    void FramesUntilMade(const host::Weak<SoundBankLoader>& loader) {
        scene.Step(kFrame);
        for (int i = 0; i < 100 && loader && loader->making() > 0; ++i) {
            loader->AwaitWorker();
            scene.Step(kFrame);
        }
        ASSERT_TRUE(!loader || loader->making() == 0) << "the worker never finished";
    }

    // Names of the synthesised clips handed to the device, in order.
    std::vector<std::string> Made() const {
        std::vector<std::string> names;
        for (const host::RecordingAudio::Registered& r : audio.registered()) {
            if (!r.fromFile) names.push_back(r.clip.name);
        }
        return names;
    }

    const host::AudioClip& Track(const std::string& name) const {
        for (const AudioAssistant::MusicTrack& t : assistant->tracks) {
            if (t.name == name) return t.track;
        }
        static const host::AudioClip none;
        return none;
    }
};

TEST(SoundBankLoader, EffectsComeFirstAndEachTrackWhileAPageWantsIt) {
    const host::MemoryResources content = SmallBank();
    World w;
    w.assistant->PlayMusic("map");  // the first page, shown before the loader comes
    host::ScopedMemoryLog log;
    host::Weak<SoundBankLoader> loader = w.Load(content);

    host::RecordingAudio direct;
    const SoundBank::Contents built = SoundBank::Build(content, direct);
    EXPECT_EQ(loader->faults(), built.faults);
    ASSERT_FALSE(loader->faults().empty());
    EXPECT_TRUE(log.Contains(loader->faults().front()));

    // Every name is known at once and a file plays at once; a sound still being made plays
    // nothing and is not remembered as played.
    ASSERT_NE(w.assistant->GetSoundByName("UIButton"), nullptr);
    EXPECT_TRUE(w.assistant->GetSoundByName("UIButton")->clips.empty());
    AudioAssistant::Shot("UIButton");
    AudioAssistant::Shot("Buy");
    EXPECT_EQ(w.audio.CountEffect("Buy"), 1);
    EXPECT_EQ(w.audio.CountEffect("UIButton"), 0);
    EXPECT_EQ(AudioAssistant::mixBuffer, std::vector<std::string>{"Buy"});
    EXPECT_TRUE(w.Made().empty()) << "nothing reaches the device before a frame";

    w.FramesUntilMade(loader);
    EXPECT_EQ(w.Made(),
              (std::vector<std::string>{"UIButton", "map", "ChipCrush", "ChipCrush", "Pop"}))
        << "the click, the page's music, the rest; no music nobody asked for";
    EXPECT_EQ(w.audio.musicClip, "map") << "the track asked for early starts once made";
    ASSERT_TRUE(loader) << "the level's music is still to make";
    EXPECT_EQ(loader->unmade(), 1u);
    EXPECT_FALSE(w.Track("level"));

    w.assistant->PlayMusic("level");
    w.FramesUntilMade(loader);
    w.scene.Run(30);
    EXPECT_EQ(w.audio.musicClip, "level");
    EXPECT_EQ(loader->unmade(), 0u);

    // The map's music is let go once the level's has played a while, and made again, the
    // same, when the map comes back.
    const host::AudioClip map = w.Track("map");
    ASSERT_TRUE(map) << "kept through the fades";
    w.scene.Run(static_cast<int>(SoundBankLoader::kLetGoSeconds * 60.0f));
    EXPECT_FALSE(w.Track("map"));
    EXPECT_EQ(w.audio.Pcm(map.id), nullptr);
    EXPECT_EQ(loader->unmade(), 1u);
    EXPECT_TRUE(w.Track("level")) << "the music playing stays";
    w.assistant->PlayMusic("map");
    w.FramesUntilMade(loader);
    w.scene.Run(30);
    EXPECT_EQ(w.audio.musicClip, "map");
    ASSERT_TRUE(loader) << "it looks after the music for the whole game";

    // The same sounds, sample for sample, as the bank makes in one go, the map's music made
    // twice included.
    ASSERT_EQ(w.assistant->sounds.size(), built.sounds.size());
    for (std::size_t i = 0; i < built.sounds.size(); ++i) {
        const AudioAssistant::Sound& got = w.assistant->sounds[i];
        const AudioAssistant::Sound& want = built.sounds[i];
        EXPECT_EQ(got.name, want.name);
        ASSERT_EQ(got.clips.size(), want.clips.size()) << want.name;
        for (std::size_t v = 0; v < want.clips.size(); ++v) {
            const host::PcmClip* pcm = w.audio.Pcm(got.clips[v].id);
            if (!direct.Pcm(want.clips[v].id)) continue;  // a file
            ASSERT_NE(pcm, nullptr) << want.name;
            EXPECT_EQ(pcm->samples, direct.Pcm(want.clips[v].id)->samples) << want.name;
        }
    }
    ASSERT_EQ(w.assistant->tracks.size(), built.tracks.size());
    for (const AudioAssistant::MusicTrack& want : built.tracks) {
        ASSERT_TRUE(w.Track(want.name)) << want.name;
        EXPECT_EQ(w.audio.Pcm(w.Track(want.name).id)->samples, direct.Pcm(want.track.id)->samples)
            << want.name;
    }
}

TEST(SoundBankLoader, TheEffectsNamedFirstGoBeforeThePagesMusic) {
    const host::MemoryResources content = SmallBank();
    World w;
    w.assistant->PlayMusic("level");
    host::Weak<SoundBankLoader> loader = w.Load(content, {"Pop", "Nothing", "UIButton"});
    w.FramesUntilMade(loader);
    EXPECT_EQ(w.Made(),
              (std::vector<std::string>{"Pop", "UIButton", "level", "ChipCrush", "ChipCrush"}));
}

// The page that asks for a track not yet made fades the music out to silence; what the track
// finds when it arrives decides whether it starts.
TEST(SoundBankLoader, ATrackMadeLateStartsOnlyIfItsPageStillWantsIt) {
    struct Case {
        const char* what;
        std::function<void(AudioAssistant&)> meanwhile;
        const char* heard;  ///< on the music channel once the fades are over
    };
    const Case cases[] = {
        {"the map's fade out is still on", [](AudioAssistant&) {}, "level"},
        {"the player went back to the map", [](AudioAssistant& a) { a.PlayMusic("map"); }, "map"},
        {"the player muted the music", [](AudioAssistant& a) { a.MuteButton(); }, ""},
    };
    const host::MemoryResources content = SmallBank();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        World w;
        w.assistant->PlayMusic("map");
        host::Weak<SoundBankLoader> loader = w.Load(content);
        w.FramesUntilMade(loader);
        w.scene.Run(30);
        ASSERT_EQ(w.audio.musicClip, "map");

        w.assistant->PlayMusic("level");
        w.scene.Step(kFrame);  // the loader sees the page's wish
        c.meanwhile(*w.assistant);
        w.FramesUntilMade(loader);
        ASSERT_TRUE(w.Track("level")) << "made within a few frames";
        EXPECT_EQ(w.audio.musicClip, "map") << "the fade out is not cut short";
        w.scene.Run(30);
        EXPECT_EQ(w.audio.musicClip, c.heard);
        EXPECT_EQ(w.audio.musicPlaying, *c.heard != '\0');

        if (w.assistant->mute) {
            w.assistant->MuteButton();
            w.scene.Run(30);
            EXPECT_EQ(w.audio.musicClip, "level") << "unmuting plays the track asked for";
        }
    }
}

TEST(SoundBankLoader, EndingTheGameOrTheAssistantMidwayDropsWhatTheWorkerMakes) {
    const host::FolderResources content(MATCH3_SOURCE_CONTENT);
    {
        // The whole bank takes the worker a good while: the scene ends with it busy, and the
        // loader stops and joins it before the jobs it reads go.
        World w;
        w.assistant->PlayMusic("map");
        w.Load(content);
    }

    // The assistant gone first: the loader leaves, and what the worker finishes after that
    // never reaches the device.
    World w;
    host::Weak<SoundBankLoader> loader =
        w.scene.CreateNode("Loader")->AddComponent<SoundBankLoader>(*w.assistant, content);
    ASSERT_GT(loader->making(), 0u);
    w.assistant->node().Destroy();
    w.scene.Step(kFrame);  // the assistant goes at the end of this frame
    ASSERT_EQ(AudioAssistant::main, nullptr);
    const std::size_t handed = w.Made().size();
    loader->AwaitWorker();
    w.scene.Step(kFrame);
    EXPECT_FALSE(loader);
    EXPECT_EQ(w.Made().size(), handed);
}

TEST(SoundBankLoader, ABankOfFilesOnlyIsDoneAtOnce) {
    host::MemoryResources content;
    content.Set("sounds/recipes.json", R"({ "effects": {}, "tracks": {} })");
    content.Set("sounds/Buy.wav", "RIFF-buy");
    content.Set("sounds/map.ogg", "OggS-map");
    World w;
    host::Weak<SoundBankLoader> loader = w.Load(content);
    EXPECT_EQ(loader->making(), 0u);
    loader->AwaitWorker();  // nothing to wait for
    w.assistant->PlayMusic("map");
    w.scene.Step(kFrame);
    EXPECT_FALSE(loader);
    EXPECT_EQ(w.audio.musicClip, "map");
    AudioAssistant::Shot("Buy");
    EXPECT_EQ(w.audio.CountEffect("Buy"), 1);
}

}  // namespace
}  // namespace Zarvo
