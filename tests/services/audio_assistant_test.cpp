/*
 * Drives a sound service through its static effect call and its per-object music, volume and mute
 * calls, then reads the outcome from a recording audio device and an in-memory settings store.
 * Settings are read while the component is being created, so a test that needs special ones writes
 * them to the store first and calls Create after. Nothing moves on its own: fades and the repeat
 * window advance only when a test steps the scene. The current assistant and the buffer of recent
 * effects are static, so they are shared by the whole process and must be emptied as each scene
 * ends.
 */
#include "services/audio_assistant.hpp"

#include "host/animation.hpp"
#include "host/audio.hpp"
#include "host/key_value_store.hpp"
#include "host/log.hpp"
#include "host/node.hpp"
#include "host/random.hpp"
#include "host/scene.hpp"
#include "host/ui_button.hpp"
#include "services/audio_event.hpp"
#include "services/button_sound.hpp"

#include <gtest/gtest.h>

#include <string>

namespace Zarvo {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

struct AudioAssistantTest : ::testing::Test {
    // Called by each test once it has put the settings it needs into the store.
    AudioAssistant* Create() {
        assistant = scene.CreateNode("Audio")->AddComponent<AudioAssistant>(audio, store);
        crush = audio.AddClip("ChipCrush", {});
        // Both variants of ChipCrush carry the same clip name, so CountEffect gives the number of
        // plays whichever variant is picked. Silent is a known name with no clips, which is a
        // different case from an unknown name.
        assistant->sounds = {{"ChipCrush", {crush, audio.AddClip("ChipCrush", {})}},
                             {"UIButton", {audio.AddClip("UIButton", {})}},
                             {"Silent", {}}};
        assistant->tracks = {{"map", audio.AddClip("map", {})},
                             {"level", audio.AddClip("level", {})}};
        return assistant;
    }

    // The assistant keeps using the device and the store after creation, so both are declared
    // before the scene: members are destroyed in reverse order, and the scene with its components
    // goes first.
    host::RecordingAudio audio;
    host::MemoryKeyValueStore store;
    host::Scene scene{1};
    AudioAssistant* assistant = nullptr;
    host::AudioClip crush;
};

TEST_F(AudioAssistantTest, ManyShotsOfOneEffectInAFramePlayOnceAndAgainAMomentLater) {
    Create();
    // No time passes in this loop, so the first request plays and the other nine find the name in
    // the buffer. UIButton still sounds because the buffer works by name.
    for (int i = 0; i < 10; ++i)
        AudioAssistant::Shot("ChipCrush");
    AudioAssistant::Shot("UIButton");
    EXPECT_EQ(audio.CountEffect("ChipCrush"), 1);
    EXPECT_EQ(audio.CountEffect("UIButton"), 1);

    scene.Step(kFrame);
    AudioAssistant::Shot("ChipCrush");  // within the same 0.05 s
    EXPECT_EQ(audio.CountEffect("ChipCrush"), 1);

    scene.Run(5);  // 0.1 s after the first
    AudioAssistant::Shot("ChipCrush");
    EXPECT_EQ(audio.CountEffect("ChipCrush"), 2);
}

TEST_F(AudioAssistantTest, TheMixBufferRunsOnRealTimeWhileGameTimeIsFrozen) {
    Create();
    AudioAssistant::Shot("ChipCrush");
    // Game time now stands still, yet six frames still add 6/60 = 0.1 s of real time, past the
    // 0.05 s window. A buffer that aged on game time would hold ChipCrush back here and the count
    // would stay 1.
    host::Time::SetTimeScale(0.0f);
    scene.Run(6);
    AudioAssistant::Shot("ChipCrush");
    EXPECT_EQ(audio.CountEffect("ChipCrush"), 2);
}

TEST_F(AudioAssistantTest, UnknownOrEmptyEffectsPlayNothingAndAreNotRemembered) {
    Create();
    AudioAssistant::Shot("NoSuchEffect");
    AudioAssistant::Shot("Silent");
    EXPECT_TRUE(audio.effects.empty());
    // Remembering an effect that made no sound would hold back a real one if its clips were filled
    // in a moment later.
    EXPECT_TRUE(AudioAssistant::mixBuffer.empty());
}

TEST_F(AudioAssistantTest, ShotWithoutAnAssistantDoesNothing) {
    // Create is not called, so there is no current assistant and the static call has to return
    // before it touches one.
    AudioAssistant::Shot("ChipCrush");
    EXPECT_TRUE(audio.effects.empty());
}

TEST_F(AudioAssistantTest, EffectsPlayAtTheStoredEffectVolume) {
    store.SetFloat("SFX Volume", 0.6f);
    Create();
    AudioAssistant::Shot("UIButton");
    assistant->ChangeSFXVolume(0.3f);
    // Four frames are about 0.067 s, enough to leave the 0.05 s window; with fewer than three the
    // second shot would be swallowed and the size check below would fail.
    scene.Run(4);
    AudioAssistant::Shot("UIButton");
    ASSERT_EQ(audio.effects.size(), 2u);
    EXPECT_FLOAT_EQ(audio.effects[0].volume, 0.6f);
    EXPECT_FLOAT_EQ(audio.effects[1].volume, 0.3f);
    EXPECT_FLOAT_EQ(store.GetFloat("SFX Volume"), 0.3f);
}

TEST_F(AudioAssistantTest, VariantsAreAllHeardAndDoNotDrawFromTheGameRandom) {
    Create();
    assistant->sounds[0].clips = {audio.AddClip("crush-a", {}), audio.AddClip("crush-b", {})};
    for (int i = 0; i < 40; ++i) {
        AudioAssistant::Shot("ChipCrush");
        // Emptying the buffer by hand lets all 40 shots play without stepping the scene; otherwise
        // only the first would be heard.
        AudioAssistant::mixBuffer.clear();
    }
    // An even pick gives about 20 plays each, so a bound of 5 leaves wide room for chance but
    // still catches a variant that is hardly ever chosen.
    EXPECT_GT(audio.CountEffect("crush-a"), 5);
    EXPECT_GT(audio.CountEffect("crush-b"), 5);
    // The scene was seeded with 1 too. The two generators agree on their next number only if no
    // shot has drawn from the scene's, which keeps sound from changing the course of a game.
    host::Random untouched(1);
    EXPECT_EQ(scene.random().NextUInt(), untouched.NextUInt());
}

TEST_F(AudioAssistantTest, CreationWritesBothVolumesAndReadsMute) {
    // Only Mute is stored, so both volumes take their defaults and are written back. The device is
    // given its music volume even though the game starts muted.
    store.SetInt("Mute", 1);
    Create();
    EXPECT_FLOAT_EQ(store.GetFloat("Music Volume"), 0.5f);
    EXPECT_FLOAT_EQ(store.GetFloat("SFX Volume"), 1.0f);
    EXPECT_TRUE(assistant->mute);
    EXPECT_FLOAT_EQ(audio.musicVolume, 0.2f);  // 0.5 × 0.4
}

TEST_F(AudioAssistantTest, DamagedVolumeSettingsAreNamedAndRepaired) {
    // The log has to be captured before Create, because the damaged settings are found and
    // reported during creation.
    host::ScopedMemoryLog log;
    store.SetString("Music Volume", "loud");
    store.SetFloat("SFX Volume", 7.0f);
    Create();
    EXPECT_FLOAT_EQ(assistant->musicVolume(), 0.5f);
    EXPECT_FLOAT_EQ(assistant->sfxVolume(), 1.0f);
    EXPECT_TRUE(log.Contains("\"Music Volume\""));
    EXPECT_TRUE(log.Contains("\"SFX Volume\""));
}

TEST_F(AudioAssistantTest, MusicFadesInOnRealTimeToItsVolume) {
    store.SetFloat("Music Volume", 1.0f);
    Create();
    host::Time::SetTimeScale(0.0f);  // a frozen page does not hold the fade
    assistant->PlayMusic("level");
    EXPECT_EQ(audio.musicClip, "level");
    // The whole fade takes 0.3 s, or 18 frames. Nine frames give 1.0 × 0.4 × 0.5 = 0.2, and the
    // twelve that follow pass the end, where the volume rests at 0.4.
    scene.Run(9);  // 0.15 s: halfway
    EXPECT_NEAR(audio.musicVolume, 0.2f, 1e-3f);
    scene.Run(12);
    EXPECT_FLOAT_EQ(audio.musicVolume, 0.4f);
    EXPECT_EQ(assistant->currentTrack, "level");
}

TEST_F(AudioAssistantTest, ChangingTrackFadesTheOldOneOutFirst) {
    store.SetFloat("Music Volume", 1.0f);
    Create();
    assistant->PlayMusic("map");
    scene.Run(30);
    assistant->PlayMusic("level");
    // The old track fades out over the same 0.3 s: after 9 frames it is at half of 0.4 and still
    // the one playing. At 21 frames, 0.35 s, the new track has taken the channel and is fading in.
    scene.Run(9);
    EXPECT_EQ(audio.musicClip, "map");
    EXPECT_NEAR(audio.musicVolume, 0.2f, 0.01f);
    scene.Run(12);
    EXPECT_EQ(audio.musicClip, "level");
    scene.Run(30);
    EXPECT_FLOAT_EQ(audio.musicVolume, 0.4f);

    assistant->PlayMusic("");  // no track: fades out and stops, keeping the last name
    scene.Run(30);
    EXPECT_FALSE(audio.musicPlaying);
    EXPECT_EQ(assistant->currentTrack, "level");
}

TEST_F(AudioAssistantTest, MuteStopsMusicButNotEffectsAndUnmutingRestartsTheLastTrack) {
    Create();
    assistant->PlayMusic("map");
    scene.Run(30);
    assistant->MuteButton();
    EXPECT_EQ(store.GetInt("Mute"), 1);
    // Creation, the start of a track and the mute have cost one commit between them by this point.
    EXPECT_EQ(store.commitCount(), 1);
    scene.Run(30);
    EXPECT_FALSE(audio.musicPlaying);

    assistant->PlayMusic("level");  // a page with a soundtrack while muted
    scene.Run(30);
    EXPECT_FALSE(audio.musicPlaying);
    AudioAssistant::Shot("UIButton");
    EXPECT_EQ(audio.CountEffect("UIButton"), 1);

    // The request made while muted was remembered without being played, so unmuting starts level
    // and not map, the last track actually heard.
    assistant->MuteButton();
    EXPECT_EQ(store.GetInt("Mute"), 0);
    scene.Run(30);
    EXPECT_TRUE(audio.musicPlaying);
    EXPECT_EQ(audio.musicClip, "level");
}

TEST_F(AudioAssistantTest, ChangeMusicVolumeStoresAndAppliesIt) {
    Create();
    assistant->ChangeMusicVolume(0.25f);
    EXPECT_FLOAT_EQ(store.GetFloat("Music Volume"), 0.25f);
    // 0.25 × 0.4 = 0.1, and it reaches the device at once, with no frame stepped and no fade.
    EXPECT_FLOAT_EQ(audio.musicVolume, 0.1f);
    assistant->ChangeMusicVolume(-3.0f);  // a slider cannot go below silence
    EXPECT_FLOAT_EQ(assistant->musicVolume(), 0.0f);
}

TEST_F(AudioAssistantTest, AnimationEventsAndButtonsSoundEffects) {
    Create();
    host::Node* n = scene.CreateNode("Bomb");
    host::Animation* anim = n->AddComponent<host::Animation>();
    n->AddComponent<AudioEvent>();
    host::AnimationClip clip;
    clip.name = "Explode";
    clip.length = 0.1f;
    // Halfway through the 0.1 s clip the animation sends SoundShot with the effect's name, and the
    // AudioEvent on the same node turns it into a shot. Ten frames run well past the end of the
    // clip.
    clip.events.push_back({0.05f, "SoundShot", "ChipCrush"});
    anim->AddClip(clip);
    anim->Play("Explode");
    scene.Run(10);
    EXPECT_EQ(audio.CountEffect("ChipCrush"), 1);

    host::UIButton* button = scene.CreateNode("Button")->AddComponent<host::UIButton>();
    button->node().AddComponent<ButtonSound>();
    scene.Step(kFrame);  // ButtonSound hooks the button at Start
    button->Click();
    EXPECT_EQ(audio.CountEffect("UIButton"), 1);
}

TEST_F(AudioAssistantTest, MainAndTheMixBufferAreClearedWithTheScene) {
    Create();
    AudioAssistant::Shot("ChipCrush");
    // Destruction takes effect at the end of a frame, so the static state is checked only after a
    // step. The fixture's own pointer must not be used from then on.
    assistant->node().Destroy();
    scene.Step(kFrame);
    EXPECT_EQ(AudioAssistant::main, nullptr);
    EXPECT_TRUE(AudioAssistant::mixBuffer.empty());
}

}  // namespace
}  // namespace Zarvo
