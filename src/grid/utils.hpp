#pragma once

#include "grid/int2.hpp"
#include "grid/side.hpp"
#include "host/clock.hpp"
#include "host/math.hpp"
#include "host/routine.hpp"

#include <array>
#include <cstdint>
#include <functional>
#include <iterator>
#include <optional>
#include <ranges>
#include <string>

namespace Zarvo::Utils {

/// Side arithmetic and small shared helpers. Game code lives in `namespace Zarvo`, where the
/// name `Utils` is this namespace rather than the class; the forwarders at the end of this
/// file let `Utils::SideOffset(s)` read the same there as anywhere else.
class Utils {
  public:
    Utils() = delete;

    /// The eight neighbours, clockwise from the top. Neighbour scans run in this order, which
    /// decides their tie-breaks.
    static constexpr std::array<Side, 8> allSides{
        Side::Top,    Side::TopRight,   Side::Right, Side::BottomRight,
        Side::Bottom, Side::BottomLeft, Side::Left,  Side::TopLeft};
    /// The four edge neighbours.
    static constexpr std::array<Side, 4> straightSides{Side::Top, Side::Bottom, Side::Right,
                                                       Side::Left};
    /// The four corner neighbours.
    static constexpr std::array<Side, 4> slantedSides{Side::TopLeft, Side::TopRight,
                                                      Side::BottomRight, Side::BottomLeft};

    /// Shown by the "WaitingStatus" label; starts empty.
    static inline std::string waitingStatus;

    // Side functions: a value outside 1..8 behaves like Side::Null.

    /// The step to the neighbour in direction `s`: Top is (0, 1), BottomLeft (-1, -1),
    /// Null (0, 0).
    static int2 SideOffset(Side s);
    static std::int32_t SideOffsetX(Side s);
    static std::int32_t SideOffsetY(Side s);
    /// The opposite direction; Null stays Null.
    static Side MirrorSide(Side s);
    /// The horizontal part of `s` (Right, Left or Null).
    static Side SideHorizontal(Side s);
    /// The vertical part of `s` (Top, Bottom or Null).
    static Side SideVertical(Side s);
    /// Degrees counter-clockwise from Right: Top 90, Left 180, BottomRight 315, Null 0.
    static std::int32_t SideToAngle(Side s);
    /// Turns `side` by `steps` eighths of a turn, clockwise for positive steps, through
    /// allSides. Null counts as the index before Top, so RotateSide(Null, 1) is Top.
    static Side RotateSide(Side side, std::int32_t steps);

    /// Ends once `Action` has held on consecutive frames for more than `delay` seconds of
    /// game time. Each frame while the count is not past `delay`: if `Action()` holds add the
    /// frame's delta time, else restart the count at 0; then wait a frame. So with delay 0 it
    /// ends on the frame after the first frame `Action` held (one on which time moved).
    static host::Routine WaitFor(std::function<bool()> Action, float delay);

    /// A uniformly chosen element, drawn from the scene's random source; the element type's
    /// default value when the collection is empty (no draw is made then).
    template <std::ranges::forward_range R>
    static std::ranges::range_value_t<R> GetRandom(const R& collection) {
        const auto count = std::ranges::distance(collection);
        if (count <= 0) return {};
        auto it = std::ranges::begin(collection);
        std::ranges::advance(it, RandomIndex(count));
        return *it;
    }
    /// As above; a missing collection (nullptr) gives the default value.
    template <std::ranges::forward_range R>
    static std::ranges::range_value_t<R> GetRandom(const R* collection) {
        if (!collection) return {};
        return GetRandom(*collection);
    }

    /// A countdown as "MM:SS": whole seconds rounded up, minutes padded to at least two
    /// digits (75.2 gives "01:16", 6000 gives "100:00"). A negative or NaN time reads
    /// "00:00".
    static std::string ToTimerFormat(float _t);

    /// `length` random characters from a-z, A-Z, 1-9 then 0; empty for length <= 0.
    static std::string GenerateKey(std::int32_t length);

    /// `value` with the character at `index` replaced by `newchar`; unchanged when `index`
    /// is not inside the text.
    static std::string StringReplaceAt(std::string value, std::int32_t index, char newchar);

    /// The value stored under `key`, or nullopt when the map has none.
    template <class Map>
    static std::optional<typename Map::mapped_type> GetDataValueForKey(const Map& dict,
                                                                       const std::string& key) {
        auto it = dict.find(key);
        if (it == dict.end()) return std::nullopt;
        return it->second;
    }

    /// Seconds from `now` until the next hours:minutes:seconds on the same wall clock: today
    /// if that is still ahead, otherwise tomorrow (a `now` equal to it counts as passed).
    /// Throws std::out_of_range for a time of day outside 00:00:00..23:59:59.
    static double GetDelay(std::int32_t hours, std::int32_t minutes, std::int32_t seconds,
                           host::DateTime now);

    /// (v.x * x, v.y * y, v.z * z).
    static host::Vector3 ScaleVector(host::Vector3 v, float x, float y, float z);
    /// (v.x, v.y).
    static host::Vector2 Vector3to2(host::Vector3 v);

  private:
    /// A uniform index in [0, count), from the current scene's generator.
    static std::int32_t RandomIndex(std::ptrdiff_t count);
};

// Forwarders: inside namespace Zarvo, `Utils::X` finds these.
inline constexpr const auto& allSides = Utils::allSides;
inline constexpr const auto& straightSides = Utils::straightSides;
inline constexpr const auto& slantedSides = Utils::slantedSides;
inline std::string& waitingStatus = Utils::waitingStatus;
inline int2 SideOffset(Side s) {
    return Utils::SideOffset(s);
}
inline std::int32_t SideOffsetX(Side s) {
    return Utils::SideOffsetX(s);
}
inline std::int32_t SideOffsetY(Side s) {
    return Utils::SideOffsetY(s);
}
inline Side MirrorSide(Side s) {
    return Utils::MirrorSide(s);
}
inline Side SideHorizontal(Side s) {
    return Utils::SideHorizontal(s);
}
inline Side SideVertical(Side s) {
    return Utils::SideVertical(s);
}
inline std::int32_t SideToAngle(Side s) {
    return Utils::SideToAngle(s);
}
inline Side RotateSide(Side side, std::int32_t steps) {
    return Utils::RotateSide(side, steps);
}
inline host::Routine WaitFor(std::function<bool()> Action, float delay) {
    return Utils::WaitFor(std::move(Action), delay);
}
template <class R>
auto GetRandom(const R& collection) {
    return Utils::GetRandom(collection);
}
inline std::string ToTimerFormat(float _t) {
    return Utils::ToTimerFormat(_t);
}
inline std::string GenerateKey(std::int32_t length) {
    return Utils::GenerateKey(length);
}
inline std::string StringReplaceAt(std::string value, std::int32_t index, char newchar) {
    return Utils::StringReplaceAt(std::move(value), index, newchar);
}
template <class Map>
auto GetDataValueForKey(const Map& dict, const std::string& key) {
    return Utils::GetDataValueForKey(dict, key);
}
inline double GetDelay(std::int32_t hours, std::int32_t minutes, std::int32_t seconds,
                       host::DateTime now) {
    return Utils::GetDelay(hours, minutes, seconds, now);
}
inline host::Vector3 ScaleVector(host::Vector3 v, float x, float y, float z) {
    return Utils::ScaleVector(v, x, y, z);
}
inline host::Vector2 Vector3to2(host::Vector3 v) {
    return Utils::Vector3to2(v);
}

}  // namespace Zarvo::Utils
