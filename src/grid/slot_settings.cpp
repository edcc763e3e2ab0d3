/*
 * Looks up a cell's free tags and converts directions to and from their text names, with both
 * conversions reading one shared table so that a name written by one is understood by the other.
 */
#include "grid/slot_settings.hpp"

#include <algorithm>
#include <array>
#include <utility>

namespace Zarvo {

namespace {

using Utils::Side;

constexpr std::array<std::pair<Side, std::string_view>, 9> kSideNames{{
    {Side::Null, "Null"},
    {Side::Top, "Top"},
    {Side::Bottom, "Bottom"},
    {Side::Right, "Right"},
    {Side::Left, "Left"},
    {Side::TopRight, "TopRight"},
    {Side::TopLeft, "TopLeft"},
    {Side::BottomRight, "BottomRight"},
    {Side::BottomLeft, "BottomLeft"},
}};

}  // namespace

bool SlotSettings::HasTag(std::string_view tag) const {
    return std::find(tags.begin(), tags.end(), tag) != tags.end();
}

std::string_view SideName(Side side) {
    for (const auto& [value, name] : kSideNames) {
        if (value == side) return name;
    }
    return "Null";
}

// The match is exact and case-sensitive, so "left" gives nullopt, while "Null" is itself a known
// name and gives Side::Null.
std::optional<Side> ParseSide(std::string_view name) {
    for (const auto& [value, text] : kSideNames) {
        if (text == name) return value;
    }
    return std::nullopt;
}

}  // namespace Zarvo
