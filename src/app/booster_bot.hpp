#pragma once

#include <string>

namespace Zarvo {
class SessionAssistant;
}  // namespace Zarvo

namespace host {
class Scene;
}  // namespace host

namespace app {

class PlayActions;

/// Uses each in-level booster once in a play without a window, so the report can weigh what
/// a booster is worth: the spoon when a fifth of the limit is used, then the finger, the hand
/// and the shaker a fifth later each. Its picks are valid, not clever: the first ordinary
/// chip of the board, and for the hand that chip and its right-hand neighbour.
class BoosterBot {
  public:
    /// One frame: starts the next booster when its moment has come and the board rests, and
    /// aims a running one, through `actions`. True while a booster is at work (the move bot
    /// should wait).
    bool Act(Zarvo::SessionAssistant& session, host::Scene& scene, PlayActions& actions);

  private:
    int next_ = 0;
};

}  // namespace app
