#include "host/sdl/sdl_audio.hpp"

#include "host/log.hpp"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

namespace host::sdl {
namespace {

// Picks the audio driver for one test and restores the caller's afterwards.
class AudioDriver {
  public:
    explicit AudioDriver(const char* name) {
        if (const char* old = SDL_getenv("SDL_AUDIODRIVER")) previous_ = old, had_ = true;
        SDL_setenv("SDL_AUDIODRIVER", name, 1);
    }
    ~AudioDriver() {
        if (had_) {
            SDL_setenv("SDL_AUDIODRIVER", previous_.c_str(), 1);
        } else {
            unsetenv("SDL_AUDIODRIVER");
        }
    }

  private:
    std::string previous_;
    bool had_ = false;
};

PcmClip Tone(float seconds, int channels = 1) {
    PcmClip pcm;
    pcm.sampleRate = 22050;
    pcm.channels = channels;
    const int frames = static_cast<int>(seconds * static_cast<float>(pcm.sampleRate));
    for (int i = 0; i < frames; ++i) {
        const float s = 0.3f * std::sin(static_cast<float>(i) * 0.12f);
        for (int c = 0; c < channels; ++c)
            pcm.samples.push_back(s);
    }
    return pcm;
}

TEST(SdlAudio, WithoutADeviceItFallsBackToSilenceAndTheGameGoesOn) {
    AudioDriver driver("no_such_sound_driver");
    ScopedMemoryLog log;
    SdlAudio audio;
    EXPECT_TRUE(audio.silent());
    EXPECT_TRUE(log.Contains("silently"));
    const AudioClip clip = audio.AddClip("Hit", Tone(0.1f));
    EXPECT_TRUE(clip);
    EXPECT_EQ(clip.name, "Hit");
    audio.PlayEffect(clip, 1.0f);
    audio.PlayMusic(clip);
    audio.SetMusicVolume(0.4f);
    audio.StopMusic();
    EXPECT_EQ(audio.playingEffects(), 0);
    EXPECT_FALSE(audio.musicPlaying());
    EXPECT_FALSE(audio.LoadClip("File", "RIFF....", ".wav"));
}

TEST(SdlAudio, OnADevicePlaysEffectsBesideLoopingMusic) {
    AudioDriver driver("dummy");
    SdlAudio audio;
    ASSERT_FALSE(audio.silent());
    const AudioClip hit = audio.AddClip("Hit", Tone(0.5f));
    const AudioClip music = audio.AddClip("Music", Tone(0.5f, 2));
    ASSERT_TRUE(hit);
    ASSERT_TRUE(music);
    EXPECT_NE(hit, music);
    audio.PlayEffect(hit, 0.8f);
    audio.PlayEffect(hit, 2.5f);  // clamped, still plays
    EXPECT_EQ(audio.playingEffects(), 2);
    audio.PlayMusic(music);
    EXPECT_TRUE(audio.musicPlaying());
    EXPECT_EQ(audio.playingEffects(), 2);
    audio.StopMusic();
    EXPECT_FALSE(audio.musicPlaying());
    // A handle that was never handed out plays nothing.
    audio.PlayEffect(AudioClip{999, "nothing"}, 1.0f);
    EXPECT_EQ(audio.playingEffects(), 2);
}

TEST(SdlAudio, UnusableSamplesAndFilesGiveAnEmptyHandleAndAWarning) {
    AudioDriver driver("dummy");
    SdlAudio audio;
    ASSERT_FALSE(audio.silent());
    ScopedMemoryLog log;
    PcmClip odd = Tone(0.1f, 2);
    odd.samples.pop_back();  // half a frame
    PcmClip noRate = Tone(0.1f);
    noRate.sampleRate = 0;
    EXPECT_FALSE(audio.AddClip("Odd", odd));
    EXPECT_FALSE(audio.AddClip("NoRate", noRate));
    EXPECT_FALSE(audio.AddClip("Empty", PcmClip{}));
    EXPECT_FALSE(audio.LoadClip("Garbage", "not a sound file", ".wav"));
    EXPECT_FALSE(audio.LoadClip("Mp3", "ID3", ".mp3"));
    EXPECT_TRUE(log.Contains("Odd"));
    EXPECT_TRUE(log.Contains("Garbage"));
    EXPECT_TRUE(log.Contains(".mp3"));
}

// What reaches the device, read back from SDL's disk driver: a played effect leaves sound
// in the stream, silence leaves none.
std::int16_t PeakOfDiskOutput(bool playSomething) {
    const std::string file = ::testing::TempDir() + "match3-disk-audio.raw";
    std::remove(file.c_str());
    SDL_setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    SDL_setenv("SDL_DISKAUDIODELAY", "1", 1);
    {
        AudioDriver driver("disk");
        SdlAudio audio;
        if (audio.silent()) return -1;
        const AudioClip hit = audio.AddClip("Hit", Tone(0.2f));
        if (playSomething) audio.PlayEffect(hit, 1.0f);
        SDL_Delay(300);
    }
    std::int16_t peak = 0;
    if (FILE* f = std::fopen(file.c_str(), "rb")) {
        std::int16_t sample = 0;
        while (std::fread(&sample, sizeof sample, 1, f) == 1) {
            const int magnitude = sample < 0 ? -static_cast<int>(sample) : sample;
            if (magnitude > peak) peak = static_cast<std::int16_t>(std::min(magnitude, 32767));
        }
        std::fclose(f);
    }
    std::remove(file.c_str());
    return peak;
}

TEST(SdlAudio, EffectsReachTheDeviceAsSound) {
    const std::int16_t quiet = PeakOfDiskOutput(false);
    if (quiet < 0) GTEST_SKIP() << "SDL has no disk audio driver here";
    EXPECT_EQ(quiet, 0);
    EXPECT_GT(PeakOfDiskOutput(true), 3000);  // the tone is 0.3 of full scale
}

}  // namespace
}  // namespace host::sdl
