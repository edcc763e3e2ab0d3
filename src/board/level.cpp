/*
 * Fills a static table of level profiles as level objects wake, and reads it when the player picks
 * a level to play.
 */
#include "board/level.hpp"

#include "host/node.hpp"
#include "profile/profile_assistant.hpp"
#include "ui/cpanel.hpp"
#include "ui/ui_assistant.hpp"

namespace Zarvo {

std::map<std::int32_t, std::shared_ptr<LevelProfile>> Level::all;
bool Level::authoring = false;

void Level::Awake() {
    const auto number = static_cast<std::int32_t>(node().siblingIndex()) + 1;
    if (profile) {
        profile->level = number;
        // An entry already there stays, though the profile's own level number has been set by now
        // either way.
        all.emplace(number, profile);
    }
    if (!authoring) node().Destroy();
}

void Level::LoadLevel(std::int32_t key) {
    if (CPanel::uiAnimation > 0) return;
    auto it = all.find(key);
    if (it == all.end()) return;
    LevelProfile::main = it->second;
    std::int32_t lives = 0;
    // Without an assistant or a local profile lives stays 0, which leads to "NotEnoughLifes".
    if (const ProfileAssistant* profiles = ProfileAssistant::main;
        profiles && profiles->local_profile)
        lives = profiles->local_profile->Get(ProfileAssistant::kLife);
    if (UIAssistant::main)
        UIAssistant::main->ShowPage(lives > 0 ? "LevelSelectedPopup" : "NotEnoughLifes");
}

void Level::ResetRegistry() {
    all.clear();
    LevelProfile::main.reset();
}

}  // namespace Zarvo
