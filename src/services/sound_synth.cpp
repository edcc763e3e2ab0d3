/*
 * Mixes voices into mono float buffers: RenderVoice adds one voice to whatever the buffer already
 * holds, and effects and loops are a zeroed clip, one RenderVoice call per voice, then one
 * Normalize. Normalize measures the finished mix, so it has to come after the last voice. Effects
 * drop samples that fall outside the clip, while loops fold them round to the other end. The wave
 * tables are the only state shared between calls, and they are not changed once built.
 */
#include "services/sound_synth.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <numbers>

namespace Zarvo {

namespace {

constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;
// Steps in one cycle. A table holds one entry more, repeating the start of the cycle, so that
// Lookup can read entry i + 1 without wrapping.
constexpr int kTableSize = 4096;
/// Quietest envelope edges allowed: 2 ms in, 5 ms out, below which a note clicks.
constexpr float kMinAttack = 0.002f;
constexpr float kMinRelease = 0.005f;

using Table = std::array<float, kTableSize + 1>;

/// One cycle of `wave`, built from a few harmonics so that it has no hard edges.
Table BuildTable(Wave wave) {
    Table t{};
    for (int i = 0; i <= kTableSize; ++i) {
        const double x = 2.0 * std::numbers::pi * i / kTableSize;
        double v = 0.0;
        switch (wave) {
            case Wave::Sine:
            case Wave::Noise:
                v = std::sin(x);
                break;
            // Odd harmonics with weight 1/k² and alternating sign: k = 1 adds, 3 subtracts, 5
            // adds. The factor 8/π² brings the full series to a peak of 1.
            case Wave::Triangle:
                for (int k = 1; k <= 9; k += 2)
                    v += ((k / 2) % 2 ? -1.0 : 1.0) * std::sin(k * x) / (k * k);
                v *= 8.0 / (std::numbers::pi * std::numbers::pi);
                break;
            case Wave::Square:
                for (int k = 1; k <= 9; k += 2)
                    v += std::sin(k * x) / k;
                // 4/π would put the flat parts at 1, but a series cut short overshoots them by
                // nearly a fifth; the extra 0.8 keeps the peak below 1.
                v *= 4.0 / std::numbers::pi * 0.8;
                break;
            case Wave::Saw:
                for (int k = 1; k <= 10; ++k)
                    v += ((k % 2) ? 1.0 : -1.0) * std::sin(k * x) / k;
                v *= 2.0 / std::numbers::pi * 0.8;
                break;
        }
        t[static_cast<std::size_t>(i)] = static_cast<float>(v);
    }
    return t;
}

const Table& TableFor(Wave wave) {
    // Built on the first call; the language makes that initialisation safe when several threads
    // render at once. The order here must match the indices below.
    static const std::array<Table, 4> tables{BuildTable(Wave::Sine), BuildTable(Wave::Triangle),
                                             BuildTable(Wave::Square), BuildTable(Wave::Saw)};
    switch (wave) {
        case Wave::Triangle:
            return tables[1];
        case Wave::Square:
            return tables[2];
        case Wave::Saw:
            return tables[3];
        default:
            return tables[0];
    }
}

/// `phase` in cycles (0..1).
float Lookup(const Table& table, float phase) {
    // Linear interpolation between two entries. `phase` must stay below 1: at exactly 1, i would
    // be 4096 and i + 1 would lie past the end of the table.
    const float p = phase * kTableSize;
    const int i = static_cast<int>(p);
    const float f = p - static_cast<float>(i);
    return table[static_cast<std::size_t>(i)] * (1.0f - f) +
           table[static_cast<std::size_t>(i + 1)] * f;
}

float Wrap01(float x) {
    return x - std::floor(x);
}

/// Coefficient of a one-pole filter with `cutoff` Hz.
float OnePole(float cutoff, int sampleRate) {
    // For example, 1000 Hz at 44100 samples a second gives about 0.133, the share of the remaining
    // distance the filter covers at each sample.
    return 1.0f - std::exp(-kTwoPi * cutoff / static_cast<float>(sampleRate));
}

}  // namespace

float Envelope::At(float t) const {
    const float a = std::max(attack, kMinAttack);
    const float r = std::max(release, kMinRelease);
    const float g = std::max(gate, 0.0f);
    if (t <= 0.0f || t >= g + r) return 0.0f;
    // Raised-cosine edges: no corner in the curve, so no click.
    float level = t < a ? 0.5f - 0.5f * std::cos(std::numbers::pi_v<float> * t / a) : 1.0f;
    level *= std::exp(-std::max(decay, 0.0f) * t);
    // The parts multiply instead of following one another, so the fade starts from whatever level
    // the note has reached, even when the gate ends before the attack does.
    if (t > g) level *= 0.5f + 0.5f * std::cos(std::numbers::pi_v<float> * (t - g) / r);
    return level;
}

std::optional<float> NoteFrequency(std::string_view note) {
    if (note.size() < 2) return std::nullopt;
    static constexpr int kSemitone[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(note[0])));
    if (letter < 'A' || letter > 'G') return std::nullopt;
    int semitone = kSemitone[letter - 'A'];
    std::size_t i = 1;
    if (note[i] == '#') {
        ++semitone;
        ++i;
    } else if (note[i] == 'b') {
        --semitone;
        ++i;
    }
    // A letter and accidental without an octave, such as "C#", ends here.
    if (i >= note.size()) return std::nullopt;
    bool negative = false;
    if (note[i] == '-') {
        negative = true;
        ++i;
    }
    // Exactly one digit must be left, so "A10" and "A4x" are both refused.
    if (i + 1 != note.size() || !std::isdigit(static_cast<unsigned char>(note[i])))
        return std::nullopt;
    const int octave = (note[i] - '0') * (negative ? -1 : 1);
    // The semitone may be -1 or 12 here and simply carries into the next octave: "Cb4" gives 5 *
    // 12 - 1 = 59, the same as "B3". "A4" gives 60 + 9 = 69, the reference for 440 Hz.
    const int midi = (octave + 1) * 12 + semitone;
    return 440.0f * std::exp2(static_cast<float>(midi - 69) / 12.0f);
}

namespace {
// Uses the same release floor as Envelope::At, so the rendered length covers the whole fade: gate
// 0.1 with release 0 lasts 0.105 s. A voice whose gate and release add up to nothing gets no
// samples.
float VoiceSeconds(const Voice& voice) {
    return voice.envelope.length() > 0.0f
               ? std::max(voice.envelope.gate, 0.0f) + std::max(voice.envelope.release, kMinRelease)
               : 0.0f;
}
}  // namespace

long VoiceSamples(const Voice& voice, int sampleRate) {
    return static_cast<long>(std::ceil(VoiceSeconds(voice) * static_cast<float>(sampleRate)));
}

void RenderVoice(const Voice& voice, int sampleRate, std::vector<float>& out, long offset,
                 bool wrap) {
    const float rate = static_cast<float>(sampleRate);
    const float length = VoiceSeconds(voice);
    const long count = VoiceSamples(voice, sampleRate);
    const long size = static_cast<long>(out.size());
    if (count <= 0 || size == 0) return;

    const Table& table = TableFor(voice.wave);
    const Table& sine = TableFor(Wave::Sine);
    // The floor of 1 Hz keeps the glide ratio f1 / f0 from dividing by zero.
    const float f0 = std::max(voice.freq, 1.0f);
    const float f1 = voice.freqEnd > 0.0f ? voice.freqEnd : f0;
    // A coefficient of 1 makes the low-pass copy its input, which is how "off" works; for the
    // high-pass, 0 skips the step altogether.
    const float lp = voice.lowpass > 0.0f ? OnePole(voice.lowpass, sampleRate) : 1.0f;
    const float hp = voice.highpass > 0.0f ? OnePole(voice.highpass, sampleRate) : 0.0f;
    std::vector<float> partialPhase(voice.partials.size(), 0.0f);
    float phase = 0.0f;
    float low = 0.0f;
    float slow = 0.0f;
    // The xorshift steps below would stay at 0 for ever if started from 0, so that seed becomes 1.
    std::uint32_t noise = voice.noiseSeed ? voice.noiseSeed : 1u;

    for (long n = 0; n < count; ++n) {
        const float t = static_cast<float>(n) / rate;
        const float env = voice.envelope.At(t);
        // Exponential glide sounds even across octaves.
        float f = f1 == f0 ? f0 : f0 * std::pow(f1 / f0, std::min(t / length, 1.0f));
        if (voice.vibratoRate > 0.0f && voice.vibratoDepth != 0.0f)
            f *= std::exp2(voice.vibratoDepth / 12.0f * std::sin(kTwoPi * voice.vibratoRate * t));

        float s = 0.0f;
        if (voice.wave == Wave::Noise) {
            noise ^= noise << 13;
            noise ^= noise >> 17;
            noise ^= noise << 5;
            s = static_cast<float>(noise) / 2147483648.0f - 1.0f;
        } else {
            s = Lookup(table, phase);
            // The phase is accumulated from the current pitch, not computed from t, so glides and
            // vibrato bend the wave without jumps.
            phase = Wrap01(phase + f / rate);
        }
        for (std::size_t k = 0; k < voice.partials.size(); ++k) {
            const auto [ratio, gain] = voice.partials[k];
            const float pf = f * ratio;
            // Partials near half the sample rate would fold back as false tones, so they are left
            // out, from 19845 Hz up at 44100. Their phase stands still while they are skipped.
            if (pf >= rate * 0.45f) continue;
            // Higher partials ring shorter, as on a struck bar.
            s += gain * Lookup(sine, partialPhase[k]) * std::exp(-ratio * 3.0f * t);
            partialPhase[k] = Wrap01(partialPhase[k] + pf / rate);
        }
        low += lp * (s - low);
        s = low;
        if (hp > 0.0f) {
            // `slow` follows the low part of the signal, and subtracting it leaves the high part.
            slow += hp * (s - slow);
            s -= slow;
        }

        long at = offset + n;
        if (wrap) {
            // The remainder of a negative number is negative in C++, hence the correction below. A
            // voice longer than the loop goes round more than once and adds onto itself.
            at %= size;
            if (at < 0) at += size;
        } else if (at < 0 || at >= size) {
            // Only the write is skipped: phases, noise and filters have already moved on, so a
            // voice that starts before the buffer enters it in the right state.
            continue;
        }
        out[static_cast<std::size_t>(at)] += s * env * voice.gain;
    }
}

namespace {
void Normalize(std::vector<float>& samples, float peak) {
    float loudest = 0.0f;
    for (float s : samples)
        loudest = std::max(loudest, std::fabs(s));
    // A silent mix stays silent; going on would divide by zero.
    if (loudest <= 0.0f) return;
    // Quiet mixes are raised as well as loud ones lowered: a loudest sample of 1.4 with a peak of
    // 0.7 gives a factor of 0.5.
    const float k = std::clamp(peak, 0.0f, 1.0f) / loudest;
    for (float& s : samples)
        s *= k;
}
}  // namespace

host::PcmClip SilentEffect(const EffectRecipe& recipe, int sampleRate) {
    float end = 0.0f;
    for (const Voice& v : recipe.voices)
        end = std::max(end, std::max(v.start, 0.0f) + v.envelope.gate +
                                std::max(v.envelope.release, kMinRelease));
    host::PcmClip clip;
    clip.sampleRate = sampleRate;
    // RenderEffect rounds each start to the nearest sample and RenderVoice rounds the length up,
    // so the last voice can reach one sample past the rounded end; the extra sample holds it.
    clip.samples.assign(
        static_cast<std::size_t>(std::ceil(end * static_cast<float>(sampleRate))) + 1, 0.0f);
    return clip;
}

void RenderEffect(const EffectRecipe& recipe, host::PcmClip& clip) {
    for (const Voice& v : recipe.voices) {
        const long offset =
            std::lround(std::max(v.start, 0.0f) * static_cast<float>(clip.sampleRate));
        RenderVoice(v, clip.sampleRate, clip.samples, offset, false);
    }
    Normalize(clip.samples, recipe.peak);
}

host::PcmClip SynthesizeEffect(const EffectRecipe& recipe, int sampleRate) {
    host::PcmClip clip = SilentEffect(recipe, sampleRate);
    RenderEffect(recipe, clip);
    return clip;
}

host::PcmClip SilentTrack(const TrackRecipe& recipe, int sampleRate) {
    host::PcmClip clip;
    clip.sampleRate = sampleRate;
    // At 90 bpm, four bars of four beats last 10.667 s, or 470400 samples. A length of zero or
    // less leaves the clip empty, which the render functions take as nothing to do.
    const long size = std::lround(static_cast<double>(recipe.seconds()) * sampleRate);
    if (size > 0) clip.samples.assign(static_cast<std::size_t>(size), 0.0f);
    return clip;
}

void RenderTrack(const TrackRecipe& recipe, host::PcmClip& clip, std::stop_token stop) {
    if (clip.samples.empty()) return;
    for (const Voice& v : recipe.notes) {
        if (stop.stop_requested()) {
            clip.samples = {};
            return;
        }
        // The start is not raised to 0 as it is for effects: wrapping places a negative one near
        // the end of the loop.
        const long offset = std::lround(static_cast<double>(v.start) * clip.sampleRate);
        RenderVoice(v, clip.sampleRate, clip.samples, offset, true);
    }
    Normalize(clip.samples, recipe.peak);
}

bool RenderTrackPart(const TrackRecipe& recipe, host::PcmClip& clip, std::size_t& next,
                     long budget) {
    if (clip.samples.empty()) return true;
    while (next < recipe.notes.size()) {
        const Voice& v = recipe.notes[next++];
        const long offset = std::lround(static_cast<double>(v.start) * clip.sampleRate);
        RenderVoice(v, clip.sampleRate, clip.samples, offset, true);
        // A note without samples still costs 1, so a run of them cannot make the call endless.
        // With a budget of 10000 and notes of 6000 samples, two are rendered, since 4000 is left
        // after the first.
        budget -= std::max(VoiceSamples(v, clip.sampleRate), 1L);
        if (budget <= 0) break;
    }
    // Levelling waits for the last note; scaling a partial mix would leave later notes at a
    // different loudness from earlier ones.
    if (next < recipe.notes.size()) return false;
    Normalize(clip.samples, recipe.peak);
    return true;
}

host::PcmClip SynthesizeTrack(const TrackRecipe& recipe, int sampleRate) {
    host::PcmClip clip = SilentTrack(recipe, sampleRate);
    RenderTrack(recipe, clip);
    return clip;
}

}  // namespace Zarvo
