#pragma once

#include "host/component.hpp"
#include "host/routine.hpp"
#include "host/weak.hpp"

#include <functional>
#include <string>

namespace Zarvo {

class BoosterButton;
class Slot;

/// Waits until the board has been at rest (playing, nothing busy) for more than `seconds`:
/// every booster acts on a still board.
host::Routine WaitForBoardRest(float seconds);

/// A booster that works on the board while the "Booster" page shows: it waits for the
/// player's pick, plays its picture on the board and applies its effect. Showing any page
/// ends it (nothing is consumed before the effect is applied); every logic ends by showing
/// "Field". It lives on an object taken from the content pool and removes that object when
/// it ends.
class IBoosterLogic : public host::Component {
  public:
    /// The button that started it (not read by the logic).
    host::Weak<BoosterButton> booster;
    /// Switch the swipe control off while the logic runs.
    bool turnOffController = true;

    /// What the logic leaves undone when a page cuts it short.
    virtual void Disable() {}
    /// The booster's behaviour, run as this component's Routine.
    virtual host::Routine Logic() = 0;

    /// Aims the booster at `cell` as a press on it would (a player's bot, a test); the logic
    /// takes it when it waits for a pick and the cell is one it accepts.
    void Pick(Slot* cell);

    /// Ends the booster: Disable(), no more listening, and the object goes.
    void Disable(const std::string& page);
    /// Switches the swipe control on or off, when there is one.
    static void TurnController(bool on);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  protected:
    /// Waits, a frame at a time, for a press (mouse down, or the first finger lifted) on a
    /// cell `accept` takes; `target` holds the last cell pressed (none off the board).
    host::Routine WaitForPick(std::function<bool(Slot*)> accept);
    /// Shows the page "Field", which ends the logic.
    void Done();

    host::Weak<Slot> target;

  private:
    int listener_ = 0;
    bool listening_ = false;
};

}  // namespace Zarvo
