#include "boosters/booster_shake.hpp"

#include "grid/utils.hpp"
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
    co_await Utils::WaitFor(
        [] { return SessionAssistant::main && SessionAssistant::main->CanIWait(); }, 0.1f);
    if (SessionAssistant* session = SessionAssistant::main) co_await session->Shuffle(true);
    ProfileAssistant* profiles = ProfileAssistant::main;
    if (profiles && profiles->local_profile && profiles->local_profile->Get("shaker") > 0)
        profiles->local_profile->Add("shaker", -1);
    ItemCounter::RefreshAll();
    busy = false;
}

void BoosterShake::OnDestroy() {
    // A scene that ends mid-shake must not leave the next one locked.
    busy = false;
}

}  // namespace Zarvo
