/*
 * Rolls a shown number towards the session's score and writes it to the label. Enabling starts it
 * at the present score, so only later changes roll.
 */
#include "hud/score_counter.hpp"

#include "grid/level_profile.hpp"
#include "host/time.hpp"
#include "host/ui_label.hpp"
#include "pages/level_texts.hpp"
#include "session/session_assistant.hpp"

#include <algorithm>
#include <cmath>

namespace Zarvo {

void ScoreCounter::OnEnable() {
    if (const SessionAssistant* session = SessionAssistant::main)
        current = static_cast<float>(session->score);
    Show();
}

void ScoreCounter::Update() {
    const SessionAssistant* session = SessionAssistant::main;
    const LevelProfile* level = LevelProfile::main.get();
    if (!session || !level) return;
    // Not capped, so the number goes on past the third star's score, where the bar's fill stops.
    target = static_cast<float>(session->score);
    const float step = static_cast<float>(std::max(1, level->thirdStarScore)) * 0.3f *
                       host::Time::unscaledDeltaTime();
    current =
        current < target ? std::min(target, current + step) : std::max(target, current - step);
    Show();
}

void ScoreCounter::Show() {
    host::UILabel* text = label.get();
    if (!text) return;
    // Halves go to the even neighbour.
    const auto shown = static_cast<std::int64_t>(std::nearbyint(current));
    const std::string value = LevelTexts::Number(shown);
    // Frames that leave the number unchanged do not touch the label.
    if (text->text != value) text->text = value;
}

}  // namespace Zarvo
