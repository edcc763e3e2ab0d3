/*
 * Checks the text form of a recording: a sample with every kind of event must survive writing and
 * parsing unchanged, and damaged texts must be refused with a message that starts with the
 * offending line. Parse returns an empty result on failure and explains itself through the error
 * string. A last test covers copying and comparing input states, which is a separate step from
 * parsing.
 */
#include "host/replay.hpp"

#include <gtest/gtest.h>

#include <string>

namespace host {
namespace {

// Builds a recording with values that are easy to lose in text. Events must be in frame order,
// though two may share a frame, as the last two share 9, and end must not come before the last
// event.
Replay Sample() {
    Replay r;
    r.Set("seed", "77");
    r.Set("level", "3");
    // A save with what a real one can hold: tabs, escapes, bytes past ASCII, and a last line
    // without its newline.
    r.files["save.kv"] = "match3-key-value 1\nint\tlevel\t4\ntext\tname\tZo\xc3\xab \\ x\nend";
    ReplayEvent delta;
    delta.kind = ReplayEvent::Kind::Delta;
    // 1/60 has no exact binary or short decimal form, so it comes back equal only if enough digits
    // are written.
    delta.delta = 1.0f / 60.0f;
    ReplayEvent press;
    press.frame = 5;
    press.kind = ReplayEvent::Kind::InputState;
    press.input.mousePosition = {12.5f, 300.1f};
    press.input.mouseHeld = press.input.mouseDown = true;
    press.input.touches.push_back({3, TouchPhase::Moved, {1.25f, 2.0f}, {0.1f, -7.0f}});
    ReplayEvent clock;
    clock.frame = 9;
    clock.kind = ReplayEvent::Kind::Clock;
    // This is beyond 2^53, so passing it through a double would lose the final 1. It has to be
    // written and read as an integer.
    clock.ticks = 638712345678900001;
    ReplayEvent swap;
    swap.frame = 9;
    // No kind is set here: an action is what an event holds by default.
    swap.action = "swap 3 4 4 4";
    r.events = {delta, press, clock, swap};
    r.end = 40;
    return r;
}

TEST(Replay, TextRoundTripsEveryEventAndFileByteForByte) {
    const Replay r = Sample();
    std::string error;
    const auto back = Replay::Parse(r.ToText(), error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->header, r.header);
    EXPECT_EQ(back->files, r.files);
    EXPECT_EQ(back->events, r.events);
    EXPECT_EQ(back->end, 40u);
    EXPECT_EQ(back->LineOf("level"), 3);
    EXPECT_EQ(back->ToText(), r.ToText());
}

TEST(Replay, DamagedTextsAreRefusedWithTheirLine) {
    const std::string good = Sample().ToText();
    struct Case {
        std::string text;
        const char* error;
    };
    const Case cases[] = {
        {"", "line 1: empty"},
        {"hello\n", "line 1: not a match3 recording"},
        {"match3-replay 3\n", "line 1: recorded by a newer match3 (format 3)"},
        {"match3-replay 1 seed=1 level=1\n", "line 1: not a match3 recording"},
        {"match3-replay 1\n", "line 1: format 1 is no longer read"},
        {good.substr(0, good.rfind("end ")), "line 15: the recording stops before its end line"},
        {"match3-replay 2\nseed 1\nseed 2\n", "line 3: 'seed' is given twice"},
        {"match3-replay 2\nevents\n5 jump 1\nend 9\n", "line 3: unknown event 'jump'"},
        {"match3-replay 2\nevents\n9 delta 0.1\n5 delta 0.1\nend 9\n",
         "line 4: events must be in frame order"},
        {"match3-replay 2\nevents\nx delta 0.1\nend 1\n", "line 3: expected 'FRAME"},
        {"match3-replay 2\nevents\n1 delta 1e400\nend 1\n", "line 3: a step's delta"},
        {"match3-replay 2\nevents\n1 input 1 2 1 0 0 0 0 720 1280 0 1 7\nend 1\n",
         "line 3: an input line with 1 touches"},
        {"match3-replay 2\nevents\n1 input 1 2 1 0 0 0 0 0 1280 0 0\nend 1\n",
         "line 3: the screen size"},
        {"match3-replay 2\nevents\n1 input 1 2 3 0 0 0 0 720 1280 0 0\nend 1\n",
         "line 3: an input line holds a value"},
        {"match3-replay 2\nfile a\ndata \\q\nend-file\nevents\nend 0\n",
         "line 3: a data line holds a backslash"},
        {"match3-replay 2\nevents\n7 clock 5\nend 3\n", "line 4: the end comes before"},
        {"match3-replay 2\nevents\nend 3\n1 delta 0.1\n", "line 4: nothing may follow"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(Replay::Parse(c.text, error)) << c.text;
        // rfind from position 0 can match only at the start, so this tests a prefix and the rest
        // of the message may change freely.
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
    }
}

TEST(Replay, AnInputStateCopiesAllButWhatTheInterfaceWorksOut) {
    Input recorded;
    recorded.mousePosition = {3, 4};
    recorded.backPressed = true;
    recorded.pointerOverWidget = false;
    Input live;
    // The two flags differ on purpose: ApplyInputState must leave the live one alone, and
    // SameInputState must not count the difference.
    live.pointerOverWidget = true;
    ApplyInputState(live, recorded);
    EXPECT_TRUE(SameInputState(live, recorded));
    EXPECT_TRUE(live.pointerOverWidget);
    live.mouseWheel = 1.0f;
    EXPECT_FALSE(SameInputState(live, recorded));
}

}  // namespace
}  // namespace host
