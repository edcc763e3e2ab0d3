/*
 * Builds the goal sentence from two localized phrases, one for the target and one for the limit,
 * each with a single number filled in. Describe makes the keys by joining a prefix to an enum's
 * name, and RequriedLocalizationKeys lists keys made the same way, so the two must keep the same
 * prefixes.
 */
#include "hud/target_description_display.hpp"

#include "grid/level_profile.hpp"
#include "grid/utils.hpp"
#include "host/node.hpp"
#include "host/ui_label.hpp"
#include "localization/localization_assistant.hpp"

#include <algorithm>

namespace Zarvo {

namespace {

// A target absent from this list would have its keys left out of the required ones.
constexpr FieldTarget kTargets[] = {FieldTarget::None,  FieldTarget::Jelly,     FieldTarget::Block,
                                    FieldTarget::Color, FieldTarget::SugarDrop, FieldTarget::Jam};

// Without a localization assistant the bare key is returned and the value is dropped.
std::string Phrase(const std::string& key, const std::string& value) {
    if (!LocalizationAssistant::main) return key;
    return LocalizationAssistant::main->Format(key, {{"0", value}});
}

// The level's own count of what the target names, from its authored cells.
std::string TargetCount(const LevelProfile& level) {
    switch (level.target) {
        case FieldTarget::None:
            return std::to_string(level.firstStarScore);
        case FieldTarget::Jelly:
            // Counts cells, not layers: a cell with a jelly level of 2 adds 1.
            return std::to_string(std::count_if(level.slots.begin(), level.slots.end(),
                                                [](const auto& s) { return s.jelly_level > 0; }));
        case FieldTarget::Block:
            return std::to_string(
                std::count_if(level.slots.begin(), level.slots.end(),
                              [](const auto& s) { return s.block_type == "Block"; }));
        case FieldTarget::SugarDrop:
            return std::to_string(level.targetSugarDropsCount);
        // These two give an empty string, so their phrase gets no number.
        case FieldTarget::Color:
        case FieldTarget::Jam:
            break;
    }
    return "";
}

}  // namespace

std::string TargetDescriptionDisplay::Describe(const LevelProfile& level) {
    // A time limit is written in timer format, a move limit as a plain number.
    const std::string limit = level.limitation == Limitation::Time
                                  ? Utils::ToTimerFormat(static_cast<float>(level.limit))
                                  : std::to_string(level.limit);
    return Phrase("targetdescription_" + std::string(FieldTargetName(level.target)),
                  TargetCount(level)) +
           " " +
           Phrase("limitationdescription_" + std::string(LimitationName(level.limitation)), limit);
}

std::vector<std::string> TargetDescriptionDisplay::RequriedLocalizationKeys() const {
    std::vector<std::string> keys;
    // Two prefixes over six targets give 12 keys, and the two limits below make 14.
    for (const char* prefix : {"targetdescription_", "targetmodename_"}) {
        for (const FieldTarget target : kTargets)
            keys.push_back(prefix + std::string(FieldTargetName(target)));
    }
    for (const Limitation limitation : {Limitation::Moves, Limitation::Time})
        keys.push_back("limitationdescription_" + std::string(LimitationName(limitation)));
    return keys;
}

void TargetDescriptionDisplay::OnEnable() {
    host::UILabel* label = text ? text.get() : node().GetComponent<host::UILabel>();
    if (!label) return;
    // Cleared first, so with no level selected the label is empty rather than showing an earlier
    // sentence.
    label->text.clear();
    if (const LevelProfile* level = LevelProfile::main.get()) label->text = Describe(*level);
}

}  // namespace Zarvo
