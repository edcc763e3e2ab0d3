/*
 * Forwards button presses to the current session. The functions are static and take no arguments,
 * so they can be handed straight to a button as its handler, and the session is looked up at each
 * press.
 */
#include "pages/session_actions.hpp"

#include "grid/level_profile.hpp"
#include "session/session_assistant.hpp"

namespace Zarvo {

namespace {

using Zarvo::SessionAssistant;

SessionAssistant* Session() {
    return SessionAssistant::main;
}

}  // namespace

void SessionActions::RestartLevel() {
    if (SessionAssistant* session = Session()) session->RestartLevel();
}

void SessionActions::PlayNextLevel() {
    if (SessionAssistant* session = Session()) session->PlayNextLevel();
}

void SessionActions::Quit() {
    if (SessionAssistant* session = Session()) session->Quit();
}

void SessionActions::AcceptExtraLimit() {
    SessionAssistant* session = Session();
    const Zarvo::LevelProfile* level = Zarvo::LevelProfile::main.get();
    if (!session || !level) return;
    // Chooses by the same limitation the offer's text uses, so the item named there is the one
    // asked for here.
    if (level->limitation == Zarvo::Limitation::Time) {
        session->AddExtraTime();
    } else {
        session->AddExtraMoves();
    }
}

void SessionActions::DeclineExtraLimit() {
    // Declining resumes the session without adding to the limit.
    if (SessionAssistant* session = Session()) session->Continue();
}

}  // namespace Zarvo
