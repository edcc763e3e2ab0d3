/*
 * Checks the helpers used by the grid code: geometry of the eight sides, a routine that waits for
 * a condition, random picks and keys, and small text, time and vector functions. The side and text
 * tests are mostly tables run through one loop. Tests of waiting and randomness build a
 * host::Scene first, because its frames drive the routine and its seed fixes the sequence of
 * random draws.
 */
#include "grid/utils.hpp"

#include "host/component.hpp"
#include "host/node.hpp"
#include "host/random.hpp"
#include "host/scene.hpp"

#include <gtest/gtest.h>

#include <array>
#include <list>
#include <map>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

namespace Zarvo::Utils {
namespace {

// Frame length for single steps, the same 1/60 s that the waiting tests count on when they use
// Run.
constexpr float kFrame = 1.0f / 60.0f;

// --- Sides -------------------------------------------------------------------------------

TEST(Sides, ListsAreInNeighbourScanOrder) {
    using S = Side;
    // The order is compared as well as the content: allSides goes clockwise from Top, and
    // RotateSide steps through the sides in that same order.
    EXPECT_EQ(Utils::allSides, (std::array<S, 8>{S::Top, S::TopRight, S::Right, S::BottomRight,
                                                 S::Bottom, S::BottomLeft, S::Left, S::TopLeft}));
    // This list is not clockwise; it pairs opposite sides, Top with Bottom and then Right with
    // Left.
    EXPECT_EQ(Utils::straightSides, (std::array<S, 4>{S::Top, S::Bottom, S::Right, S::Left}));
    EXPECT_EQ(Utils::slantedSides,
              (std::array<S, 4>{S::TopLeft, S::TopRight, S::BottomRight, S::BottomLeft}));
}

TEST(Sides, FunctionsOfEverySide) {
    using S = Side;
    struct Row {
        Side side;
        int2 offset;
        Side mirror;
        Side horizontal;
        Side vertical;
        int angle;
    };
    // Offsets have y growing upwards, and angles run counter-clockwise from Right at 0, so Top is
    // 90 and Bottom 270. Null also gives 0, which means the angle alone cannot tell it from Right.
    // A straight side has Null as its component on the other axis, while a slanted side splits
    // into two straight ones.
    const Row rows[] = {
        {S::Null, {0, 0}, S::Null, S::Null, S::Null, 0},
        {S::Top, {0, 1}, S::Bottom, S::Null, S::Top, 90},
        {S::Bottom, {0, -1}, S::Top, S::Null, S::Bottom, 270},
        {S::Right, {1, 0}, S::Left, S::Right, S::Null, 0},
        {S::Left, {-1, 0}, S::Right, S::Left, S::Null, 180},
        {S::TopRight, {1, 1}, S::BottomLeft, S::Right, S::Top, 45},
        {S::TopLeft, {-1, 1}, S::BottomRight, S::Left, S::Top, 135},
        {S::BottomRight, {1, -1}, S::TopLeft, S::Right, S::Bottom, 315},
        {S::BottomLeft, {-1, -1}, S::TopRight, S::Left, S::Bottom, 225},
        // Values outside the enumeration read as Null.
        {static_cast<Side>(9), {0, 0}, S::Null, S::Null, S::Null, 0},
        {static_cast<Side>(-1), {0, 0}, S::Null, S::Null, S::Null, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(static_cast<int>(r.side));
        EXPECT_EQ(Utils::SideOffset(r.side), r.offset);
        EXPECT_EQ(Utils::SideOffsetX(r.side), r.offset.x);
        EXPECT_EQ(Utils::SideOffsetY(r.side), r.offset.y);
        EXPECT_EQ(Utils::MirrorSide(r.side), r.mirror);
        EXPECT_EQ(Utils::SideHorizontal(r.side), r.horizontal);
        EXPECT_EQ(Utils::SideVertical(r.side), r.vertical);
        EXPECT_EQ(Utils::SideToAngle(r.side), r.angle);
        // Adding a side to a cell has to agree with SideOffset, including for values outside the
        // enumeration, which must leave the cell where it is.
        EXPECT_EQ(int2(5, 5) + r.side, int2(5, 5) + r.offset);
        EXPECT_EQ(int2(5, 5) - r.side, int2(5, 5) - r.offset);
    }
}

TEST(Sides, RotateSide) {
    using S = Side;
    struct Case {
        Side side;
        int steps;
        Side result;
    };
    // One step is 45 degrees clockwise, and negative steps go the other way. The position wraps
    // modulo 8: Bottom is at index 4, so -9 steps give -5, which wraps to 3, BottomRight. Null and
    // unknown values act as index -1, just before Top, so one step leads to Top and zero steps
    // wrap round to TopLeft.
    const Case cases[] = {
        {S::Top, 1, S::TopRight},     {S::Top, 2, S::Right},
        {S::Top, -1, S::TopLeft},     {S::Left, 4, S::Right},
        {S::TopLeft, 1, S::Top},      {S::Top, 8, S::Top},
        {S::Top, 0, S::Top},          {S::Bottom, -9, S::BottomRight},
        {S::BottomLeft, 17, S::Left}, {S::Null, 1, S::Top},
        {S::Null, 0, S::TopLeft},     {static_cast<Side>(42), 1, S::Top},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Utils::RotateSide(c.side, c.steps), c.result)
            << static_cast<int>(c.side) << " by " << c.steps;
}

// --- WaitFor -----------------------------------------------------------------------------

struct WaitForTest : ::testing::Test {
    // Has no behaviour of its own; a routine needs a component to start it.
    struct Owner : host::Component {};

    bool holds = false;
    int checks = 0;
    host::Scene scene{1};
    // Must be declared after `scene`, since members are initialised in order and this one creates
    // its node there.
    Owner* owner = scene.CreateNode("owner")->AddComponent<Owner>();

    host::RoutineHandle Start(float delay) {
        // One frame first, so that the check made at start already counts a frame's time.
        scene.Step(kFrame);
        // The condition is evaluated once right here, before the next Step, so `checks` is already
        // 1 when Start returns. The lambda holds `this` and reads the fixture's current values at
        // each call.
        return owner->StartRoutine(Utils::WaitFor(
            [this] {
                ++checks;
                return holds;
            },
            delay));
    }
};

TEST_F(WaitForTest, ConditionMustHoldWithoutBreakForLongerThanTheDelay) {
    holds = true;
    // 0.06 s takes four frames of 1/60 s: three add up to only 0.05.
    host::RoutineHandle wait = Start(0.06f);
    // With the check at start this makes three true frames, 0.05 s in total, so the wait is one
    // frame short when the condition breaks.
    scene.Run(2);
    holds = false;
    scene.Step(kFrame);
    holds = true;
    // Three frames after the break again give only 0.05 s. Had the earlier time been kept, the
    // count would have passed 0.06 by now.
    scene.Run(3);
    EXPECT_TRUE(wait.running()) << "a false frame restarts the count";
    scene.Step(kFrame);
    EXPECT_TRUE(wait.running()) << "ends on the frame after the count passes the delay";
    // One check at start, two before the break, one false, then three and one more true ones.
    EXPECT_EQ(checks, 8);
    scene.Step(kFrame);
    EXPECT_FALSE(wait.running());
    EXPECT_EQ(checks, 8) << "no check once the count is past the delay";
}

TEST_F(WaitForTest, ZeroDelayEndsOnTheFrameAfterTheFirstTrueFrame) {
    host::RoutineHandle wait = Start(0.0f);
    scene.Run(5);
    // The count must be greater than the delay, not equal to it, so a count of 0 does not end even
    // a zero delay.
    EXPECT_TRUE(wait.running());
    holds = true;
    scene.Step(kFrame);
    EXPECT_TRUE(wait.running());
    holds = false;  // too late: the count already passed the delay
    scene.Step(kFrame);
    EXPECT_FALSE(wait.running());
}

TEST_F(WaitForTest, CountsGameTimeSoAFrozenGameNeverEndsIt) {
    // Set before Start, so the frame stepped in there adds no time either and the count stays at
    // 0.
    scene.time().timeScale = 0.0f;
    holds = true;
    host::RoutineHandle wait = Start(0.0f);
    scene.Run(30);
    EXPECT_TRUE(wait.running());
    scene.time().timeScale = 1.0f;
    // The first frame lifts the count above 0, and the second one ends the routine.
    scene.Run(2);
    EXPECT_FALSE(wait.running());
}

// --- Random helpers ----------------------------------------------------------------------

TEST(GetRandom, UniformOverTheElements) {
    // The scene is never passed on: constructing it seeds the shared generator from which
    // GetRandom draws.
    host::Scene scene(11);
    const std::vector<int> faces{10, 11, 12, 13, 14, 15};
    std::map<int, int> seen;
    for (int i = 0; i < 6000; ++i)
        ++seen[Utils::GetRandom(faces)];
    ASSERT_EQ(seen.size(), faces.size());
    // 6000 draws over six faces average 1000 each. The tolerance of 150 is about five standard
    // deviations, and the fixed seed makes the result repeatable.
    for (const auto& [face, n] : seen)
        EXPECT_NEAR(n, 1000, 150) << face;
}

TEST(GetRandom, SameSeedSamePicks) {
    // A list has no random access, so this also shows that GetRandom works with containers that
    // can only be walked.
    const std::list<std::string> colours{"red", "green", "blue", "yellow", "purple"};
    auto draw = [&](std::uint64_t seed) {
        // A new scene for each call restarts the sequence from the given seed.
        host::Scene scene(seed);
        std::vector<std::string> picks;
        for (int i = 0; i < 40; ++i)
            picks.push_back(Utils::GetRandom(colours));
        return picks;
    };
    EXPECT_EQ(draw(3), draw(3));
    EXPECT_NE(draw(3), draw(4));
}

TEST(GetRandom, EmptyOrMissingGivesTheDefaultWithoutDrawing) {
    host::Scene scene(5);
    const std::vector<int> none;
    // GetRandom also takes a pointer to a container, and a null pointer is treated like an empty
    // one.
    const std::vector<std::string>* missing = nullptr;
    EXPECT_EQ(Utils::GetRandom(none), 0);
    EXPECT_EQ(Utils::GetRandom(missing), "");
    const std::vector<int> one{7};
    EXPECT_EQ(Utils::GetRandom(&one), 7);

    // The generator is where it would be had only the single-element pick drawn.
    host::Random reference(5);
    // Replays the pick from `one`. It can only give index 0 but still uses up a draw, so leaving
    // it out would put the two generators out of step.
    reference.Range(0, 1);
    EXPECT_EQ(host::RandomSource::Range(0, 1000), reference.Range(0, 1000));
}

TEST(GenerateKey, DrawsEachCharacterFromTheAlphabet) {
    const std::string alphabet = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ1234567890";
    host::Scene scene(9);
    const std::string key = Utils::GenerateKey(200);
    ASSERT_EQ(key.size(), 200u);
    host::Random reference(9);
    // Each character costs exactly one draw, taken in order. The alphabet has 26 + 26 + 10 = 62
    // characters, so a change to its order or to the number of draws changes the key for a given
    // seed.
    for (char ch : key)
        ASSERT_EQ(ch, alphabet[static_cast<std::size_t>(reference.Range(0, 62))]);
    EXPECT_EQ(Utils::GenerateKey(0), "");
    // A negative length counts as zero and gives an empty key.
    EXPECT_EQ(Utils::GenerateKey(-3), "");
}

// --- Text and data helpers ---------------------------------------------------------------

TEST(ToTimerFormat, RoundsUpToWholeSeconds) {
    struct Case {
        float seconds;
        const char* text;
    };
    // Rounding up comes before the split into minutes: 59.01 becomes 60 seconds and reads 01:00,
    // not 00:60. Minutes are not carried into hours, so 6000 s reads 100:00, and negative time is
    // shown as zero.
    const Case cases[] = {
        {75.2f, "01:16"},  {0.0f, "00:00"},   {6000.0f, "100:00"},
        {59.01f, "01:00"}, {9.0f, "00:09"},   {60.0f, "01:00"},
        {0.001f, "00:01"}, {599.5f, "10:00"}, {-5.0f, "00:00"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Utils::ToTimerFormat(c.seconds), c.text) << c.seconds;
}

TEST(StringReplaceAt, ReplacesOnlyInsideTheText) {
    EXPECT_EQ(Utils::StringReplaceAt("abc", 0, 'x'), "xbc");
    EXPECT_EQ(Utils::StringReplaceAt("abc", 2, 'x'), "abx");
    // The index equal to the length is already outside; the text comes back unchanged and does not
    // grow.
    EXPECT_EQ(Utils::StringReplaceAt("abc", 3, 'x'), "abc");
    EXPECT_EQ(Utils::StringReplaceAt("abc", -1, 'x'), "abc");
    EXPECT_EQ(Utils::StringReplaceAt("", 0, 'x'), "");
}

TEST(GetDataValueForKey, ValueOrNothing) {
    const std::unordered_map<std::string, std::string> data{{"level", "12"}, {"empty", ""}};
    EXPECT_EQ(Utils::GetDataValueForKey(data, "level"), "12");
    // A stored empty text is a value and differs from a missing key, which gives nullopt.
    EXPECT_EQ(Utils::GetDataValueForKey(data, "empty"), "");
    EXPECT_EQ(Utils::GetDataValueForKey(data, "missing"), std::nullopt);
    const std::map<std::string, int> counts{{"moves", 20}};
    EXPECT_EQ(Utils::GetDataValueForKey(counts, "moves"), 20);
}

TEST(Utils, WaitingStatusStartsEmpty) {
    EXPECT_EQ(Utils::waitingStatus, "");
}

TEST(GetDelay, UntilTheNextOccurrenceOfTheTimeOfDay) {
    using host::DateTime;
    const DateTime ten = DateTime::FromCivil(2024, 3, 10, 10, 0, 0, host::DateTimeKind::Local);
    EXPECT_DOUBLE_EQ(Utils::GetDelay(12, 0, 0, ten), 7200.0);
    EXPECT_DOUBLE_EQ(Utils::GetDelay(10, 0, 1, ten), 1.0);
    EXPECT_DOUBLE_EQ(Utils::GetDelay(10, 0, 0, ten), 86400.0) << "now counts as passed";
    EXPECT_DOUBLE_EQ(Utils::GetDelay(9, 0, 0, ten), 82800.0);
    // Half a second past ten, today's 10:00 is gone, so the wait is a day less that half second.
    EXPECT_DOUBLE_EQ(Utils::GetDelay(10, 0, 0, ten.AddSeconds(0.5)), 86399.5);
    // Tomorrow can be in the next month and year.
    const DateTime late = DateTime::FromCivil(2024, 12, 31, 23, 30, 0);
    // From 23:30 to 00:15 is 45 minutes, or 2700 s.
    EXPECT_DOUBLE_EQ(Utils::GetDelay(0, 15, 0, late), 2700.0);
    EXPECT_THROW((void)Utils::GetDelay(24, 0, 0, ten), std::out_of_range);
}

TEST(Vectors, ScaleAndDropZ) {
    const host::Vector3 v(1.0f, -2.0f, 3.0f);
    // Each component has its own factor, and all products are exact in floating point, so they can
    // be compared directly.
    EXPECT_EQ(Utils::ScaleVector(v, 2.0f, 0.5f, -1.0f), host::Vector3(2.0f, -1.0f, -3.0f));
    EXPECT_EQ(Utils::Vector3to2(v), host::Vector2(1.0f, -2.0f));
}

}  // namespace
}  // namespace Zarvo::Utils

namespace Zarvo {
namespace {

// Game code sits in namespace Zarvo, where `Utils` is the namespace; the helpers must read the
// same there.
TEST(UtilsInGameNamespace, QualifiedCallsResolveToTheHelpers) {
    EXPECT_EQ(Utils::SideOffset(Utils::Side::TopLeft), Utils::int2(-1, 1));
    EXPECT_EQ(Utils::RotateSide(Utils::Side::Top, 2), Utils::Side::Right);
    EXPECT_EQ(Utils::allSides.size(), 8u);
    EXPECT_EQ(Utils::ToTimerFormat(75.2f), "01:16");
}

}  // namespace
}  // namespace Zarvo
