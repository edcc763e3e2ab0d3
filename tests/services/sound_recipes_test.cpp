/*
 * Feeds JSON text to the recipe parser and checks both what it returns: the recipes, with times
 * and pitches already worked out, and the list of faults. Valid input is checked by its computed
 * numbers. Faulty input is checked by the wording of each message and by what survives, since one
 * bad entry must not take its neighbours with it. JSON that cannot be read at all yields one fault
 * and no effects.
 */
#include "services/sound_recipes.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Zarvo {
namespace {

// Fixes the file name, so the expected messages can all start with the same path.
SoundRecipes Parse(const std::string& text, std::vector<std::string>& faults) {
    return SoundRecipes::Parse(text, "sounds/recipes.json", faults);
}

TEST(SoundRecipes, ReadsEffectsVariantsChordsAndTracks) {
    std::vector<std::string> faults;
    const SoundRecipes r = Parse(R"({
      "sampleRate": 22050,
      "effects": {
        "Pop": { "peak": 0.5, "voices": [
          { "wave": "sine", "note": "C5", "to": "C4", "length": 0.2, "release": 0.05 },
          { "wave": "triangle", "chord": ["C5", "E5", "G5"], "stagger": 0.1, "length": 0.1 } ] },
        "Crush": { "variants": [ { "voices": [ { "freq": 300 } ] }, { "voices": [ { "freq": 330 } ] } ] }
      },
      "tracks": {
        "loop": { "bpm": 120, "beatsPerBar": 3, "bars": 2, "parts": [
          { "voice": { "wave": "sine", "release": 0.1 }, "stepsPerBeat": 1,
            "notes": "- . A3 | C4+E4 - -" } ] }
      }
    })",
                                 faults);
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(faults.empty()) << faults.front();
    EXPECT_EQ(r.sampleRate, 22050);
    ASSERT_EQ(r.effects.size(), 2u);
    const auto& crush = r.effects[0];  // names come back sorted
    EXPECT_EQ(crush.name, "Crush");
    EXPECT_EQ(crush.variants.size(), 2u);
    const auto& pop = r.effects[1].variants.at(0);
    // One sine voice plus one voice for each of the three chord notes.
    ASSERT_EQ(pop.voices.size(), 4u);
    // C5 to C4 is an octave down, which halves the frequency.
    EXPECT_NEAR(pop.voices[0].freqEnd, pop.voices[0].freq / 2.0f, 0.01f);
    // The length includes the release: 0.2 - 0.05 leaves 0.15 s before the fade.
    EXPECT_FLOAT_EQ(pop.voices[0].envelope.gate, 0.15f);
    // Chord notes start one stagger apart, so the third begins at 2 × 0.1 = 0.2 s.
    EXPECT_FLOAT_EQ(pop.voices[3].start, 0.2f);

    ASSERT_EQ(r.tracks.size(), 1u);
    const TrackRecipe& t = r.tracks[0];
    // 2 bars × 3 beats × 60 / 120 s = 3 s.
    EXPECT_FLOAT_EQ(t.seconds(), 3.0f);
    ASSERT_EQ(t.notes.size(), 3u);  // one note and a two-note chord
    // A step lasts 0.5 s here and A3 is at step 2, counting from 0. The bar line takes up no step.
    EXPECT_FLOAT_EQ(t.notes[0].start, 1.0f);
    EXPECT_FLOAT_EQ(t.notes[0].envelope.gate, 0.5f);
    // The chord is held to the loop's end and on through the hold that opens the loop.
    EXPECT_FLOAT_EQ(t.notes[2].start, 1.5f);
    // The chord fills steps 3 to 5, which is 1.5 s, and the "-" that opens the loop adds 0.5 s.
    // The "." after it ends the hold.
    EXPECT_FLOAT_EQ(t.notes[2].envelope.gate, 2.0f);
}

TEST(SoundRecipes, EachFaultNamesTheFileThePlaceAndTheProblemAndSparesTheRest) {
    struct Case {
        const char* effect;  // the body of one effect named "Bad"
        const char* fragment;
    };
    // Each body has exactly one mistake, because the loop expects exactly one fault. Together they
    // cover voices, whole effects and variants.
    const Case cases[] = {
        {R"({ "voices": [ { "wave": "sqare" } ] })",
         "effect \"Bad\", voice 1: unknown wave \"sqare\""},
        {R"({ "voices": [ { "note": "H4" } ] })", "\"H4\" is not a note"},
        {R"({ "voices": [ { "gain": "loud" } ] })", "\"gain\" must be a number"},
        {R"({ "voices": [ { "attack": -1 } ] })", "\"attack\" must not be negative"},
        {R"({ "voices": [] })", "needs a non-empty \"voices\" list"},
        {R"({ "peak": 2, "voices": [ {} ] })", "\"peak\" must be in (0, 1]"},
        {R"({ "variants": [ { "voices": [ { "partials": [[0, 1]] } ] } ] })",
         "variant 1, voice 1: each partial"},
        {R"({ "voices": [ { "length": 60 } ] })", "longer than 30 s"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> faults;
        const std::string text =
            std::string(R"({ "effects": { "Good": { "voices": [ {} ] }, "Bad": )") + c.effect +
            "} }";
        const SoundRecipes r = Parse(text, faults);
        ASSERT_EQ(faults.size(), 1u) << c.effect;
        EXPECT_NE(faults[0].find("sounds/recipes.json: "), std::string::npos) << faults[0];
        EXPECT_NE(faults[0].find(c.fragment), std::string::npos) << faults[0];
        // The faulty effect is dropped whole instead of being kept half filled, and the good one
        // beside it remains.
        ASSERT_EQ(r.effects.size(), 1u);
        EXPECT_EQ(r.effects[0].name, "Good");
    }
}

TEST(SoundRecipes, TrackFaultsAndBrokenJson) {
    std::vector<std::string> faults;
    Parse(R"({ "tracks": {
        "short": { "bars": 1, "parts": [ { "voice": {}, "notes": "C4 C4" } ] },
        "slow": { "bpm": 5, "parts": [] },
        "odd": { "bars": 1, "parts": [ { "voice": {}, "stepsPerBeat": 0.3, "notes": "C4" } ] }
    } })",
          faults);
    ASSERT_EQ(faults.size(), 3u);
    // Faults follow the sorted track names, odd, short, slow, and not the order in the text.
    EXPECT_NE(faults[0].find("track \"odd\", part 1: \"stepsPerBeat\" does not divide"),
              std::string::npos);
    // The track sets neither beatsPerBar nor stepsPerBeat, so the 4 expected steps for its one bar
    // come from the defaults.
    EXPECT_NE(faults[1].find("track \"short\", part 1: \"notes\" has 2 steps, 4 expected"),
              std::string::npos);
    EXPECT_NE(faults[2].find("track \"slow\": \"bpm\""), std::string::npos);

    // Emptied so that the count below covers the second text alone.
    faults.clear();
    const SoundRecipes r = Parse("{\n  \"effects\": {\n    \"A\": { ]\n  }\n}", faults);
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_EQ(faults[0],
              "sounds/recipes.json:3: malformed JSON: syntax error while parsing object key - "
              "unexpected ']'; expected string literal");
    EXPECT_TRUE(r.effects.empty());
}

}  // namespace
}  // namespace Zarvo
