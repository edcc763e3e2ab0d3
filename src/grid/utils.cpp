/*
 * Answers questions about directions from one table, and supplies small timing, random, text and
 * vector helpers. The functions that return a single property of a side go through one
 * bounds-checked lookup, so they agree on how unknown values behave. Rotation does not use that
 * table: it steps through the clockwise order of allSides. The condition wait is a coroutine that
 * hands control back once per pass of its loop.
 */
#include "grid/utils.hpp"

#include "host/scene.hpp"
#include "host/time.hpp"

#include <cmath>
#include <limits>
#include <string_view>

namespace Zarvo::Utils {
namespace {

// The columns must agree with one another: TopLeft steps by (-1, 1), mirrors to BottomRight with
// (1, -1), splits into Left and Top, and stands at 135 degrees. y grows upwards.
struct SideInfo {
    std::int32_t x;
    std::int32_t y;
    Side mirror;
    Side horizontal;
    Side vertical;
    std::int32_t angle;
};

// Indexed by the Side value; row 0 is Null, which is also what every unknown value reads.
constexpr std::array<SideInfo, 9> kSides{{
    {0, 0, Side::Null, Side::Null, Side::Null, 0},            // Null
    {0, 1, Side::Bottom, Side::Null, Side::Top, 90},          // Top
    {0, -1, Side::Top, Side::Null, Side::Bottom, 270},        // Bottom
    {1, 0, Side::Left, Side::Right, Side::Null, 0},           // Right
    {-1, 0, Side::Right, Side::Left, Side::Null, 180},        // Left
    {1, 1, Side::BottomLeft, Side::Right, Side::Top, 45},     // TopRight
    {-1, 1, Side::BottomRight, Side::Left, Side::Top, 135},   // TopLeft
    {1, -1, Side::TopLeft, Side::Right, Side::Bottom, 315},   // BottomRight
    {-1, -1, Side::TopRight, Side::Left, Side::Bottom, 225},  // BottomLeft
}};

// The range is checked before the value becomes an index, so a negative or too large side reads
// row 0 instead of running outside the table.
const SideInfo& Info(Side s) {
    const auto v = static_cast<std::int32_t>(s);
    return kSides[(v >= 1 && v <= 8) ? static_cast<std::size_t>(v) : 0];
}

constexpr std::string_view kKeyAlphabet =
    "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ1234567890";

std::string TwoDigits(long long v) {
    std::string s = std::to_string(v);
    return s.size() < 2 ? "0" + s : s;
}

}  // namespace

int2 Utils::SideOffset(Side s) {
    const SideInfo& i = Info(s);
    return {i.x, i.y};
}

std::int32_t Utils::SideOffsetX(Side s) {
    return Info(s).x;
}

std::int32_t Utils::SideOffsetY(Side s) {
    return Info(s).y;
}

Side Utils::MirrorSide(Side s) {
    return Info(s).mirror;
}

Side Utils::SideHorizontal(Side s) {
    return Info(s).horizontal;
}

Side Utils::SideVertical(Side s) {
    return Info(s).vertical;
}

std::int32_t Utils::SideToAngle(Side s) {
    return Info(s).angle;
}

Side Utils::RotateSide(Side side, std::int32_t steps) {
    // A side that is not in allSides keeps -1, one place before Top. The index is 64-bit, so
    // adding any 32-bit step count cannot overflow.
    std::int64_t index = -1;
    for (std::size_t i = 0; i < allSides.size(); ++i)
        if (allSides[i] == side) index = static_cast<std::int64_t>(i);
    const auto n = static_cast<std::int64_t>(allSides.size());
    // Floor modulo, so turning anticlockwise past Top lands on TopLeft.
    const std::int64_t wrapped = ((index + steps) % n + n) % n;
    return allSides[static_cast<std::size_t>(wrapped)];
}

host::Routine Utils::WaitFor(std::function<bool()> Action, float delay) {
    float time = 0.0f;
    // The comparison includes equality, so with delay 0 the condition is still tested at least
    // once. A negative delay ends the routine without calling Action.
    while (time <= delay) {
        if (Action())
            time += host::Time::deltaTime();
        else
            time = 0.0f;
        // Both branches must reach this wait; without it a condition that does not hold would keep
        // the loop spinning inside one frame.
        co_await host::NextFrame();
    }
}

std::int32_t Utils::RandomIndex(std::ptrdiff_t count) {
    constexpr std::ptrdiff_t kMax = std::numeric_limits<std::int32_t>::max();
    // The count is capped before the cast, because a larger value would not survive narrowing to
    // 32 bits.
    return host::RandomSource::Range(0, static_cast<std::int32_t>(count < kMax ? count : kMax));
}

std::string Utils::ToTimerFormat(float _t) {
    double t = std::ceil(static_cast<double>(_t));
    // Past zero (or NaN) a countdown shows zero; the cap keeps the cast below defined.
    if (!(t > 0.0)) t = 0.0;
    if (t > 1e15) t = 1e15;
    // Rounding up comes before the split into minutes and seconds, so 59.5 becomes 60 and reads
    // "01:00" rather than "00:60".
    const auto total = static_cast<long long>(t);
    const long long minutes = total / 60;
    const long long seconds = total - 60 * minutes;
    return TwoDigits(minutes) + ":" + TwoDigits(seconds);
}

std::string Utils::GenerateKey(std::int32_t length) {
    std::string key;
    if (length <= 0) return key;
    key.reserve(static_cast<std::size_t>(length));
    const auto size = static_cast<std::int32_t>(kKeyAlphabet.size());
    for (std::int32_t i = 0; i < length; ++i)
        key.push_back(kKeyAlphabet[static_cast<std::size_t>(host::RandomSource::Range(0, size))]);
    return key;
}

std::string Utils::StringReplaceAt(std::string value, std::int32_t index, char newchar) {
    if (index >= 0 && static_cast<std::size_t>(index) < value.size())
        value[static_cast<std::size_t>(index)] = newchar;
    return value;
}

double Utils::GetDelay(std::int32_t hours, std::int32_t minutes, std::int32_t seconds,
                       host::DateTime now) {
    const host::CivilTime today = now.ToCivil();
    host::DateTime target = host::DateTime::FromCivil(today.year, today.month, today.day, hours,
                                                      minutes, seconds, now.kind);
    // At 22:00 with a target of 06:00, today's target lies 16 hours back; adding one day puts it 8
    // hours ahead, which gives 28800 seconds.
    if (target <= now) target = target.AddSeconds(86'400.0);
    return target.SecondsSince(now);
}

host::Vector3 Utils::ScaleVector(host::Vector3 v, float x, float y, float z) {
    return {v.x * x, v.y * y, v.z * z};
}

host::Vector2 Utils::Vector3to2(host::Vector3 v) {
    return {v.x, v.y};
}

}  // namespace Zarvo::Utils
