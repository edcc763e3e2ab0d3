#pragma once

#include "host/random.hpp"

#include <cstdint>
#include <string>
#include <vector>

namespace Zarvo {
class SessionAssistant;
}

namespace host {
class Scene;
}

namespace app {

class PlayActions;

/// Plays a level as a patient player would: once the board has rested for half a second it
/// swaps one of the moves that move search lists, and it declines every offer of more moves
/// or time (it has nothing to pay with). Headless plays and screenshots drive it frame by
/// frame: Watch after each frame, then Act unless the play has ended.
class BotPlayer {
  public:
    /// Frames of rest before a move: half a second.
    static constexpr int kRestFramesBeforeAMove = 30;

    /// `kind`: "greedy" (the move of highest potential, the first of equals) or "random"
    /// (any listed move, uniformly, from a generator of its own seeded by `seed`).
    BotPlayer(std::string kind, std::uint64_t seed);

    /// Counts the frames the board has been at rest.
    void Watch(const Zarvo::SessionAssistant& session);
    /// Declines an offer, and makes a move when the board has rested long enough and the
    /// limit has something left, both through `actions`.
    void Act(Zarvo::SessionAssistant& session, PlayActions& actions, host::Scene& scene);

    /// Frames the board has been at rest without a move.
    int restFrames() const { return rest_; }

  private:
    std::string kind_;
    // The bot is the player: its choices do not draw from the game's own generator.
    host::Random random_;
    int rest_ = 0;
};

}  // namespace app
