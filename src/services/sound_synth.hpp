#pragma once

#include "host/audio.hpp"

#include <optional>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

namespace Zarvo {

enum class Wave { Sine, Triangle, Square, Saw, Noise };

/// The loudness shape of one note, all in seconds: a soft rise over `attack`, an exponential
/// fall of `decay` per second while the note is held for `gate`, then a smooth fade to
/// silence over `release`. The note lasts gate + release and starts and ends at exactly 0, so
/// it never clicks.
struct Envelope {
    float attack = 0.005f;
    float decay = 0.0f;
    float gate = 0.1f;
    float release = 0.05f;

    float length() const { return gate + release; }
    /// Loudness 0..1 at `t` seconds after the note started.
    float At(float t) const;
};

/// One synthesised voice: a wave (band-limited, so square and saw stay soft) whose pitch
/// glides from `freq` to `freqEnd` over the note, optional vibrato, extra partials (bell-like
/// when the ratios are not whole), and one-pole filters.
struct Voice {
    Wave wave = Wave::Sine;
    float freq = 440.0f;   ///< Hz at the start
    float freqEnd = 0.0f;  ///< Hz at the end; 0 keeps `freq`
    float start = 0.0f;    ///< seconds after the sound starts
    float gain = 0.5f;
    Envelope envelope;
    float vibratoRate = 0.0f;   ///< Hz
    float vibratoDepth = 0.0f;  ///< semitones
    float lowpass = 0.0f;       ///< cutoff Hz; 0 = off
    float highpass = 0.0f;      ///< cutoff Hz; 0 = off
    /// Extra sine partials as (frequency ratio, gain); each fades faster the higher it is.
    std::vector<std::pair<float, float>> partials;
    unsigned noiseSeed = 1;  ///< noise is the same on every run
};

/// A short effect: its voices mixed, then scaled so the loudest sample is `peak`.
struct EffectRecipe {
    std::string name;
    std::vector<Voice> voices;
    float peak = 0.7f;
};

/// A music loop of whole bars. Every voice is rendered into a ring of exactly the loop's
/// length, the tails of notes ringing past the end folding back onto the start, so playing
/// it looped is seamless.
struct TrackRecipe {
    std::string name;
    float bpm = 90.0f;
    int beatsPerBar = 4;
    int bars = 4;
    float peak = 0.5f;
    /// Notes to place: each voice's `start` in seconds from the loop start.
    std::vector<Voice> notes;

    float seconds() const { return 60.0f / bpm * static_cast<float>(beatsPerBar * bars); }
};

/// Frequency in Hz of a note name like "A4" (440), "C#5", "Eb3"; nullopt when malformed.
std::optional<float> NoteFrequency(std::string_view note);

/// Renders an effect, mono, at `sampleRate`.
host::PcmClip SynthesizeEffect(const EffectRecipe& recipe, int sampleRate = 44100);
/// Renders a music loop, mono, at `sampleRate`: exactly round(seconds × sampleRate) samples.
host::PcmClip SynthesizeTrack(const TrackRecipe& recipe, int sampleRate = 44100);

/// The two halves of SynthesizeEffect and SynthesizeTrack: a silent clip of the sound's
/// length, then the sound rendered into it (at the clip's rate). Split so that the main
/// thread can own the memory while a worker renders: glibc keeps what a worker allocated in
/// that worker's own heap, resident after it is freed.
host::PcmClip SilentEffect(const EffectRecipe& recipe, int sampleRate);
void RenderEffect(const EffectRecipe& recipe, host::PcmClip& clip);
host::PcmClip SilentTrack(const TrackRecipe& recipe, int sampleRate);
/// A loop is the longest sound to make, so this gives up between two notes once `stop` is
/// asked to, leaving the clip with no samples at all rather than with notes missing.
void RenderTrack(const TrackRecipe& recipe, host::PcmClip& clip, std::stop_token stop = {});

/// RenderTrack a part at a time, for a page that has no threads and must keep its frames
/// short: renders the notes from `next` on, moving `next` past each, until about `budget`
/// samples of voices are made (at least one note); then true once every note is in and the
/// loop is levelled as RenderTrack levels it. The same samples as RenderTrack in the end.
bool RenderTrackPart(const TrackRecipe& recipe, host::PcmClip& clip, std::size_t& next,
                     long budget);
/// Samples one voice renders at `sampleRate` (its gate and release).
long VoiceSamples(const Voice& voice, int sampleRate);

/// Adds one voice into `out` starting at sample `offset`; with `wrap` the samples past the
/// end continue at the start (loops).
void RenderVoice(const Voice& voice, int sampleRate, std::vector<float>& out, long offset,
                 bool wrap);

}  // namespace Zarvo
