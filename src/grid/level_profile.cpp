/*
 * Converts goals and limits to and from their names, and guards access to the per-colour target
 * counts. Each enum has one table that is searched in both directions, so a name produced here
 * parses back to the same value. Unknown input is reported by an empty result, but a bad colour
 * index throws.
 */
#include "grid/level_profile.hpp"

#include <stdexcept>
#include <string>
#include <utility>

namespace Zarvo {

std::shared_ptr<LevelProfile> LevelProfile::main;

namespace {

// A new enumerator needs a row here; without one its name is "" and its text does not parse.
constexpr std::pair<FieldTarget, std::string_view> kTargets[] = {
    {FieldTarget::None, "None"},           {FieldTarget::Jelly, "Jelly"},
    {FieldTarget::Block, "Block"},         {FieldTarget::Color, "Color"},
    {FieldTarget::SugarDrop, "SugarDrop"}, {FieldTarget::Jam, "Jam"},
};
constexpr std::pair<Limitation, std::string_view> kLimitations[] = {
    {Limitation::Moves, "Moves"},
    {Limitation::Time, "Time"},
};

// Checked before the cast, since -1 would become a huge std::size_t.
std::size_t CheckedIndex(std::int32_t index) {
    if (index < 0 || index >= 6)
        throw std::out_of_range("colour target index " + std::to_string(index) +
                                " is outside 0..5");
    return static_cast<std::size_t>(index);
}

}  // namespace

std::string_view FieldTargetName(FieldTarget target) {
    for (const auto& [value, name] : kTargets) {
        if (value == target) return name;
    }
    return "";
}

// The match is exact and case-sensitive: "Jam" is found, "jam" gives nullopt.
std::optional<FieldTarget> ParseFieldTarget(std::string_view name) {
    for (const auto& [value, text] : kTargets) {
        if (text == name) return value;
    }
    return std::nullopt;
}

std::string_view LimitationName(Limitation limitation) {
    for (const auto& [value, name] : kLimitations) {
        if (value == limitation) return name;
    }
    return "";
}

std::optional<Limitation> ParseLimitation(std::string_view name) {
    for (const auto& [value, text] : kLimitations) {
        if (text == name) return value;
    }
    return std::nullopt;
}

void LevelProfile::SetTargetCount(std::int32_t index, std::int32_t count) {
    countOfEachTargetCount[CheckedIndex(index)] = count;
}

std::int32_t LevelProfile::GetTargetCount(std::int32_t index) const {
    return countOfEachTargetCount[CheckedIndex(index)];
}

LevelProfile LevelProfile::GetClone() const {
    LevelProfile copy = *this;
    copy.levelID = -1;
    return copy;
}

}  // namespace Zarvo
