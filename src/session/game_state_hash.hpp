#pragma once

#include <cstdint>
#include <string>

namespace host {
class Random;
}

namespace Zarvo {

class SessionAssistant;

/// A fingerprint of a game as it stands: every cell of the board (its chip's kind, colour and
/// power, its blocker, jelly and jam layers), the session's score, moves, seconds and target
/// flags, and where the game's random generator stands. Two runs of the same recording that
/// end on the same hash played the same game; it holds no pointers or float formatting, so
/// it is the same on every build and compiler. `session` may be null (no level in play).
std::uint64_t GameStateHash(const SessionAssistant* session, const host::Random& random);

/// The hash as 16 hex digits.
std::string GameStateHashText(std::uint64_t hash);

}  // namespace Zarvo
