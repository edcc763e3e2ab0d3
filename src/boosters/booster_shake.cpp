/*
 * Shuffles the board on the button's message, with no pick and no page of its own. The static flag
 * is raised before the wait for the board and lowered after the spending, so a press in between
 * starts no second shake and spends no second shaker.
 */
#include "boosters/booster_shake.hpp"

#include "boosters/booster_stats.hpp"
#include "boosters/i_booster_logic.hpp"
#include "profile/profile_assistant.hpp"
#include "session/session_assistant.hpp"
#include "ui/item_counter.hpp"

namespace Zarvo {

bool BoosterShake::busy = false;

void BoosterShake::OnBoosterMessage(std::string_view name) {
    if (name == "BoosterActivate") BoosterActivate();
}

void BoosterShake::BoosterActivate() {
    if (busy) return;
    StartRoutine(CreatingBombs());
}

host::Routine BoosterShake::CreatingBombs() {
    busy = true;
    co_await WaitForBoardRest(0.1f);
    if (SessionAssistant* session = SessionAssistant::main) co_await session->Shuffle(true);
    SpendBooster("shaker");
    busy = false;
}

void BoosterShake::OnDestroy() {
    // A scene that ends mid-shake must not leave the next one locked.
    busy = false;
}

}  // namespace Zarvo
