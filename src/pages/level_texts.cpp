/*
 * Turns a level's numbers into what the player reads: grouped digits, a star count and a two-line
 * goal. The first two are pure functions of their arguments. AddGoal instead builds a phrase for
 * each target it lists and leaves the choice to masks, while the limit line reads
 * LevelProfile::main when its text is made, so the same block can follow a change of level.
 */
#include "pages/level_texts.hpp"

#include "grid/level_profile.hpp"
#include "grid/utils.hpp"
#include "host/node.hpp"
#include "host/ui_label.hpp"
#include "host/ui_rect.hpp"
#include "ui/formatted_label.hpp"
#include "ui/ui_kit.hpp"
#include "ui/visibility_masks.hpp"

#include <array>
#include <vector>

namespace Zarvo {

namespace {

constexpr float kGoalWidth = 560.0f;
// Height of one line. The goal block is two of these, and its lines are centred half a line from
// its top and bottom edges.
constexpr float kLine = 62.0f;

struct GoalPhrase {
    FieldTarget target;
    // Pairs of a placeholder in the phrase and the name of the value that fills it; empty when the
    // phrase has no number.
    std::vector<ZidaLabel::Mask> masks;
};

}  // namespace

std::string LevelTexts::Number(std::int64_t value) {
    // The sign is taken off before grouping so that it doesn't count as a digit; otherwise -250
    // would have four characters and come out as "- 250".
    const bool negative = value < 0;
    std::string digits = std::to_string(negative ? -value : value);
    std::string out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A space goes in wherever the digits still to come are a multiple of three. For 1234567
        // that is before i = 1 (6 left) and i = 4 (3 left), giving "1 234 567"; i > 0 prevents a
        // leading space in "250".
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ' ';
        out += digits[i];
    }
    return negative ? "-" + out : out;
}

// Each threshold is tested by itself and reaching it exactly counts: with 1000, 2000 and 3000, a
// score of 2000 gives 2.
int LevelTexts::Stars(const LevelProfile& level, std::int32_t score) {
    return (score >= level.firstStarScore ? 1 : 0) + (score >= level.secondStarScore ? 1 : 0) +
           (score >= level.thirdStarScore ? 1 : 0);
}

void LevelTexts::AddGoal(host::Node& card, float y, host::Color color) {
    // The block is placed by its centre, so one line is subtracted to put its top at `y`: for y =
    // -150 the centre is -212.
    host::UIRect* goal =
        ui::AddPlaced(card, "Goal", {0.5f, 1.0f}, {kGoalWidth, kLine * 2.0f}, {0.0f, y - kLine});
    const std::array<GoalPhrase, 6> phrases = {{
        {FieldTarget::None, {{"score", "FirstStarScore"}}},
        {FieldTarget::Jelly, {}},
        {FieldTarget::Block, {}},
        {FieldTarget::Color, {}},
        {FieldTarget::SugarDrop, {{"count", "SugarCountTotal"}}},
        {FieldTarget::Jam, {}},
    }};
    for (const GoalPhrase& phrase : phrases) {
        // The target's name forms both the holder's node name and the phrase key "goal_" plus
        // name, so renaming a target also changes the key looked up in the language files.
        const std::string name(FieldTargetName(phrase.target));
        host::UIRect* holder = ui::AddRect(goal->node(), "For" + name);
        // The mask sits on the holder, so hiding a target hides the phrase under it as a whole.
        holder->node().AddComponent<ModeMask>(std::vector<FieldTarget>{phrase.target});
        ui::AddPhrase(holder->node(), "Target", "goal_" + name, {0.5f, 1.0f}, {kGoalWidth, kLine},
                      {0.0f, -kLine * 0.5f}, 40.0f, false, color, host::TextAlign::Center,
                      phrase.masks);
    }
    // No word names the level's own limit (the session's counters belong to the play).
    host::UILabel* limit =
        ui::AddLabel(goal->node(), "Limit", "", {0.5f, 0.0f}, {kGoalWidth, kLine},
                     {0.0f, kLine * 0.5f}, 40.0f, true, color);
    limit->node().AddComponent<FormattedLabel>(
        std::vector<std::string>{"limit_moves", "limit_time"}, [] {
            const LevelProfile* level = LevelProfile::main.get();
            // With no level selected the text is empty.
            if (!level) return FormattedLabel::Text{};
            if (level->limitation == Limitation::Time) {
                // A time limit is shown in timer format and a limit in moves as a plain number.
                return FormattedLabel::Text{
                    "limit_time",
                    {{"time", Utils::ToTimerFormat(static_cast<float>(level->limit))}}};
            }
            return FormattedLabel::Text{"limit_moves", {{"moves", std::to_string(level->limit)}}};
        });
}

}  // namespace Zarvo
