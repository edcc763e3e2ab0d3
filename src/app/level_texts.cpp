/*
 * Turns a level's numbers and settings into the short English phrases shown to the player. The
 * functions keep no state and work only from their arguments, and the phrases with amounts in them
 * pass through the same digit grouping, so "Score 1 500 points" and "in 1 200 moves" look alike.
 */
#include "app/level_texts.hpp"

#include "grid/level_profile.hpp"
#include "grid/utils.hpp"

#include <cstdlib>

namespace app {

std::string LevelTexts::Number(std::int64_t value) {
    const bool negative = value < 0;
    std::string digits = std::to_string(negative ? -value : value);
    std::string out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // Digits still to come decide the space: for 4250 at i = 1 three are left, giving "4 250".
        // The test i > 0 keeps 250 from starting with a space.
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ' ';
        out += digits[i];
    }
    return negative ? "-" + out : out;
}

std::string LevelTexts::Target(const Zarvo::LevelProfile& level) {
    using Zarvo::FieldTarget;
    switch (level.target) {
        case FieldTarget::Jelly:
            return "Clear all the jelly";
        case FieldTarget::Block:
            return "Break all the blocks";
        case FieldTarget::Color:
            return "Collect the chips shown";
        case FieldTarget::SugarDrop:
            return "Bring down " + Number(level.targetSugarDropsCount) + " sugar drops";
        case FieldTarget::Jam:
            return "Spread the jam over the board";
        case FieldTarget::None:
            break;
    }
    return "Score " + Number(level.firstStarScore) + " points";
}

std::string LevelTexts::Limit(const Zarvo::LevelProfile& level) {
    if (level.limitation == Zarvo::Limitation::Time)
        return "in " + Zarvo::Utils::ToTimerFormat(static_cast<float>(level.limit));
    return "in " + Number(level.limit) + (level.limit == 1 ? " move" : " moves");
}

std::string LevelTexts::LimitCaption(const Zarvo::LevelProfile& level) {
    return level.limitation == Zarvo::Limitation::Time ? "Time" : "Moves";
}

int LevelTexts::Stars(const Zarvo::LevelProfile& level, std::int32_t score) {
    // Thresholds are tested separately and reaching one exactly counts: with 1000, 2000 and 3000,
    // a score of 2000 gives 1 + 1 + 0 = 2.
    return (score >= level.firstStarScore ? 1 : 0) + (score >= level.secondStarScore ? 1 : 0) +
           (score >= level.thirdStarScore ? 1 : 0);
}

}  // namespace app
