#pragma once

#include "host/weak.hpp"

#include <functional>
#include <string>
#include <string_view>

namespace Zarvo {
class IBoosterLogic;
class SessionAssistant;
}  // namespace Zarvo

namespace host {
class Node;
class Scene;
}  // namespace host

namespace app {

/// What a bot does to a game, in the words a recording keeps, so that a bot's game plays
/// back from its recording as a player's does from theirs:
///
///     swap X Y X2 Y2       swap the chips of two cells
///     decline              say no to an offer of more moves or time
///     booster ITEM         take up an in-level booster (spoon, finger, hand, shaker)
///     pick X Y | pick -    aim the booster at a cell (or at nothing)
///     hand X Y SIDE        the hand's swipe from a cell towards a side (Right ...)
///     shaker-done          put the finished shaker away
///
/// Bots act only through Do; a recording's actions go through Apply, the same way.
class PlayActions {
  public:
    /// Hears every action done, as its words (a recorder).
    std::function<void(const std::string&)> done;

    /// Does `action` to the game and tells `done`. False, with `error`, for words that are
    /// not an action; an action aimed at a cell the board lacks does nothing, as a player's
    /// tap there would.
    bool Apply(std::string_view action, Zarvo::SessionAssistant& session, host::Scene& scene,
               std::string& error);
    /// Whether `action` is the words of an action (what it aims at is not looked at).
    static bool WellFormed(std::string_view action);
    /// Apply for a bot's own words, which are always well formed.
    void Do(const std::string& action, Zarvo::SessionAssistant& session, host::Scene& scene);

    /// The booster taken up and still at work; nullptr when none.
    Zarvo::IBoosterLogic* logic() const { return logic_.get(); }
    /// The shaker taken up and not yet put away; nullptr when none.
    host::Node* shaker() const { return shaker_.get(); }

  private:
    host::Weak<Zarvo::IBoosterLogic> logic_;
    host::Weak<host::Node> shaker_;
};

}  // namespace app
