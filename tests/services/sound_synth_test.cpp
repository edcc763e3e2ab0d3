#include "services/sound_synth.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <stop_token>

namespace Zarvo {
namespace {

float MaxStep(const std::vector<float>& s, std::size_t from, std::size_t to) {
    float step = 0.0f;
    for (std::size_t i = from + 1; i < to; ++i)
        step = std::max(step, std::fabs(s[i] - s[i - 1]));
    return step;
}

TEST(NoteFrequency, ReadsNoteNamesAndRejectsOthers) {
    struct Case {
        const char* note;
        float hz;
    };
    for (const Case& c : {Case{"A4", 440.0f}, Case{"C4", 261.626f}, Case{"C#5", 554.365f},
                          Case{"Eb3", 155.563f}, Case{"B-1", 15.434f}, Case{"a5", 880.0f}}) {
        ASSERT_TRUE(NoteFrequency(c.note).has_value()) << c.note;
        EXPECT_NEAR(*NoteFrequency(c.note), c.hz, 0.01f) << c.note;
    }
    for (const char* bad : {"", "C", "H4", "C#", "4", "Cx4", "C44", "C#b4"})
        EXPECT_FALSE(NoteFrequency(bad).has_value()) << bad;
}

TEST(Envelope, RisesAndFallsSmoothlyFromSilenceToSilence) {
    Envelope e{0.01f, 0.0f, 0.2f, 0.1f};
    EXPECT_FLOAT_EQ(e.At(0.0f), 0.0f);
    EXPECT_FLOAT_EQ(e.At(0.3f), 0.0f);
    EXPECT_NEAR(e.At(0.1f), 1.0f, 1e-6f);
    EXPECT_NEAR(e.At(0.25f), 0.5f, 1e-5f);
    // Too short an attack or release is lengthened rather than allowed to click.
    Envelope sharp{0.0f, 0.0f, 0.1f, 0.0f};
    EXPECT_LT(sharp.At(1.0f / 44100.0f), 0.1f);
    EXPECT_GT(sharp.At(0.1f + 1.0f / 44100.0f), 0.9f);
}

TEST(SynthesizeEffect, StartsAndEndsInSilenceAtTheRequestedPeak) {
    EffectRecipe recipe;
    Voice tone;
    tone.wave = Wave::Square;
    tone.freq = 600.0f;
    tone.freqEnd = 300.0f;
    tone.envelope = {0.0f, 5.0f, 0.1f, 0.05f};
    Voice noise;
    noise.wave = Wave::Noise;
    noise.start = 0.05f;
    noise.lowpass = 2000.0f;
    noise.envelope = {0.005f, 0.0f, 0.05f, 0.05f};
    recipe.voices = {tone, noise};
    recipe.peak = 0.6f;
    const host::PcmClip clip = SynthesizeEffect(recipe);
    ASSERT_FALSE(clip.samples.empty());
    EXPECT_NEAR(clip.duration(), 0.15f, 0.001f);
    float peak = 0.0f;
    for (float s : clip.samples)
        peak = std::max(peak, std::fabs(s));
    EXPECT_NEAR(peak, 0.6f, 1e-5f);
    EXPECT_EQ(clip.samples.front(), 0.0f);
    EXPECT_EQ(clip.samples.back(), 0.0f);
    // Both edges creep away from silence instead of stepping.
    const std::size_t n = clip.samples.size();
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_LT(std::fabs(clip.samples[i]), 0.02f);
        EXPECT_LT(std::fabs(clip.samples[n - 1 - i]), 0.02f);
    }
    // The same recipe gives the same sound.
    EXPECT_EQ(SynthesizeEffect(recipe).samples, clip.samples);
}

TEST(SynthesizeTrack, IsExactlyItsBarsLongAndFoldsTailsOntoTheStart) {
    TrackRecipe track;
    track.bpm = 120.0f;
    track.bars = 2;  // 4 s
    Voice last;
    last.wave = Wave::Triangle;
    last.freq = 220.0f;
    last.start = 3.5f;
    last.envelope = {0.05f, 0.0f, 0.5f, 0.4f};  // rings 0.4 s past the loop end
    Voice first = last;
    first.start = 1.0f;
    first.envelope = {0.05f, 0.0f, 0.5f, 0.2f};
    track.notes = {first, last};
    const host::PcmClip clip = SynthesizeTrack(track, 8000);
    ASSERT_EQ(clip.samples.size(), 32000u);
    // The tail is heard at the start of the loop, and the seam is as smooth as the rest.
    float tail = 0.0f;
    for (std::size_t i = 0; i < 2400; ++i)
        tail = std::max(tail, std::fabs(clip.samples[i]));
    EXPECT_GT(tail, 0.05f);
    const float seam = std::fabs(clip.samples.front() - clip.samples.back());
    EXPECT_LE(seam, MaxStep(clip.samples, 1, clip.samples.size()) * 1.01f);

    // Made in two halves it is the same; asked to stop, it is nothing rather than a loop
    // with notes missing.
    std::stop_source stop;
    host::PcmClip halves = SilentTrack(track, 8000);
    ASSERT_EQ(halves.samples.size(), clip.samples.size());
    RenderTrack(track, halves, stop.get_token());
    EXPECT_EQ(halves.samples, clip.samples);
    stop.request_stop();
    host::PcmClip stopped = SilentTrack(track, 8000);
    RenderTrack(track, stopped, stop.get_token());
    EXPECT_TRUE(stopped.samples.empty());
}

}  // namespace
}  // namespace Zarvo
