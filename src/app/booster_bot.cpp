#include "app/booster_bot.hpp"

#include "app/play_actions.hpp"
#include "board/slot.hpp"
#include "boosters/booster_logics.hpp"
#include "boosters/booster_shake.hpp"
#include "chips/chip.hpp"
#include "profile/profile_assistant.hpp"
#include "session/session_assistant.hpp"

#include <array>

namespace app {

namespace {

using Zarvo::Chip;
using Zarvo::Slot;

struct Turn {
    const char* item;
    float resourceBelow;
};

constexpr std::array<Turn, 4> kTurns = {{
    {"spoon", 0.8f},
    {"finger", 0.6f},
    {"hand", 0.4f},
    {"shaker", 0.2f},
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

std::string CellWords(const Slot& cell) {
    return std::to_string(cell.x()) + ' ' + std::to_string(cell.y());
}

}  // namespace

bool BoosterBot::Act(Zarvo::SessionAssistant& session, host::Scene& scene, PlayActions& actions) {
    if (Zarvo::IBoosterLogic* logic = actions.logic()) {
        if (dynamic_cast<Zarvo::BoosterSwitch*>(logic)) {
            // The hand listens for a swipe: give it one, once the board rests.
            if (Slot* cell = OrdinaryCell(true); cell && session.CanIWait())
                actions.Do("hand " + CellWords(*cell) + " Right", session, scene);
        } else {
            const Slot* cell = OrdinaryCell(false);
            actions.Do(cell ? "pick " + CellWords(*cell) : std::string("pick -"), session, scene);
        }
        return true;
    }
    if (actions.shaker()) {
        if (Zarvo::BoosterShake::busy) return true;
        actions.Do("shaker-done", session, scene);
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
    actions.Do(std::string("booster ") + turn.item, session, scene);
    return actions.logic() != nullptr || actions.shaker() != nullptr;
}

}  // namespace app
