/*
 * Gives the boosters their common life: enabling starts Logic, and the next page change stops it
 * and destroys the object. Done therefore just asks for the "Field" page, and cancelling takes the
 * same way out. Where `turnOffController` is set, the board's normal control is off in between.
 */
#include "boosters/i_booster_logic.hpp"

#include "board/slot.hpp"
#include "grid/utils.hpp"
#include "host/input.hpp"
#include "host/node.hpp"
#include "input/control_assistant.hpp"
#include "session/session_assistant.hpp"
#include "ui/ui_assistant.hpp"

namespace Zarvo {

void IBoosterLogic::Awake() {
    host::Weak<IBoosterLogic> self(this);
    listener_ = UIAssistant::onShowPage.AddListener([self](const std::string& page) {
        if (IBoosterLogic* logic = self.get()) logic->Disable(page);
    });
    listening_ = true;
}

void IBoosterLogic::OnEnable() {
    if (turnOffController) TurnController(false);
    StartRoutine(Logic());
}

void IBoosterLogic::OnDisable() {
    if (turnOffController) TurnController(true);
}

void IBoosterLogic::OnDestroy() {
    if (listening_) UIAssistant::onShowPage.RemoveListener(listener_);
    listening_ = false;
}

void IBoosterLogic::Disable(const std::string& /*page*/) {
    // Keeps a second call from undoing things twice once the object is already going away.
    if (destroyed()) return;
    // The overload without a page is the subclass's own clean-up, such as the hand giving back the
    // swipe.
    Disable();
    if (listening_) UIAssistant::onShowPage.RemoveListener(listener_);
    listening_ = false;
    StopAllRoutines();
    if (turnOffController) TurnController(true);
    node().Destroy();
}

void IBoosterLogic::Pick(Slot* cell) {
    target = cell;
}

void IBoosterLogic::TurnController(bool on) {
    if (ControlAssistant::main) ControlAssistant::main->SetEnabled(on);
}

host::Routine WaitForBoardRest(float seconds) {
    co_await Utils::WaitFor(
        [] { return SessionAssistant::main && SessionAssistant::main->CanIWait(); }, seconds);
}

host::Routine IBoosterLogic::WaitForPick(std::function<bool(Slot*)> accept) {
    while (true) {
        const host::Input& input = host::Input::Get();
        const bool fingerLifted =
            !input.touches.empty() && input.touches.front().phase == host::TouchPhase::Ended;
        if ((input.mouseDown || fingerLifted) && ControlAssistant::main)
            target = ControlAssistant::main->GetSlotFromTouch();
        // A refused cell stays in `target` and is tested again every frame, so it can still be
        // accepted if its chip changes before the next tap. A cell set through Pick is taken up
        // here too.
        if (Slot* cell = target.get(); cell && accept(cell)) co_return;
        co_await host::NextFrame();
    }
}

void IBoosterLogic::Done() {
    // The page change ends the logic; a play without pages ends it here.
    if (UIAssistant::main) {
        UIAssistant::main->ShowPage("Field");
    } else {
        Disable(std::string());
    }
}

}  // namespace Zarvo
