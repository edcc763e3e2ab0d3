#pragma once

#include "session/session_assistant.hpp"

#include <cstdint>

namespace Zarvo {

/// The session's event count now; 0 without a session.
inline std::int32_t CurrentEventCount() {
    return SessionAssistant::main ? SessionAssistant::main->eventCount : 0;
}

/// The once-per-event rule of blockers: all hits of one board event take one layer. A hit
/// counts when `force` is set or when the blocker was last hit (or born) in another event;
/// a counted hit stamps `eventCountBorn` with the current event.
inline bool AcceptHit(std::int32_t& eventCountBorn, bool force) {
    const std::int32_t now = CurrentEventCount();
    if (!force && eventCountBorn == now) return false;
    eventCountBorn = now;
    return true;
}

}  // namespace Zarvo
