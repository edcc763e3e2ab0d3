/*
 * Drives boosters chosen before a level from two sides: a running board that starts with "bombs"
 * in the static bag, and a start panel's toggle with its locker on a bare scene. On the board the
 * bag is emptied at the start and power-ups are then counted as the moves left go down. On the
 * panel, presses and level changes act on the same bag. The bag and LevelProfile::main outlive a
 * test, so they have to be cleared at its end.
 */
#include "boosters/start_up_boosters.hpp"

#include "board/board_fixture.hpp"
#include "boosters/booster_stats.hpp"
#include "boosters/booster_templates.hpp"
#include "chips/powerup_stats.hpp"
#include "host/clock.hpp"
#include "host/key_value_store.hpp"
#include "host/ui_button.hpp"
#include "host/ui_image.hpp"
#include "profile/profile_assistant.hpp"
#include "profile/user_profile_utils.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Zarvo {
namespace {

using testing::BoardFixture;
using testing::BoardSpec;

const std::vector<std::string> kRows = {
    "+ + + + +", ". . . . .", ". . . . .", ". . . . .", ". . . . .",
};

// The waves are measured by this sum, so how a wave splits between the two kinds does not matter
// to the checks.
std::int32_t Powerups() {
    return PowerupStats::CreatedCount("SimpleBomb") + PowerupStats::CreatedCount("CrossBomb");
}

TEST(SUBoosterBombs, WavesFollowTheMovesUsedUp) {
    BoardFixture board(3);
    RegisterBoosterTemplates(*ContentAssistant::main);
    BoosterStats::Reset();
    // The bag has to be filled before the board runs, because its contents are taken in the first
    // frames.
    SUBoosterButton::bag = {"bombs"};
    ASSERT_TRUE(board.Build(BoardSpec{kRows, {{"limit", 20}}}));
    board.Step(2);
    EXPECT_TRUE(SUBoosterButton::bag.empty()) << "paid for as the board starts";
    EXPECT_EQ(BoosterStats::UsedCount("bombs"), 1);
    board.StepSeconds(2.0f);
    ASSERT_TRUE(board.Settle());
    const std::int32_t first = Powerups();
    EXPECT_GE(first, 2) << "a bomb and a cross bomb at the start";
    SessionAssistant& session = *SessionAssistant::main;
    // 15 of 20 left: 15 x 4 / 20 = 3, not below the 3 waves to come.
    session.movesCount = 15;
    board.StepSeconds(2.0f);
    EXPECT_EQ(Powerups(), first);
    // 14 x 4 / 20 = 2.8, below 3 with or without its fraction, so one move fewer than before sets
    // off the next wave.
    session.movesCount = 14;
    board.StepSeconds(2.0f);
    ASSERT_TRUE(board.Settle());
    EXPECT_GE(Powerups(), first + 2) << "the second wave below 15 moves";
    SUBoosterButton::bag.clear();
}

// A start panel's toggle with its locker, as the level popup builds it.
struct StartPanel {
    // Builds the node while it is inactive, so that the level and the selected and unselected
    // children are in place before a test activates it. The profile is written before the
    // ProfileAssistant that shares its store is added.
    StartPanel() {
        UserProfile profile;
        profile.Set("bombs", 1);
        UserProfileUtils::WriteProfileOnDevice(profile, store, clock);
        store.SetInt("FirstPass", 1);
        scene.CreateNode("Profile")
            ->AddComponent<ProfileAssistant>(store, clock)
            ->firstStartMenuSkiping = false;
        scene.Step(1.0f / 60.0f);
        host::Node* node = scene.CreateNode("SUBooster_bombs");
        node->SetActive(false);
        button = node->AddComponent<host::UIButton>();
        selected = node->CreateChild("Selected");
        unselected = node->CreateChild("Unselected");
        node->CreateChild("Icon")->AddComponent<host::UIImage>()->sprite = "item_bombs";
        sub = node->AddComponent<SUBoosterButton>("bombs");
        sub->selected = selected;
        sub->unselected = unselected;
        locker = node->AddComponent<SUBoosterLocker>();
        root = node;
    }
    ~StartPanel() {
        SUBoosterButton::bag.clear();
        LevelProfile::main.reset();
    }
    // Only swaps the shared profile. A panel that is already active shows the new level after it
    // is activated again or its locker is refreshed.
    void Level(int number) {
        auto level = std::make_shared<LevelProfile>();
        level->level = number;
        LevelProfile::main = level;
    }
    // The store and clock are declared before the scene, so they are destroyed after it and after
    // the components that were given them.
    host::MemoryKeyValueStore store;
    host::FakeClock clock;
    host::Scene scene{1};
    host::Node* root = nullptr;
    host::UIButton* button = nullptr;
    host::Node* selected = nullptr;
    host::Node* unselected = nullptr;
    SUBoosterButton* sub = nullptr;
    SUBoosterLocker* locker = nullptr;
};

TEST(SUBoosterButton, APressTogglesTheBoosterInAndOutOfTheBag) {
    StartPanel panel;
    panel.Level(6);
    // A leftover entry from an earlier panel: activating the button must drop it.
    SUBoosterButton::bag = {"bombs"};
    panel.root->SetActive(true);
    panel.scene.Step(1.0f / 60.0f);
    EXPECT_FALSE(panel.sub->equiped()) << "a button starts unequipped";
    EXPECT_TRUE(SUBoosterButton::bag.empty());
    panel.sub->OnClick();
    EXPECT_TRUE(panel.sub->equiped());
    EXPECT_EQ(SUBoosterButton::bag, std::vector<std::string>{"bombs"});
    EXPECT_TRUE(panel.selected->activeSelf());
    panel.sub->OnClick();
    EXPECT_FALSE(panel.sub->equiped());
    EXPECT_TRUE(SUBoosterButton::bag.empty());
}

TEST(SUBoosterLocker, BelowItsLevelTheBoosterIsLockedAndTakenOff) {
    StartPanel panel;
    panel.Level(6);
    panel.root->SetActive(true);
    panel.scene.Step(1.0f / 60.0f);
    panel.sub->OnClick();
    ASSERT_EQ(SUBoosterButton::bag, std::vector<std::string>{"bombs"});
    panel.Level(4);
    // Activating the node again is enough to apply the lock; no frame is stepped before the
    // checks.
    panel.root->SetActive(false);
    panel.root->SetActive(true);
    EXPECT_EQ(panel.root->FindChild("Icon")->GetComponent<host::UIImage>()->sprite, "locked");
    EXPECT_FALSE(panel.button->interactable);
    EXPECT_TRUE(SUBoosterButton::bag.empty()) << "unequipped";
    EXPECT_FALSE(panel.selected->activeSelf());
    EXPECT_FALSE(panel.unselected->activeSelf());
    // Level 4 is locked and level 5 open, so the unlocking level itself counts as open. The icon
    // must get back the sprite it had before "locked" replaced it.
    panel.Level(5);
    panel.locker->Refresh();
    EXPECT_EQ(panel.root->FindChild("Icon")->GetComponent<host::UIImage>()->sprite, "item_bombs");
    EXPECT_TRUE(panel.button->interactable);
}

}  // namespace
}  // namespace Zarvo
