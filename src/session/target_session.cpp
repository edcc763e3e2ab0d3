/*
 * Decides whether the goal of a level is met. SuccessTest turns the goal into a test that reads
 * the live board or counters at each call, and TargetSession polls that test together with the
 * score. It reports through `reachedTheTarget` and `targetRoutineIsOver`, and stops early once the
 * limitation Routine sets `outOfLimit`.
 */
#include "board/slot.hpp"
#include "chips/block.hpp"
#include "chips/jam.hpp"
#include "chips/jelly.hpp"
#include "chips/sugar_chip.hpp"
#include "host/routine.hpp"
#include "host/scene.hpp"
#include "services/debug_panel.hpp"
#include "session/session_assistant.hpp"

#include <algorithm>
#include <string>

namespace Zarvo {

namespace {

void Status(std::string_view text) {
    DebugPanel::Log("Status (Target)", "Session", std::string(text));
}

}  // namespace

std::function<bool()> SessionAssistant::SuccessTest(FieldTarget target) {
    switch (target) {
        case FieldTarget::None:
            return [] { return true; };
        case FieldTarget::Jelly:
            return [this] { return scene().FindAll<Jelly>().empty(); };
        case FieldTarget::Block:
            // Only the plain kind: branches and weed are other blockers.
            return [this] { return scene().FindAll<Block>().empty(); };
        case FieldTarget::Color:
            return [this] {
                return std::all_of(countOfEachTargetCount.begin(), countOfEachTargetCount.end(),
                                   [](std::int32_t left) { return left <= 0; });
            };
        case FieldTarget::SugarDrop:
            return [this] {
                const std::int32_t needed =
                    LevelProfile::main ? LevelProfile::main->targetSugarDropsCount : 0;
                // Enough drops brought down is not sufficient: one still on the board keeps the
                // goal open.
                return targetSugarDropsCount >= needed && scene().FindAll<SugarChip>().empty();
            };
        case FieldTarget::Jam:
            return [] {
                return std::all_of(Slot::all.begin(), Slot::all.end(),
                                   [](const Slot* slot) { return !Jam::GetType(slot).empty(); });
            };
    }
    // Callers must check for this empty function, as StartSession does, because TargetSession
    // calls `success` untested.
    return {};
}

host::Routine SessionAssistant::TargetSession(std::function<bool()> success,
                                              std::function<bool()> failed) {
    reachedTheTarget = false;
    co_await host::NextFrame();
    Status("Began.");
    const LevelProfile* level = LevelProfile::main.get();
    const std::int32_t first = level ? level->firstStarScore : 0;
    // Without a goal, play goes on to the third-star score, yet goalMet asks just for the first.
    // With thresholds 1000 and 3000, running out at 1500 still reaches the target.
    const std::int32_t aim =
        level && level->target != FieldTarget::None ? first : (level ? level->thirdStarScore : 0);
    auto notFailed = [&failed] { return !failed || !failed(); };
    auto goalMet = [&] { return score >= first && success() && notFailed(); };
    while (!outOfLimit && (score < aim || !success()) && notFailed()) {
        Status("Playing.");
        co_await host::Wait(0.33);
        // Set while the loop still runs, so that LimitOffer sees it and makes no offer.
        if (GetResource() <= 0.0f && goalMet()) reachedTheTarget = true;
    }
    // The result is stored before the over flag, so whoever sees the flag finds the result final.
    if (goalMet()) reachedTheTarget = true;
    targetRoutineIsOver = true;
    Status("Complete.");
}

}  // namespace Zarvo
