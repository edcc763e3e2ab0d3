/*
 * Exercises SdlAudio through its public calls, with the SDL driver chosen by environment variable
 * before each audio object is built. An unknown driver name shows the silent fallback. The dummy
 * driver covers playback counts, rejected input and clip memory. The disk driver writes what would
 * be heard to a file, which is read back and compared with the clip. Declaration order matters
 * throughout: the driver guard comes before the audio object, so the device closes before the
 * variable is restored.
 */
#include "host/sdl/sdl_audio.hpp"

#include "host/log.hpp"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace host::sdl {
namespace {

// Picks the audio driver for one test and restores the caller's afterwards.
class AudioDriver {
  public:
    // The old value is copied into a string before the variable is overwritten, because the
    // pointer from SDL_getenv need not survive the change.
    explicit AudioDriver(const char* name) {
        if (const char* old = SDL_getenv("SDL_AUDIODRIVER")) previous_ = old, had_ = true;
        SDL_setenv("SDL_AUDIODRIVER", name, 1);
    }
    ~AudioDriver() {
        if (had_) {
            SDL_setenv("SDL_AUDIODRIVER", previous_.c_str(), 1);
        } else {
            // A variable that was unset has to be removed again; setting it to an empty string
            // would leave it present.
            unsetenv("SDL_AUDIODRIVER");
        }
    }

  private:
    std::string previous_;
    // Tells an unset variable from one set to an empty string, which previous_ alone cannot.
    bool had_ = false;
};

// Builds interleaved samples with the same value in every channel. Tone(0.5f, 2) gives 11025
// frames and so 22050 samples.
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
    // Has to exist before the audio object, since the message about silence is expected from its
    // construction alone.
    ScopedMemoryLog log;
    SdlAudio audio;
    EXPECT_TRUE(audio.silent());
    EXPECT_TRUE(log.Contains("silently"));
    // Samples handed over directly still give a usable handle without a device, so callers need no
    // special case for silence.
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
    // Both plays share one clip and count separately. The half-second tone leaves ample time to
    // count them before they end.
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
    // Opened after the audio object, so the messages checked below come from the rejected clips
    // and not from start-up.
    ScopedMemoryLog log;
    // 0.1 s in stereo is 4410 samples; dropping one leaves 4409, which does not divide into two
    // channels.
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

TEST(SdlAudio, HoldsEachClipOnceInMono16BitUntilRemoved) {
    AudioDriver driver("dummy");
    SdlAudio audio;
    ASSERT_FALSE(audio.silent());
    PcmClip second;  // at the device's rate, so nothing is resampled
    second.sampleRate = 44100;
    second.samples.assign(44100, 0.25f);
    ASSERT_TRUE(audio.AddClip("Mono", second));
    // 44100 samples take 88200 bytes. Keeping the float originals as well would add another
    // 176400.
    EXPECT_EQ(audio.heldBytes(), 2u * 44100u) << "two bytes a sample, nothing kept beside";
    PcmClip stereo = second;
    stereo.channels = 2;
    // The resize appends zeros: 88200 samples are again 44100 frames, the first half at 0.25 and
    // the rest silent. Mixed to mono they cost another 88200 bytes.
    stereo.samples.resize(2 * 44100);
    const AudioClip mixedDown = audio.AddClip("Stereo", stereo);
    ASSERT_TRUE(mixedDown);
    EXPECT_EQ(audio.heldBytes(), 4u * 44100u) << "mixed down to the device's one channel";

    // Removing a clip frees it, and stops it where it plays.
    audio.PlayMusic(mixedDown);
    ASSERT_TRUE(audio.musicPlaying());
    audio.RemoveClip(mixedDown);
    // The repeated removal must change nothing: the mono clip's 88200 bytes are still expected
    // below.
    audio.RemoveClip(mixedDown);
    EXPECT_FALSE(audio.musicPlaying());
    EXPECT_EQ(audio.heldBytes(), 2u * 44100u);
    audio.PlayEffect(mixedDown, 1.0f);
    EXPECT_EQ(audio.playingEffects(), 0);
}

// What reaches the device, read back from SDL's disk driver, with `effect` played or
// nothing; nothing at all when SDL has no disk driver.
std::optional<std::vector<std::int16_t>> DiskOutput(const PcmClip* effect) {
    const std::string file = ::testing::TempDir() + "match3-disk-audio.raw";
    std::remove(file.c_str());
    // Both variables are set before the device opens, which is when SDL's disk driver reads them.
    // The short delay between writes lets it run ahead of real time.
    SDL_setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    SDL_setenv("SDL_DISKAUDIODELAY", "1", 1);
    {
        // The inner scope closes the device, and with it the output file, before the file is read.
        AudioDriver driver("disk");
        SdlAudio audio;
        if (audio.silent()) return std::nullopt;
        if (effect) audio.PlayEffect(audio.AddClip("Hit", *effect), 1.0f);
        SDL_Delay(300);
    }
    // If the file cannot be opened the result is an empty vector; nullopt is kept for a missing
    // driver.
    std::vector<std::int16_t> samples;
    if (FILE* f = std::fopen(file.c_str(), "rb")) {
        std::int16_t sample = 0;
        while (std::fread(&sample, sizeof sample, 1, f) == 1)
            samples.push_back(sample);
        std::fclose(f);
    }
    std::remove(file.c_str());
    return samples;
}

TEST(SdlAudio, EffectsReachTheDeviceSampleForSample) {
    // A run without an effect must be all zeros, because the search below takes the first nonzero
    // sample for the start of the clip.
    const auto quiet = DiskOutput(nullptr);
    if (!quiet) GTEST_SKIP() << "SDL has no disk audio driver here";
    EXPECT_TRUE(std::all_of(quiet->begin(), quiet->end(), [](std::int16_t s) { return s == 0; }));

    PcmClip hit;
    hit.sampleRate = 44100;
    // The 0.5 phase makes the first sample about 0.144, or 4712 at 16 bits. Starting at phase 0
    // would give a zero there and shift the comparison by one sample.
    for (int i = 0; i < 8820; ++i)  // 0.2 s, never 0 at the start
        hit.samples.push_back(0.3f * std::sin(static_cast<float>(i) * 0.12f + 0.5f));
    const auto heard = DiskOutput(&hit);
    ASSERT_TRUE(heard);
    const auto start = std::find_if(heard->begin(), heard->end(), [](std::int16_t s) { return s; });
    // Also guards the loop below, which indexes 8820 samples on from start.
    ASSERT_GE(heard->end() - start, static_cast<long>(hit.samples.size())) << "the effect is cut";
    // The device plays the clip's own samples at 16 bits, once each: no second channel, no
    // other rate, nothing lost beyond the last bit.
    int off = 0;
    for (std::size_t i = 0; i < hit.samples.size(); ++i) {
        // The cast cuts towards zero, so a device sample that was rounded instead may differ by
        // one and still pass.
        const int want = static_cast<int>(hit.samples[i] * 32767.0f);
        if (std::abs(start[static_cast<long>(i)] - want) > 1) ++off;
    }
    EXPECT_EQ(off, 0);
}

}  // namespace
}  // namespace host::sdl
