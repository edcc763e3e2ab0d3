#pragma once

namespace Zarvo {

/// What the session's pages let the player do, for their buttons: each passes the press on to
/// the scene's singletons and does nothing without them.
class SessionActions {
  public:
    /// Leave the level and open its start page again.
    static void RestartLevel();
    /// Leave the level and open the next level's start page.
    static void PlayNextLevel();
    /// Leave the level for the level list.
    static void Quit();
    /// The out-of-limit offer taken: one "move" item buys 5 moves, one "time" item 15 s.
    static void AcceptExtraLimit();
    /// The out-of-limit offer declined: back to the board, where the level ends.
    static void DeclineExtraLimit();
};

}  // namespace Zarvo
