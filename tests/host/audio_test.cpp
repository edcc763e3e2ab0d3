/*
 * Drives a recording audio object and a silent one through registering, playing and removing
 * clips, and checks the state they expose afterwards. A clip handle converts to false when there
 * is nothing to play, and its id looks up the samples. The recorder keeps effects by name, so the
 * steps in its test build on each other and must stay in order.
 */
#include "host/audio.hpp"

#include <gtest/gtest.h>

namespace host {
namespace {

TEST(PcmClip, DurationCountsFramesNotSamples) {
    PcmClip stereo;
    stereo.channels = 2;
    stereo.sampleRate = 100;
    // 300 samples over 2 channels are 150 frames, which last 1.5 s at 100 frames a second.
    stereo.samples.assign(300, 0.0f);
    EXPECT_FLOAT_EQ(stereo.duration(), 1.5f);
    // A zero rate has to give 0 rather than a division by zero.
    stereo.sampleRate = 0;
    EXPECT_FLOAT_EQ(stereo.duration(), 0.0f);
}

TEST(RecordingAudio, RecordsEffectsAndMusicAndIgnoresTheEmptyClip) {
    RecordingAudio audio;
    const AudioClip pop = audio.AddClip("pop", PcmClip{44100, 1, {0.0f, 0.5f, 0.0f}});
    const AudioClip file = audio.LoadClip("song", "RIFF....", ".wav");
    EXPECT_TRUE(pop);
    EXPECT_TRUE(file);
    EXPECT_FALSE(pop == file);
    EXPECT_FALSE(audio.LoadClip("odd", "bytes", ".mp3"));
    ASSERT_NE(audio.Pcm(pop.id), nullptr);
    EXPECT_EQ(audio.Pcm(pop.id)->samples.size(), 3u);

    audio.PlayEffect(pop, 0.5f);
    audio.PlayEffect(pop, 3.0f);
    audio.PlayEffect(AudioClip{}, 1.0f);
    ASSERT_EQ(audio.effects.size(), 2u);
    // The requested volume of 3.0 is recorded as 1.0.
    EXPECT_FLOAT_EQ(audio.effects[1].volume, 1.0f);
    EXPECT_EQ(audio.CountEffect("pop"), 2);

    audio.PlayMusic(file);
    audio.SetMusicVolume(0.25f);
    EXPECT_EQ(audio.musicClip, "song");
    EXPECT_TRUE(audio.musicPlaying);
    EXPECT_FLOAT_EQ(audio.musicVolume, 0.25f);
    audio.StopMusic();
    EXPECT_FALSE(audio.musicPlaying);
    EXPECT_EQ(audio.musicClip, "");

    // A removed clip loses its samples, stops the music it plays, and plays nothing again.
    audio.PlayMusic(pop);
    audio.RemoveClip(pop);
    audio.RemoveClip(AudioClip{});
    EXPECT_EQ(audio.Pcm(pop.id), nullptr);
    EXPECT_TRUE(audio.registered()[0].removed);
    EXPECT_FALSE(audio.registered()[1].removed);
    EXPECT_FALSE(audio.musicPlaying);
    audio.PlayEffect(pop, 1.0f);
    audio.PlayMusic(pop);
    // Removal keeps the two earlier plays on record and the later one adds nothing.
    EXPECT_EQ(audio.CountEffect("pop"), 2);
    EXPECT_FALSE(audio.musicPlaying);
}

TEST(SilentAudio, HandsOutDistinctClipsForSamplesAndFiles) {
    SilentAudio audio;
    const AudioClip a = audio.AddClip("a", {});
    const AudioClip b = audio.LoadClip("b", "OggS", ".ogg");
    EXPECT_TRUE(a);
    EXPECT_TRUE(b);
    EXPECT_FALSE(a == b);
    EXPECT_FALSE(audio.LoadClip("c", "", ".flac"));
}

}  // namespace
}  // namespace host
