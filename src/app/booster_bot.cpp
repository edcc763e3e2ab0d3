#include "app/booster_bot.hpp"

#include "board/slot.hpp"
#include "boosters/booster_logics.hpp"
#include "boosters/booster_shake.hpp"
#include "chips/chip.hpp"
#include "host/node.hpp"
#include "host/scene.hpp"
#include "input/control_assistant.hpp"
#include "profile/profile_assistant.hpp"
#include "services/content_assistant.hpp"
#include "session/session_assistant.hpp"

#include <array>

namespace app {

namespace {

using Zarvo::Chip;
using Zarvo::Slot;

struct Turn {
    const char* item;
    const char* logic;  ///< content pool name; nullptr for the shaker
    float resourceBelow;
};

constexpr std::array<Turn, 4> kTurns = {{
    {"spoon", "BoosterCut", 0.8f},
    {"finger", "BoosterFinger", 0.6f},
    {"hand", "BoosterSwitch", 0.4f},
    {"shaker", nullptr, 0.2f},
}};

bool Holds(const char* item) {
    const Zarvo::UserProfile* profile = Zarvo::ProfileAssistant::CurrentProfile();
    return !profile || profile->Get(item) > 0;
}

// The first ordinary chip of the board, with a right-hand neighbour when `paired`.
Slot* OrdinaryCell(bool paired) {
    for (Slot* slot : Slot::all) {
        const Chip* chip = slot->chip();
        if (!chip || chip->chipType != "SimpleChip") continue;
        if (!paired) return slot;
        if (Slot* right = (*slot)[Zarvo::Utils::Side::Right]; right && right->chip()) return slot;
    }
    return nullptr;
}

}  // namespace

bool BoosterBot::Act(Zarvo::SessionAssistant& session, host::Scene& scene) {
    if (Zarvo::IBoosterLogic* logic = logic_.get()) {
        if (dynamic_cast<Zarvo::BoosterSwitch*>(logic)) {
            // The hand listens for a swipe: give it one, once the board rests.
            if (Slot* cell = OrdinaryCell(true); cell && session.CanIWait())
                Zarvo::ControlAssistant::swap.Invoke(cell->chip(), Zarvo::Utils::Side::Right);
        } else {
            logic->Pick(OrdinaryCell(false));
        }
        return true;
    }
    if (shaker_.get()) {
        if (Zarvo::BoosterShake::busy) return true;
        shaker_.get()->Destroy();
        shaker_ = nullptr;
    }
    // Nobody spends a booster once the target is reached: the rest of the moves are the
    // bonus phase's, and a booster then would pause the session while it ends.
    if (next_ >= static_cast<int>(kTurns.size()) || !session.isPlaying ||
        session.reachedTheTarget || !session.CanIWait() || !Chip::busyList.empty())
        return false;
    const Turn& turn = kTurns[static_cast<std::size_t>(next_)];
    if (session.GetResource() >= turn.resourceBelow) return false;
    ++next_;
    if (!Holds(turn.item)) return false;
    if (!turn.logic) {
        host::Node* node = scene.CreateNode("BotShaker");
        node->AddComponent<Zarvo::BoosterShake>()->BoosterActivate();
        shaker_ = node;
        return true;
    }
    Zarvo::ContentAssistant* content = Zarvo::ContentAssistant::main;
    host::Node* node = content ? content->GetItem(turn.logic, {0.0f, 0.0f, 0.0f}) : nullptr;
    logic_ = node ? node->GetComponent<Zarvo::IBoosterLogic>() : nullptr;
    return logic_.get() != nullptr;
}

}  // namespace app
