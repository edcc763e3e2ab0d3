/*
 * Turns the text of the recipe file into effect and track recipes, collecting faults as readable
 * lines instead of failing as a whole. SoundRecipes::Parse walks the two sections and hands each
 * entry to ParseEffect or ParseTrack. Both shape their voices with VoiceShape; effects then add
 * pitch, start and chords, while tracks lay notes out on a grid of steps. The helpers throw Fault
 * with a `where` text that grows on the way down (file, entry, variant or part, voice), and Parse
 * catches it per entry, so one broken recipe costs only itself.
 */
#include "services/sound_recipes.hpp"

#include "board/json_reader.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <stdexcept>

// sounds/recipes.json:
//
//   { "sampleRate": 44100,
//     "effects": { "<name>": <effect>, ... },
//     "tracks":  { "<name>": <track>, ... } }
//
// <effect>  { "peak": 0.7, "voices": [<voice>, ...] }
//           or { "peak": 0.7, "variants": [ { "voices": [...] }, ... ] }
// <voice>   { "wave": "sine|triangle|square|saw|noise",
//             "note": "C5" or "freq": 523.25, "to": "G5" or Hz (pitch glide),
//             "chord": ["C5", "E5", "G5"], "stagger": 0.04   (one voice per note),
//             "start": s, "gain": 0..1, "attack": s, "decay": 1/s,
//             "length": s (gate + release) or "gate": s, "release": s,
//             "vibrato": [Hz, semitones], "lowpass": Hz, "highpass": Hz,
//             "partials": [[ratio, gain], ...], "seed": n }
// <track>   { "bpm": 90, "beatsPerBar": 4, "bars": 4, "peak": 0.5,
//             "parts": [ { "voice": <voice without pitch or start>, "stepsPerBeat": 2,
//                          "gateScale": 1, "notes": "C4 - . E4+G4 | ..." }, ... ] }
//   In "notes" each token is one step: a note, notes joined by '+', "x" (the voice's own
//   pitch), "-" (hold the step before), "." (rest); "|" marks bars for the reader. The
//   part's voice may carry "glide": the ratio of its end pitch to its start pitch; a note
//   lasts as long as its step is held unless the voice names its own "gate". A part
//   has exactly bars × beatsPerBar × stepsPerBeat steps.

namespace Zarvo {

namespace {

using nlohmann::json;

/// A fault in one place of the file; caught per effect or track.
struct Fault : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A missing key is no fault and gives `fallback` as it is; a key that is present must hold a
// number, so a quoted "0.5" or a null throws rather than falling back.
float Number(const json& j, const char* key, float fallback, const std::string& where) {
    if (!j.contains(key)) return fallback;
    const json& v = j.at(key);
    if (!v.is_number()) throw Fault(where + ": \"" + key + "\" must be a number");
    const float f = v.get<float>();
    // Checked after the narrowing to float: a number that fits a double, such as 1e300, can still
    // be infinite here and would spoil the range checks and sums that follow.
    if (!std::isfinite(f)) throw Fault(where + ": \"" + key + "\" must be finite");
    return f;
}

float NonNegative(const json& j, const char* key, float fallback, const std::string& where) {
    const float f = Number(j, key, fallback, where);
    if (f < 0.0f) throw Fault(where + ": \"" + key + "\" must not be negative");
    return f;
}

// Frequency in Hz from either form the file allows, a number or a note name. `key` serves only the
// messages.
float Pitch(const json& v, const std::string& where, const char* key) {
    if (v.is_number()) {
        const float f = v.get<float>();
        // Both ends are excluded. Zero must be, since EffectVoices divides by a pitch to get its
        // glide ratio; written as a negation, the test refuses NaN as well.
        if (!(f > 0.0f && f < 22050.0f))
            throw Fault(where + ": \"" + key + "\" must be between 0 and 22050 Hz");
        return f;
    }
    if (v.is_string()) {
        if (auto f = NoteFrequency(v.get<std::string>())) return *f;
        throw Fault(where + ": \"" + v.get<std::string>() + "\" is not a note (like \"C#5\")");
    }
    throw Fault(where + ": \"" + key + "\" must be a note name or a frequency");
}

// Names match exactly, capitals included; an unknown one is a fault, not a silent default.
Wave WaveNamed(const std::string& name, const std::string& where) {
    if (name == "sine") return Wave::Sine;
    if (name == "triangle") return Wave::Triangle;
    if (name == "square") return Wave::Square;
    if (name == "saw") return Wave::Saw;
    if (name == "noise") return Wave::Noise;
    throw Fault(where + ": unknown wave \"" + name + "\" (sine, triangle, square, saw or noise)");
}

/// Everything of a voice but its pitch and start.
Voice VoiceShape(const json& j, const std::string& where) {
    if (!j.is_object()) throw Fault(where + ": a voice must be an object");
    Voice v;
    if (j.contains("wave")) {
        if (!j["wave"].is_string()) throw Fault(where + ": \"wave\" must be text");
        v.wave = WaveNamed(j["wave"].get<std::string>(), where);
    }
    // The fallbacks are the values the fresh Voice already holds, so a key left out keeps the
    // default of the type.
    v.gain = NonNegative(j, "gain", v.gain, where);
    v.envelope.attack = NonNegative(j, "attack", v.envelope.attack, where);
    v.envelope.decay = NonNegative(j, "decay", v.envelope.decay, where);
    v.envelope.release = NonNegative(j, "release", v.envelope.release, where);
    if (j.contains("length")) {
        const float length = NonNegative(j, "length", 0.0f, where);
        // "length" wins over "gate" and includes the release, which is why the release is read
        // first. Length 0.5 with release 0.1 gives a gate of 0.4; length 0.05 with the same
        // release gives a gate of 0, not a negative one.
        v.envelope.gate = std::max(length - v.envelope.release, 0.0f);
    } else {
        v.envelope.gate = NonNegative(j, "gate", v.envelope.gate, where);
    }
    if (v.envelope.length() > 30.0f) throw Fault(where + ": a note longer than 30 s");
    v.lowpass = NonNegative(j, "lowpass", 0.0f, where);
    v.highpass = NonNegative(j, "highpass", 0.0f, where);
    if (j.contains("vibrato")) {
        const json& vib = j["vibrato"];
        if (!vib.is_array() || vib.size() != 2 || !vib[0].is_number() || !vib[1].is_number())
            throw Fault(where + ": \"vibrato\" must be [rate Hz, depth semitones]");
        v.vibratoRate = vib[0].get<float>();
        v.vibratoDepth = vib[1].get<float>();
    }
    if (j.contains("partials")) {
        const json& ps = j["partials"];
        if (!ps.is_array()) throw Fault(where + ": \"partials\" must be a list of [ratio, gain]");
        for (const json& p : ps) {
            // The order of the tests matters: the pair's shape and types are known to be right
            // before its ratio is read as a number.
            if (!p.is_array() || p.size() != 2 || !p[0].is_number() || !p[1].is_number() ||
                p[0].get<float>() <= 0.0f)
                throw Fault(where + ": each partial must be [ratio > 0, gain]");
            v.partials.emplace_back(p[0].get<float>(), p[1].get<float>());
        }
    }
    if (j.contains("seed")) {
        // The JSON library counts only non-negative integers as unsigned, so -1 and 1.5 are both
        // refused.
        if (!j["seed"].is_number_unsigned())
            throw Fault(where + ": \"seed\" must be a whole number");
        v.noiseSeed = j["seed"].get<unsigned>();
    }
    return v;
}

/// One effect voice, or several for a chord.
void EffectVoices(const json& j, const std::string& where, std::vector<Voice>& out) {
    // Appends to `out`, so a voice with a chord of three notes leaves three voices there, all
    // sharing the shape read here.
    Voice v = VoiceShape(j, where);
    v.start = NonNegative(j, "start", 0.0f, where);
    if (j.contains("freq")) v.freq = Pitch(j["freq"], where, "freq");
    // Read after "freq", so "note" wins when a voice gives both.
    if (j.contains("note")) v.freq = Pitch(j["note"], where, "note");
    // Kept as a ratio, not a target in Hz, so that each note of a chord bends by the same
    // interval: from 400 to 600 Hz is 1.5, which takes a chord note of 500 Hz to 750.
    const float glide = j.contains("to") ? Pitch(j["to"], where, "to") / v.freq : 0.0f;
    if (glide > 0.0f) v.freqEnd = v.freq * glide;
    if (!j.contains("chord")) {
        out.push_back(v);
        return;
    }
    const json& chord = j["chord"];
    if (!chord.is_array() || chord.empty())
        throw Fault(where + ": \"chord\" must be a list of notes");
    const float stagger = NonNegative(j, "stagger", 0.0f, where);
    for (std::size_t i = 0; i < chord.size(); ++i) {
        Voice note = v;
        note.freq = Pitch(chord[i], where, "chord");
        note.freqEnd = glide > 0.0f ? note.freq * glide : 0.0f;
        // The stagger counts from the voice's own start: with start 0.1 and stagger 0.04 the third
        // note begins at 0.18 s.
        note.start = v.start + stagger * static_cast<float>(i);
        // Each note gets its own seed, so a chord of noise voices does not repeat one seed.
        note.noiseSeed = v.noiseSeed + static_cast<unsigned>(i);
        out.push_back(note);
    }
}

EffectRecipe EffectVariant(const json& j, const std::string& name, float peak,
                           const std::string& where) {
    if (!j.is_object() || !j.contains("voices") || !j["voices"].is_array() || j["voices"].empty())
        throw Fault(where + ": needs a non-empty \"voices\" list");
    EffectRecipe recipe;
    recipe.name = name;
    recipe.peak = peak;
    const json& voices = j["voices"];
    for (std::size_t i = 0; i < voices.size(); ++i)
        EffectVoices(voices[i], where + ", voice " + std::to_string(i + 1), recipe.voices);
    // The effect lasts until its latest voice ends, not for the sum of them: voices of 0.3 s at 0
    // and 0.4 s at 0.2 end at 0.6 s.
    float end = 0.0f;
    for (const Voice& v : recipe.voices)
        end = std::max(end, v.start + v.envelope.length());
    if (end > 10.0f)
        throw Fault(where + ": lasts " + std::to_string(end) + " s; effects stay under 10 s");
    return recipe;
}

// All variants share the one peak. With "variants" present, "voices" beside it is not read;
// without it the effect object itself is the single variant. A fault in one variant loses the
// whole effect.
SoundRecipes::Effect ParseEffect(const std::string& name, const json& j, const std::string& where) {
    if (!j.is_object()) throw Fault(where + ": must be an object");
    const float peak = Number(j, "peak", 0.7f, where);
    if (peak <= 0.0f || peak > 1.0f) throw Fault(where + ": \"peak\" must be in (0, 1]");
    SoundRecipes::Effect effect{name, {}};
    if (j.contains("variants")) {
        const json& variants = j["variants"];
        if (!variants.is_array() || variants.empty())
            throw Fault(where + ": \"variants\" must be a non-empty list");
        for (std::size_t i = 0; i < variants.size(); ++i)
            effect.variants.push_back(EffectVariant(variants[i], name, peak,
                                                    where + ", variant " + std::to_string(i + 1)));
    } else {
        effect.variants.push_back(EffectVariant(j, name, peak, where));
    }
    return effect;
}

// Splits at white space. A bar mark is dropped only when it stands alone; one written against a
// note stays part of that token.
std::vector<std::string> Tokens(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    std::string token;
    while (in >> token) {
        if (token != "|") out.push_back(token);
    }
    return out;
}

// The frequencies sounding together at one step, at least one. "x" stands for `own` only as the
// whole token, not inside a '+' group.
std::vector<float> StepPitches(const std::string& token, float own, const std::string& where) {
    if (token == "x") return {own};
    std::vector<float> pitches;
    std::size_t begin = 0;
    // The bound includes the end of the text, so a trailing '+' still hands an empty name to
    // NoteFrequency instead of being passed over. For "E4+G4" the first round takes "E4" and moves
    // to 3, the second finds no '+', takes "G4" and leaves.
    while (begin <= token.size()) {
        const std::size_t plus = token.find('+', begin);
        const std::string note =
            token.substr(begin, plus == std::string::npos ? plus : plus - begin);
        auto f = NoteFrequency(note);
        if (!f)
            throw Fault(where + ": \"" + note +
                        "\" is not a note (like \"C#5\"), \"x\", \"-\" or \".\"");
        pitches.push_back(*f);
        if (plus == std::string::npos) break;
        begin = plus + 1;
    }
    return pitches;
}

// Appends the part's notes to `track`, whose tempo, beats and bars must be set and checked
// beforehand: the step count and step length come from them.
void ParsePart(const json& j, TrackRecipe& track, const std::string& where) {
    if (!j.is_object() || !j.contains("voice") || !j.contains("notes") || !j["notes"].is_string())
        throw Fault(where + ": needs a \"voice\" and a \"notes\" text");
    const Voice shape = VoiceShape(j["voice"], where + ", voice");
    const float glide = NonNegative(j["voice"], "glide", 0.0f, where + ", voice");
    // Percussion names its own short gate; tones last as long as their steps are held.
    const bool fixedGate = j["voice"].contains("gate") || j["voice"].contains("length");
    const float own =
        j["voice"].contains("note") ? Pitch(j["voice"]["note"], where, "note") : 440.0f;
    const float stepsPerBeat = Number(j, "stepsPerBeat", 1.0f, where);
    const float gateScale = Number(j, "gateScale", 1.0f, where);
    if (stepsPerBeat <= 0.0f) throw Fault(where + ": \"stepsPerBeat\" must be above 0");
    if (gateScale <= 0.0f || gateScale > 1.0f)
        throw Fault(where + ": \"gateScale\" must be in (0, 1]");
    // Two steps per beat over 4 bars of 4 beats make 32 steps. The tolerance lets a rounded third
    // pass: 0.33333 over 48 beats is 15.99984, taken as 16, while 0.3 over 16 beats is 4.8 and
    // refused.
    const float exactSteps = stepsPerBeat * static_cast<float>(track.beatsPerBar * track.bars);
    const long steps = std::lround(exactSteps);
    if (std::fabs(exactSteps - static_cast<float>(steps)) > 1e-3f)
        throw Fault(where + ": \"stepsPerBeat\" does not divide the loop into whole steps");
    const std::vector<std::string> tokens = Tokens(j["notes"].get<std::string>());
    if (static_cast<long>(tokens.size()) != steps)
        throw Fault(where + ": \"notes\" has " + std::to_string(tokens.size()) + " steps, " +
                    std::to_string(steps) + " expected (" + std::to_string(track.bars) + " bars)");
    // Seconds per step: at 90 bpm with two steps per beat, 60 / 90 / 2 = 0.333.
    const float step = 60.0f / track.bpm / stepsPerBeat;
    for (long i = 0; i < steps; ++i) {
        const std::string& token = tokens[static_cast<std::size_t>(i)];
        // Neither starts a note: a hold is counted by the note before it, and a rest ends that
        // count.
        if (token == "-" || token == ".") continue;
        long held = 1;
        while (i + held < steps && tokens[static_cast<std::size_t>(i + held)] == "-")
            ++held;
        // A hold at the very start continues the last note of the loop round the wrap.
        if (i + held == steps) {
            // The note keeps its start and its gate runs past the end of the loop. In 8 steps, a
            // note at step 6 held through 7, with two holds opening the text, lasts 4 steps. The
            // note's own token is no hold, so the count cannot run past it.
            for (long k = 0; k < steps && tokens[static_cast<std::size_t>(k)] == "-"; ++k)
                ++held;
        }
        const std::vector<float> pitches = StepPitches(token, own, where);
        for (std::size_t p = 0; p < pitches.size(); ++p) {
            Voice v = shape;
            v.freq = pitches[p];
            // "glide" is already a ratio here, unlike an effect's "to", so it suits whatever pitch
            // the step names; 0 means no glide.
            v.freqEnd = glide > 0.0f ? v.freq * glide : 0.0f;
            v.start = step * static_cast<float>(i);
            // The gate leaves out the release, which follows it. A step of 0.333 s held for 3 at
            // gateScale 0.5 gives about 0.5 s.
            if (!fixedGate) v.envelope.gate = step * static_cast<float>(held) * gateScale;
            // Seven seeds per step keep up to seven joined notes apart from those of the next
            // step, and the same file gives the same seeds each time.
            v.noiseSeed = shape.noiseSeed + static_cast<unsigned>(i * 7 + static_cast<long>(p));
            track.notes.push_back(v);
        }
    }
}

TrackRecipe ParseTrack(const std::string& name, const json& j, const std::string& where) {
    if (!j.is_object() || !j.contains("parts") || !j["parts"].is_array())
        throw Fault(where + ": needs a \"parts\" list");
    TrackRecipe track;
    track.name = name;
    track.bpm = Number(j, "bpm", track.bpm, where);
    track.peak = Number(j, "peak", track.peak, where);
    // Read as floats so that 4.5 is refused below instead of being cut to 4 by a conversion.
    const float beats = Number(j, "beatsPerBar", 4.0f, where);
    const float bars = Number(j, "bars", 4.0f, where);
    if (track.bpm < 30.0f || track.bpm > 300.0f) throw Fault(where + ": \"bpm\" must be 30..300");
    if (beats < 1.0f || beats > 16.0f || beats != std::floor(beats))
        throw Fault(where + ": \"beatsPerBar\" must be a whole number 1..16");
    if (bars < 1.0f || bars > 64.0f || bars != std::floor(bars))
        throw Fault(where + ": \"bars\" must be a whole number 1..64");
    if (track.peak <= 0.0f || track.peak > 1.0f)
        throw Fault(where + ": \"peak\" must be in (0, 1]");
    track.beatsPerBar = static_cast<int>(beats);
    track.bars = static_cast<int>(bars);
    // The single ranges are not enough: 64 bars of 16 beats at 30 bpm would last 2048 s. It stands
    // before the parts, so no notes are made for a loop that is refused.
    if (track.seconds() > 120.0f) throw Fault(where + ": a loop longer than 120 s");
    const json& parts = j["parts"];
    for (std::size_t i = 0; i < parts.size(); ++i)
        ParsePart(parts[i], track, where + ", part " + std::to_string(i + 1));
    return track;
}

}  // namespace

// Adds to `faults` without clearing it, and returns whatever could be read: nothing but defaults
// when the text is not usable JSON, otherwise each entry that parsed.
SoundRecipes SoundRecipes::Parse(std::string_view text, std::string_view path,
                                 std::vector<std::string>& faults) {
    SoundRecipes recipes;
    const std::string file(path);
    // The content files' own reader, so depth, huge numbers and keys given twice are faults
    // here as everywhere.
    std::vector<ContentFault> syntax;
    const JsonReader reader(text, file, syntax);
    for (const ContentFault& f : syntax)
        faults.push_back(f.ToString());
    if (!reader.ok()) return recipes;
    json root = reader.root();
    if (!root.is_object()) {
        faults.push_back(file + ": the top level must be an object");
        return recipes;
    }
    // Caught on its own, so a bad rate leaves the default of SoundRecipes in place and the effects
    // and tracks are still read.
    try {
        const float rate = Number(root, "sampleRate", 44100.0f, file);
        if (rate < 8000.0f || rate > 192000.0f || rate != std::floor(rate))
            throw Fault(file + ": \"sampleRate\" must be a whole number 8000..192000");
        recipes.sampleRate = static_cast<int>(rate);
    } catch (const Fault& f) {
        faults.push_back(f.what());
    }
    // Only reports: a section of the wrong type is skipped by the tests below, and a section left
    // out is no fault.
    for (const char* section : {"effects", "tracks"}) {
        if (root.contains(section) && !root[section].is_object())
            faults.push_back(file + ": \"" + section + "\" must be an object of name: recipe");
    }
    if (root.contains("effects") && root["effects"].is_object()) {
        // The library keeps an object's keys sorted, so effects come out in order of name, not in
        // the order of the file.
        for (const auto& [name, value] : root["effects"].items()) {
            try {
                // Nothing is added until the whole effect has parsed, so a throw leaves no
                // half-made entry behind.
                recipes.effects.push_back(
                    ParseEffect(name, value, file + ": effect \"" + name + "\""));
            } catch (const Fault& f) {
                faults.push_back(f.what());
            } catch (const json::exception& e) {
                faults.push_back(file + ": effect \"" + name + "\": " + e.what());
            }
        }
    }
    if (root.contains("tracks") && root["tracks"].is_object()) {
        for (const auto& [name, value] : root["tracks"].items()) {
            try {
                recipes.tracks.push_back(
                    ParseTrack(name, value, file + ": track \"" + name + "\""));
            } catch (const Fault& f) {
                // As for effects, the track is dropped and the loop goes on. Faults already carry
                // their place; the library's own exceptions do not, so the file and track are put
                // before those.
                faults.push_back(f.what());
            } catch (const json::exception& e) {
                faults.push_back(file + ": track \"" + name + "\": " + e.what());
            }
        }
    }
    return recipes;
}

}  // namespace Zarvo
