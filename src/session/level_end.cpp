/*
 * Plays out the end of a level and settles its result. On a win, CollapseAllPowerups sets off the
 * bombs on the board, and BurnLastMovesToPowerups turns leftover moves or seconds into more bombs
 * and sets those off too. YouWin then stores the score, so all of that has to be over before it
 * runs. A loss goes through ShowLosePopup, which charges a life. Both outcomes clear isPlaying.
 */
#include "board/field_assistant.hpp"
#include "board/level.hpp"
#include "board/slot.hpp"
#include "chips/chip.hpp"
#include "chips/i_bomb.hpp"
#include "chips/jam.hpp"
#include "grid/utils.hpp"
#include "host/node.hpp"
#include "host/routine.hpp"
#include "host/scene.hpp"
#include "profile/profile_assistant.hpp"
#include "services/ad_mob_ui_manager.hpp"
#include "services/audio_assistant.hpp"
#include "session/session_assistant.hpp"
#include "ui/cpanel.hpp"
#include "ui/game_camera.hpp"
#include "ui/ui_assistant.hpp"

#include <algorithm>
#include <cmath>

namespace Zarvo {

namespace {

constexpr std::int32_t kBombsPerBatch = 8;
constexpr float kSecondsPerBonusBomb = 3.0f;

void ShowPage(const std::string& page) {
    if (UIAssistant::main) UIAssistant::main->ShowPage(page);
}

void HideField() {
    if (GameCamera::main) GameCamera::main->HideField();
}

}  // namespace

std::int32_t SessionAssistant::StarsFor(const LevelProfile& level, std::int32_t score) {
    // Tested from the highest threshold down, so the first match is the best one; reaching a
    // threshold exactly is enough.
    if (score >= level.thirdStarScore) return 3;
    if (score >= level.secondStarScore) return 2;
    if (score >= level.firstStarScore) return 1;
    return 0;
}

std::vector<Chip*> SessionAssistant::FindPowerups() {
    std::vector<Chip*> out;
    for (IBomb* bomb : scene().FindAll<IBomb>()) {
        if (Chip* chip = bomb->node().GetComponent<Chip>()) out.push_back(chip);
    }
    return out;
}

host::Routine SessionAssistant::CollapseAllPowerups() {
    auto rest = [this] { return CanIWait(); };
    co_await Utils::WaitFor(rest, 0.5f);
    while (true) {
        std::vector<Chip*> powerups = FindPowerups();
        // Tested before the bombs already going off are removed from the list, so the loop keeps
        // waiting for those and ends only when none is left on the board.
        if (powerups.empty()) break;
        // One already going off is not set off twice.
        std::erase_if(powerups, [](const Chip* c) { return c->destroying; });
        if (!powerups.empty()) {
            EventCounter();
            // One bomb per pass, and the board is searched again afterwards, because the blast may
            // have used up other bombs or made new ones.
            Chip* chip = Utils::GetRandom(powerups);
            chip->jamType = Jam::GetType(chip->slot.get());
            chip->DestroyChip();
        }
        co_await Utils::WaitFor(rest, 0.5f);
    }
    co_await Utils::WaitFor(rest, 0.5f);
}

host::Routine SessionAssistant::BurnLastMovesToPowerups() {
    co_await CollapseAllPowerups();
    const LevelProfile* level = LevelProfile::main.get();
    // With a time limit, each started 3 seconds gives a bomb: 10 seconds left give ceil(3.33) = 4.
    // Otherwise, each move left gives one.
    std::int32_t newBombs =
        level && level->limitation == Limitation::Time
            ? static_cast<std::int32_t>(std::ceil(timeLeft / kSecondsPerBonusBomb))
            : movesCount;
    while (newBombs > 0) {
        // Twenty bombs come as 8, 8 and 4, each batch being set off before the next is placed.
        const std::int32_t batch = std::min(newBombs, kBombsPerBatch);
        for (std::int32_t i = 0; i < batch; ++i) {
            newBombs -= 1;
            // Both go down whatever the limit, so the display counts down.
            movesCount -= 1;
            timeLeft = std::max(timeLeft - kSecondsPerBonusBomb, 0.0f);
            const bool cross = scene().random().Range(0, 2) == 1;
            const std::size_t before = FindPowerups().size();
            if (FieldAssistant::main)
                FieldAssistant::main->AddPowerup(cross ? "CrossBomb" : "SimpleBomb");
            // Counts a bomb only if the board really gained one, as AddPowerup is not asked
            // whether it succeeded.
            if (FindPowerups().size() > before) bonusBombs += 1;
            co_await host::Wait(0.1);
        }
        co_await Utils::WaitFor([this] { return CanIWait(); }, 0.5f);
        co_await CollapseAllPowerups();
    }
}

host::Routine SessionAssistant::YouWin() {
    if (AdMobUIManager* admob = Admob.get()) admob->ShowBigBanner();
    AudioAssistant::Shot("YouWin");
    ProfileAssistant* profiles = ProfileAssistant::main;
    if (profiles) profiles->store().SetInt(ProfileAssistant::kFirstPassKey, 1);
    // Cleared before the first wait, so leaving during the waits below costs no life.
    isPlaying = false;
    const LevelProfile* level = LevelProfile::main.get();
    if (profiles && profiles->local_profile && level) {
        UserProfile& profile = *profiles->local_profile;
        profile.Add(ProfileAssistant::kLife, 1);
        // Progress moves only when the newest level is won and another exists: with current_level
        // 5, winning 5 leads to 6, while winning 3 again changes nothing.
        if (profile.current_level == level->level && Level::all.count(level->level + 1))
            profile.current_level += 1;
        profile.SetScore(level->level, score);
    }
    HideField();
    co_await host::NextFrame();
    while (CPanel::uiAnimation > 0)
        co_await host::NextFrame();
    ShowPage("YouWin");
    // `main` is read again because the profile assistant may have changed during the waits above.
    if (ProfileAssistant::main) ProfileAssistant::main->WriteProfile();
}

void SessionAssistant::ShowLosePopup() {
    if (AdMobUIManager* admob = Admob.get()) admob->ShowBigBanner();
    AudioAssistant::Shot("YouLose");
    // Losing is one of the moments a life goes (a board the shuffle gave up on included).
    if (ProfileAssistant::main) ProfileAssistant::main->SpendLife();
    // With play marked as ended, LeavingCostsALife is false, so going on from the lose page does
    // not charge a second life.
    isPlaying = false;
    HideField();
    ShowPage("YouLose");
}

void SessionAssistant::ShowYouWinPopup() {
    ProfileAssistant* profiles = ProfileAssistant::main;
    const LevelProfile* level = LevelProfile::main.get();
    // The stored score must still be the old one here. Equalling it is not a new best and leads to
    // the plain win page.
    if (profiles && profiles->local_profile && level &&
        profiles->local_profile->GetScore(level->level) < score) {
        profiles->local_profile->SetScore(level->level, score);
        ShowPage("YouWinBestScore");
        return;
    }
    ShowPage("YouWin");
}

}  // namespace Zarvo
