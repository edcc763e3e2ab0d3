/*
 * Exercises the component that loads, refills, spends and saves the player's profile, inside a
 * simulated scene with a fake clock and an in-memory store. Most tests put a record in the store,
 * create the component and then step the scene, because the profile is read in Start and not at
 * creation. Frames and wall time are separate: stepping runs Start, delayed saves and refill
 * ticks, while clock.Advance moves the time that due dates are compared with. Results are checked
 * in local_profile or, once saved, in the store.
 */
#include "profile/profile_assistant.hpp"

#include "board/field_assistant.hpp"
#include "board/level.hpp"
#include "grid/level_profile.hpp"
#include "grid/project_parameters.hpp"
#include "host/log.hpp"
#include "host/scene.hpp"
#include "profile/user_profile_utils.hpp"
#include "services/debug_panel.hpp"
#include "ui/ui_assistant.hpp"

#include <gtest/gtest.h>

namespace Zarvo {
namespace {

using host::DateTime;
using host::DateTimeKind;

constexpr float kFrame = 1.0f / 60.0f;
// The refill period, in seconds of clock time, that applies when the scene holds no
// ProjectParameters.
constexpr double kPeriodSeconds = 30 * 60;

struct ProfileAssistantTest : ::testing::Test {
    // Store and clock are declared before the scene because members are destroyed in reverse
    // order: the components go first, while what they use still exists.
    host::MemoryKeyValueStore store;
    // The offset of 7200 s makes LocalNow start at 14:00 while UtcNow is 12:00.
    host::FakeClock clock{DateTime::FromCivil(2024, 6, 1, 12, 0, 0, DateTimeKind::Utc), 7200};
    host::Scene scene{1};

    // The level registry is static, so a level added by one test would still be there for the
    // next, and the test that needs level 1 to be absent would depend on run order.
    ~ProfileAssistantTest() override { Level::ResetRegistry(); }

    /// Puts `profile` in the store as an earlier run would have left it.
    void Stored(UserProfile profile, bool firstPassDone = true) {
        // The write stamps lastSave on the profile it is given, here the by-value copy, and
        // commits the store. Tests that count commits therefore take their baseline after this
        // call.
        UserProfileUtils::WriteProfileOnDevice(profile, store, clock);
        // Without this key the assistant treats the start as a fresh install and hands out the
        // starting items.
        if (firstPassDone) store.SetInt("FirstPass", 1);
    }
    ProfileAssistant* Create() {
        // Start has not run when this returns, so a test can still set the start-up fields, but it
        // must step the scene before using local_profile.
        return scene.CreateNode("ProfileAssistant")->AddComponent<ProfileAssistant>(store, clock);
    }
    UserProfile Saved() const { return UserProfileUtils::ReadProfileFromDevice(store, clock); }
    /// Steps whole frames until `seconds` of game time have passed.
    void RunSeconds(double seconds) { scene.Run(static_cast<int>(seconds * 60) + 1, kFrame); }
};

TEST_F(ProfileAssistantTest, AFreshInstallGetsTheStartingItemsAndFullLives) {
    ProfileAssistant* assistant = Create();
    assistant->firstStartInventory = "seed:500;life:2;spoon:1";
    // The flag is on by default, which would make a fresh install try to enter level 1.
    assistant->firstStartMenuSkiping = false;
    EXPECT_FALSE(assistant->local_profile) << "absent until Start";
    scene.Run(3, kFrame);
    ASSERT_TRUE(assistant->local_profile);
    const UserProfile& profile = *assistant->local_profile;
    EXPECT_EQ(profile.Get("seed"), 500);
    EXPECT_EQ(profile.Get("spoon"), 1);
    EXPECT_EQ(profile.Get("life"), 5) << "the limit overrides the starting count";
    EXPECT_EQ(store.commitCount(), 0) << "the first pass writes nothing itself";
}

TEST_F(ProfileAssistantTest, WithMenuSkippingAFreshInstallGoesStraightIntoLevelOne) {
    auto level1 = std::make_shared<LevelProfile>();
    // Two levels are registered, so the pointer comparison below shows that level 1 was picked and
    // not just some level.
    Level::all[1] = level1;
    Level::all[2] = std::make_shared<LevelProfile>();
    scene.CreateNode("FieldAssistant")->AddComponent<FieldAssistant>();
    auto* ui = scene.CreateNode("UIAssistant")->AddComponent<UIAssistant>();
    // Starting the level shows this page, and that page change is what causes the save checked at
    // the end.
    ui->pages.emplace_back().name = "Loading";
    ProfileAssistant* assistant = Create();
    assistant->firstStartInventory = "seed:500";
    scene.Run(5, kFrame);

    EXPECT_EQ(LevelProfile::main, level1);
    EXPECT_EQ(ui->currentPage, "Loading");
    EXPECT_TRUE(FieldAssistant::main->field.has_value()) << "the board of level 1 is built";
    EXPECT_EQ(Saved().Get("seed"), 500) << "the level start's page change saved the gifts";
    // The starting list names no lives, yet the count is filled up to the limit.
    EXPECT_EQ(Saved().Get("life"), 5);
}

TEST_F(ProfileAssistantTest, WithoutALevelOneTheFirstStartShowsTheMenuAndSaysWhy) {
    host::ScopedMemoryLog log;
    scene.CreateNode("FieldAssistant")->AddComponent<FieldAssistant>();
    // The skip flag keeps its default, so the start does look for level 1, finds none and reports
    // it; the lives are filled all the same.
    ProfileAssistant* assistant = Create();
    scene.Run(5, kFrame);
    EXPECT_EQ(LevelProfile::main, nullptr);
    EXPECT_EQ(assistant->local_profile->Get("life"), 5);
    EXPECT_TRUE(log.Contains("no level 1"));
}

TEST_F(ProfileAssistantTest, AfterTheFirstWinNoStartingItemsAreGiven) {
    UserProfile earlier;
    earlier.Set("life", 1);
    // Due 600 s ahead, so no refill can change the single life during the run.
    earlier.next_life_time = clock.LocalNow().AddSeconds(600);
    Stored(earlier);
    ProfileAssistant* assistant = Create();
    assistant->firstStartInventory = "seed:500";
    scene.Run(3, kFrame);
    EXPECT_EQ(assistant->local_profile->Get("life"), 1);
    // Get returns 0 for an absent item as well as for a zero count, so the entry itself is looked
    // for.
    EXPECT_FALSE(assistant->local_profile->inventory.Contains("seed"));
}

TEST_F(ProfileAssistantTest, EveryPageChangeSavesButNotBeforeTheProfileIsRead) {
    UserProfile earlier;
    earlier.current_level = 12;
    Stored(earlier);
    const int commits = store.commitCount();
    ProfileAssistant* assistant = Create();
    UIAssistant::onShowPage.Invoke("LevelList");  // before Start: the stored record stays
    EXPECT_EQ(store.commitCount(), commits);
    // Saving before the stored record was loaded could have replaced level 12 with a fresh
    // profile's level 1.
    EXPECT_EQ(Saved().current_level, 12);

    scene.Step(kFrame);
    assistant->local_profile->current_level = 13;
    UIAssistant::onShowPage.Invoke("Field");
    EXPECT_EQ(store.commitCount(), commits + 1);
    EXPECT_EQ(Saved().current_level, 13);

    scene.CreateNode("other")->AddComponent<ProfileAssistant>(store, clock);
    // With two assistants alive, destroying the older one must not clear the shared pointer main.
    assistant->node().Destroy();
    scene.Step(kFrame);
    EXPECT_NE(ProfileAssistant::main, nullptr) << "a newer assistant keeps its place";
}

TEST_F(ProfileAssistantTest, SaveUserInventoryWritesOneFrameLaterOncePerCall) {
    Stored(UserProfile());
    ProfileAssistant* assistant = Create();
    scene.Step(kFrame);
    const int commits = store.commitCount();
    assistant->local_profile->Add("seed", 50);
    assistant->SaveUserInventory();
    assistant->local_profile->Add("spin", 1);
    assistant->SaveUserInventory();
    // A call schedules its write for the next frame. Two calls are not merged into one write,
    // hence the two commits after the step.
    EXPECT_EQ(store.commitCount(), commits);
    scene.Step(kFrame);
    EXPECT_EQ(store.commitCount(), commits + 2);
    EXPECT_EQ(Saved().Get("seed"), 50);
    EXPECT_EQ(Saved().Get("spin"), 1);
}

TEST_F(ProfileAssistantTest, LivesThreePeriodsOverdueAllArriveInOneTick) {
    UserProfile earlier;
    earlier.Set("life", 2);
    // Due 5400 s ago: the refills fall at -5400, -3600 and -1800 s, taking the lives from 2 to 5,
    // and the due time lands on now. As the lives are then full, it is moved on to now plus one
    // period.
    earlier.next_life_time = clock.LocalNow().AddSeconds(-3 * kPeriodSeconds);
    Stored(earlier);
    ProfileAssistant* assistant = Create();
    scene.Step(kFrame);
    EXPECT_EQ(assistant->local_profile->Get("life"), 5);
    EXPECT_EQ(assistant->local_profile->next_life_time,
              clock.LocalNow().AddSeconds(kPeriodSeconds));
}

TEST_F(ProfileAssistantTest, OneLifeArrivesOnePeriodAfterThePreviousDueTime) {
    UserProfile earlier;
    earlier.Set("life", 2);
    const DateTime due = clock.LocalNow().AddSeconds(600);
    earlier.next_life_time = due;
    Stored(earlier);
    ProfileAssistant* assistant = Create();
    scene.Step(kFrame);
    EXPECT_EQ(assistant->local_profile->Get("life"), 2);

    // The clock stands one second before the due time. The 61 frames that follow give the refill
    // tick a chance to run but do not move the clock, so no life may arrive.
    clock.Advance(599);
    RunSeconds(1.0);
    EXPECT_EQ(assistant->local_profile->Get("life"), 2);
    clock.Advance(5);  // the tick comes a little after the due time
    RunSeconds(1.0);
    EXPECT_EQ(assistant->local_profile->Get("life"), 3);
    // The next due time counts from the old one, start + 600 + 1800 = 2400 s, and not from the
    // tick at 604 s, so late ticks do not add up to a delay.
    EXPECT_EQ(assistant->local_profile->next_life_time, due.AddSeconds(kPeriodSeconds));
}

TEST_F(ProfileAssistantTest, LivesAboveTheLimitDoNotRefillAndTheDueTimeFollowsNow) {
    UserProfile earlier;
    earlier.Set("life", 6);
    // The record has no due time and so stores the minimum date, long overdue. Even so, the count
    // is neither raised nor cut back to the limit.
    Stored(earlier);
    ProfileAssistant* assistant = Create();
    scene.Step(kFrame);
    clock.Advance(3600);
    RunSeconds(1.0);
    EXPECT_EQ(assistant->local_profile->Get("life"), 6);
    EXPECT_EQ(assistant->local_profile->next_life_time,
              clock.LocalNow().AddSeconds(kPeriodSeconds));
}

TEST_F(ProfileAssistantTest, ADueTimeSavedInOneZoneRefillsAtTheSameMomentInAnother) {
    UserProfile earlier;
    earlier.Set("life", 4);
    earlier.next_life_time = clock.LocalNow().AddSeconds(60);  // UTC+2
    Stored(earlier);
    // Must come after Stored, which encodes the due time with the old offset. The due time 14:01
    // at UTC+2 is 12:01 UTC, so it reads as 07:01 here while the local clock shows 07:00.
    clock.SetUtcOffsetSeconds(-5 * 3600);  // the player flew west
    ProfileAssistant* assistant = Create();
    scene.Step(kFrame);
    EXPECT_EQ(assistant->local_profile->Get("life"), 4) << "the wall clock went back 7 h";
    clock.Advance(61);
    RunSeconds(1.0);
    EXPECT_EQ(assistant->local_profile->Get("life"), 5);
}

TEST_F(ProfileAssistantTest, TheLimitAndPeriodComeFromTheProjectParameters) {
    auto* parameters = scene.CreateNode("ProjectParameters")->AddComponent<ProjectParameters>();
    parameters->lifes_limit = 3;
    // In minutes: the due time expected at the end is 600 s ahead.
    parameters->refilling_time = 10;
    parameters->dailyreward_hour = 8;
    UserProfile earlier;
    earlier.Set("life", 0);
    earlier.next_life_time = clock.LocalNow().AddSeconds(-5);
    Stored(earlier);
    // Stored wrote a date under this key; removing it makes the read fall back to the default
    // date, whose hour comes from dailyreward_hour.
    store.DeleteKey("Profile_daily_raward");
    ProfileAssistant* assistant = Create();
    scene.Step(kFrame);
    EXPECT_EQ(assistant->local_profile->Get("life"), 1);
    EXPECT_EQ(assistant->local_profile->daily_raward.ToString(), "1971-01-01 08:00:00");
    // The first refill moved the due time to -5 + 600 = 595 s. An hour later refills at 595 and
    // 1195 s bring the lives to 3, and the later periods add nothing.
    clock.Advance(3600);
    RunSeconds(1.0);
    EXPECT_EQ(assistant->local_profile->Get("life"), 3) << "held at the project's limit";
    EXPECT_EQ(assistant->local_profile->next_life_time, clock.LocalNow().AddSeconds(600));
}

TEST_F(ProfileAssistantTest, SpendLifeTakesOneAndSavesButNeverGoesBelowZero) {
    UserProfile earlier;
    earlier.Set("life", 1);
    earlier.next_life_time = clock.LocalNow().AddSeconds(kPeriodSeconds);
    Stored(earlier);
    ProfileAssistant* assistant = Create();
    scene.Step(kFrame);
    ASSERT_TRUE(assistant->HasLifeToPlay());
    EXPECT_TRUE(assistant->SpendLife());
    EXPECT_EQ(assistant->local_profile->Get("life"), 0);
    EXPECT_FALSE(assistant->HasLifeToPlay());
    // At zero the call reports failure and leaves the count alone, so a caller has to check the
    // result before starting a level.
    EXPECT_FALSE(assistant->SpendLife());
    EXPECT_EQ(assistant->local_profile->Get("life"), 0);
    scene.Step(kFrame);
    EXPECT_EQ(Saved().Get("life"), 0) << "the spent life is saved a frame later";
}

TEST_F(ProfileAssistantTest, ALifeSpentFromFullIsBackOnePeriodLater) {
    UserProfile earlier;
    earlier.Set("life", 5);
    Stored(earlier);
    ProfileAssistant* assistant = Create();
    // With full lives this step sets the due time to now plus one period. The life spent next is
    // therefore owed after 1800 s: still missing at 1795 s, back at 1805 s.
    scene.Step(kFrame);
    ASSERT_TRUE(assistant->SpendLife());
    clock.Advance(kPeriodSeconds - 5);
    RunSeconds(1.0);
    EXPECT_EQ(assistant->local_profile->Get("life"), 4);
    clock.Advance(10);
    RunSeconds(1.0);
    EXPECT_EQ(assistant->local_profile->Get("life"), 5);
}

TEST_F(ProfileAssistantTest, ClearDataWipesEveryKeySoTheNextStartIsAFirstPass) {
    scene.CreateNode("DebugPanel")->AddComponent<DebugPanel>();
    UserProfile earlier;
    earlier.current_level = 30;
    earlier.Set("seed", 900);
    Stored(earlier);
    // A key outside the profile, to show that the whole store is wiped and not just the profile's
    // own keys.
    store.SetString("Language", "German");
    ProfileAssistant* assistant = Create();
    scene.Step(kFrame);

    DebugPanel::buttons.at("Clear Data").Click();
    EXPECT_FALSE(store.HasKey("FirstPass"));
    EXPECT_FALSE(store.HasKey("Language"));
    // The running profile is reset together with the store; otherwise the next save would bring
    // the old progress back.
    EXPECT_EQ(assistant->local_profile->current_level, 1);
    EXPECT_EQ(Saved().current_level, 1);
    EXPECT_EQ(Saved().Get("seed"), 0);
    EXPECT_TRUE(store.HasKey("Profile_last_save")) << "the fresh profile is written";
}

TEST_F(ProfileAssistantTest, UnlockAllLevelsDropsUnsavedChangesAndOpensEveryLevel) {
    scene.CreateNode("DebugPanel")->AddComponent<DebugPanel>();
    UserProfile earlier;
    earlier.current_level = 3;
    earlier.Set("seed", 10);
    Stored(earlier);
    ProfileAssistant* assistant = Create();
    scene.Step(kFrame);
    // Changed in memory but not saved. The button goes back to the stored record before raising
    // the level, so this value is lost and 10 returns.
    assistant->local_profile->Set("seed", 999);

    DebugPanel::buttons.at("Unlock all levels").Click();
    EXPECT_EQ(assistant->local_profile->current_level, 9999);
    EXPECT_EQ(assistant->local_profile->Get("seed"), 10);
    EXPECT_EQ(Saved().current_level, 9999);
}

TEST_F(ProfileAssistantTest, EveryItemIsShownOnTheDebugPanel) {
    scene.CreateNode("DebugPanel")->AddComponent<DebugPanel>();
    UserProfile earlier;
    earlier.Set("life", 3);
    earlier.Set("seed", 70);
    earlier.next_life_time = clock.LocalNow().AddSeconds(600);
    Stored(earlier);
    Create();
    scene.Run(2, kFrame);
    // Messages are keyed by the item id followed by "_Items"; at throws if an item was not shown.
    EXPECT_EQ(DebugPanel::messages.at("seed_Items").text, "70");
    EXPECT_EQ(DebugPanel::messages.at("life_Items").text, "3");
}

TEST_F(ProfileAssistantTest, WithoutAStoreTheRunGoesOnInMemoryAndSaysSo) {
    host::ScopedMemoryLog log;
    // Created without store and clock, unlike in Create.
    auto* assistant = scene.CreateNode("ProfileAssistant")->AddComponent<ProfileAssistant>();
    scene.Step(kFrame);
    ASSERT_TRUE(assistant->local_profile);
    EXPECT_TRUE(log.Contains("no key-value store"));
    // Writing still reports success, so callers need no special case for a run without a store.
    EXPECT_TRUE(assistant->WriteProfile());
}

}  // namespace
}  // namespace Zarvo
