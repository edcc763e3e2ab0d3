/*
 * Carries a session from its end condition to the result, and handles leaving it early.
 * BaseSession waits for one of two flags, then either clears the board and reports a loss or plays
 * the bonus stage and hands over to YouWin. Next level, restart and quit share one path: charge a
 * life if due, stop the running routines, then start one that goes through QuitCoroutine. The
 * charge has to come first, because it depends on isPlaying, which QuitCoroutine clears.
 */
#include "board/field_assistant.hpp"
#include "board/level.hpp"
#include "chips/chip.hpp"
#include "grid/utils.hpp"
#include "host/app_events.hpp"
#include "host/routine.hpp"
#include "map/level_map.hpp"
#include "profile/profile_assistant.hpp"
#include "services/audio_assistant.hpp"
#include "services/debug_panel.hpp"
#include "session/session_assistant.hpp"
#include "ui/cpanel.hpp"
#include "ui/game_camera.hpp"
#include "ui/ui_assistant.hpp"

#include <string>
#include <vector>

namespace Zarvo {

namespace {

void Status(std::string_view text) {
    DebugPanel::Log("Status (Base)", "Session", std::string(text));
}

void ShowPage(const std::string& page) {
    if (UIAssistant::main) UIAssistant::main->ShowPage(page);
}

bool InterfaceIsBusy() {
    return CPanel::uiAnimation > 0;
}

// Runs the camera's slide-out on the camera and waits for it; at once without a camera.
host::Routine HideFieldAndWait() {
    GameCamera* camera = GameCamera::main;
    if (!camera) co_return;
    host::RoutineHandle slide = camera->StartRoutine(camera->HideFieldRoutine());
    co_await slide;
}

void RemoveField() {
    if (FieldAssistant::main) FieldAssistant::main->RemoveField();
}

}  // namespace

void SessionAssistant::Start() {
    // These debug actions look up `main` when they are called and capture nothing, so they hold no
    // pointer to this object.
    DebugPanel::AddDelegate("Complete the level", [] {
        SessionAssistant* s = main;
        if (!s || !s->isPlaying) return;
        // Time and moves are both emptied, so it does not matter which of them limits the level.
        s->timeLeft = 0.0f;
        s->movesCount = 0;
        s->reachedTheTarget = true;
        if (LevelProfile::main) s->score = LevelProfile::main->thirdStarScore;
    });
    DebugPanel::AddDelegate("Fail the level", [] {
        SessionAssistant* s = main;
        if (!s || !s->isPlaying) return;
        // This flag releases BaseSession from its wait, and reachedTheTarget being false then
        // sends it down the losing branch.
        s->limitationRoutineIsOver = true;
        s->reachedTheTarget = false;
        s->timeLeft = 0.0f;
        s->movesCount = 0;
    });
    DebugPanel::AddDelegate("Add a bomb", [] {
        SessionAssistant* s = main;
        if (!s || !s->isPlaying || !FieldAssistant::main) return;
        std::vector<std::string> kinds;
        for (const ChipInfo& info : s->chipInfos) {
            if (info.name != "SimpleChip" && info.name != "Sugar" && info.name != "Stone")
                kinds.push_back(info.name);
        }
        if (kinds.empty()) return;
        FieldAssistant::main->AddPowerup(Utils::GetRandom(kinds));
    });
}

void SessionAssistant::OnEnable() {
    // The callback captures `this`, so the listener must be removed before the object goes away;
    // the returned id is kept for that. Its argument is ignored, and the pause page is shown only
    // during play.
    pauseListener_ = host::AppEvents::Get().AddPauseListener([this](bool) {
        if (isPlaying) ShowPage("Pause");
    });
}

void SessionAssistant::OnDisable() {
    host::AppEvents::Get().RemoveListener(pauseListener_);
    pauseListener_ = 0;
}

host::Routine SessionAssistant::BaseSession() {
    Status("Began.");
    // Either flag ends the wait, but neither decides the result: that is read from
    // reachedTheTarget afterwards.
    while (!limitationRoutineIsOver && !targetRoutineIsOver)
        co_await host::NextFrame();
    Status("Waiting is over.");
    if (!reachedTheTarget) {
        Status("Session failed. Clearing.");
        co_await HideFieldAndWait();
        RemoveField();
        ShowLosePopup();
        Status("Session failed. End.");
        co_return;
    }
    iteraction = false;
    Status("Session completed. Waiting the cutscene.");
    Status("Session completed. Target is reached.");
    co_await host::Wait(0.2);
    ShowPage("TargetIsReached");
    AudioAssistant::Shot("TargetIsReached");
    co_await Utils::WaitFor([] { return CPanel::uiAnimation == 0; }, 0.4f);
    ShowPage("Field");
    Status("Session completed. Bonus matching.");
    co_await BurnLastMovesToPowerups();
    co_await Utils::WaitFor([this] { return CanIWait(); }, 1.0f);
    Status("Session completed. Clearing.");
    co_await HideFieldAndWait();
    RemoveField();
    // Started as a routine of its own and not awaited, so BaseSession finishes while YouWin goes
    // on.
    StartRoutine(YouWin());
    Status("Session completed. End.");
}

bool SessionAssistant::LeavingCostsALife() const {
    // Leaving is free until swapEvent has gone above 0, and free again once the target is reached
    // or play has ended.
    return isPlaying && swapEvent > 0 && !reachedTheTarget;
}

void SessionAssistant::SpendLifeOnLeaving() {
    if (LeavingCostsALife() && ProfileAssistant::main) ProfileAssistant::main->SpendLife();
}

void SessionAssistant::PlayNextLevel() {
    // This check comes before the charge, so a request refused while a page is animating costs no
    // life.
    if (InterfaceIsBusy() || !LevelProfile::main) return;
    SpendLifeOnLeaving();
    // Old routines are stopped before the new one starts; the other way round, the new one would
    // be stopped too.
    StopAllRoutines();
    StartRoutine(PlayLevelRoutine(LevelProfile::main->level + 1));
}

void SessionAssistant::RestartLevel() {
    if (InterfaceIsBusy() || !LevelProfile::main) return;
    SpendLifeOnLeaving();
    StopAllRoutines();
    StartRoutine(PlayLevelRoutine(LevelProfile::main->level));
}

// Unlike the two above, this does not refuse while the interface is busy: QuitCoroutine waits for
// it to settle.
void SessionAssistant::Quit() {
    SpendLifeOnLeaving();
    StopAllRoutines();
    // A board still being built must not finish into a session nobody plays.
    if (FieldAssistant::main) FieldAssistant::main->StopAllRoutines();
    StartRoutine(QuitCoroutine());
}

host::Routine SessionAssistant::PlayLevelRoutine(std::int32_t level) {
    // The whole way out, up to showing the level list, is finished before the next level is
    // loaded.
    co_await QuitCoroutine();
    while (InterfaceIsBusy())
        co_await host::NextFrame();
    // The board of the next level shows its own chapter's picture.
    if (LevelMap::main) LevelMap::main->ApplyBackgroundOf(level);
    Level::LoadLevel(level);
}

host::Routine SessionAssistant::QuitCoroutine() {
    while (InterfaceIsBusy())
        co_await host::NextFrame();
    // Cleared before the slide and the page changes, so a pause event during them no longer opens
    // the pause page.
    isPlaying = false;
    if (FieldAssistant::main) FieldAssistant::main->StopAllRoutines();
    if (GameCamera::main && GameCamera::main->playing) {
        ShowPage("Field");
        co_await HideFieldAndWait();
    }
    // Without a camera there is no slide, but the board still goes.
    RemoveField();
    while (InterfaceIsBusy())
        co_await host::NextFrame();
    ShowPage("Loading");
    while (InterfaceIsBusy())
        co_await host::NextFrame();
    // Real time: the pause page that usually leads here may have frozen game time.
    co_await host::WaitRealtime(0.5);
    ShowPage("LevelList");
}

}  // namespace Zarvo
