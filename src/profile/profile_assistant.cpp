/*
 * Owns the player's profile while the game runs: loads it, saves it, spends lives and refills them
 * over time. Awake registers the singleton and its listeners, and Start then reads the profile and
 * launches the routines that depend on it. Changes are made in memory first and reach the store
 * when a page is shown or a save is requested. Until Start has run local_profile is empty, so
 * methods that may be called earlier check it.
 */
#include "profile/profile_assistant.hpp"

#include "board/field_assistant.hpp"
#include "board/level.hpp"
#include "grid/level_profile.hpp"
#include "grid/project_parameters.hpp"
#include "host/log.hpp"
#include "map/level_map.hpp"
#include "profile/life_refill.hpp"
#include "profile/user_profile_utils.hpp"
#include "services/debug_panel.hpp"
#include "ui/cpanel.hpp"
#include "ui/item_counter.hpp"
#include "ui/ui_assistant.hpp"

namespace Zarvo {

ProfileAssistant* ProfileAssistant::main = nullptr;

namespace {

// These defaults apply only in a scene without ProjectParameters.
constexpr std::int32_t kDefaultLifesLimit = 5;
constexpr std::int32_t kDefaultRefillingMinutes = 30;
// UnlockAllLevels writes this as the current level, so it has to stay above the highest level
// number.
constexpr std::int32_t kUnlockedLevel = 9999;

// The project's tuning values; a scene without ProjectParameters plays with their defaults.
std::int32_t LifesLimit() {
    return ProjectParameters::main ? ProjectParameters::main->lifes_limit : kDefaultLifesLimit;
}
std::int32_t RefillingMinutes() {
    return ProjectParameters::main ? ProjectParameters::main->refilling_time
                                   : kDefaultRefillingMinutes;
}
int DailyRewardHour() {
    return ProjectParameters::main ? ProjectParameters::main->dailyreward_hour
                                   : UserProfileUtils::kDefaultDailyRewardHour;
}

void RefreshItemCounters() {
    ItemCounter::RefreshAll();
}

void UpdateLevelMap() {
    // The map is absent in some scenes, and then there is nothing to redraw.
    if (LevelMap::main) LevelMap::main->UpdateMapParameters();
}

}  // namespace

ProfileAssistant::ProfileAssistant(host::KeyValueStore& store, const host::Clock& clock)
    : store_(&store), clock_(&clock) {}

host::KeyValueStore& ProfileAssistant::store() {
    // Falls back to a store in memory, so the game stays playable. ownStore_ owns it and store_
    // points to it, which makes the error appear once and later calls reuse the same store.
    if (!store_) {
        host::Log::Error(
            "ProfileAssistant: no key-value store was given; progress of this run "
            "will not be saved");
        ownStore_ = std::make_unique<host::MemoryKeyValueStore>();
        store_ = ownStore_.get();
    }
    return *store_;
}

const host::Clock& ProfileAssistant::clock() {
    // Created on first use and kept, like the fallback store, but silently, since the system clock
    // loses nothing.
    if (!clock_) {
        ownClock_ = std::make_unique<host::SystemClock>();
        clock_ = ownClock_.get();
    }
    return *clock_;
}

void ProfileAssistant::Awake() {
    main = this;
    // The callbacks may outlive this object, so they hold a weak reference and do nothing once it
    // is gone.
    host::Weak<ProfileAssistant> self(this);
    showPageListener_ = UIAssistant::onShowPage.AddListener([self](const std::string& page) {
        if (auto* assistant = self.get()) assistant->TryToSaveProfile(page);
    });
    DebugPanel::AddDelegate("Clear Data", [self] {
        if (auto* assistant = self.get()) assistant->ClearData();
    });
    DebugPanel::AddDelegate("Unlock all levels", [self] {
        if (auto* assistant = self.get()) assistant->UnlockAllLevels();
    });
}

void ProfileAssistant::Start() {
    // The profile must be read before the routines start, as both work on it.
    local_profile = UserProfileUtils::ReadProfileFromDevice(store(), clock(), DailyRewardHour());
    StartRoutine(LifeSystemRoutine());
    if (store().GetInt(kFirstPassKey) != 1) StartRoutine(FirstPass());
}

void ProfileAssistant::Update() {
    // The item counts are listed only for the debug panel, so without one the loop is skipped.
    if (!local_profile || !DebugPanel::main) return;
    for (const auto& [id, count] : local_profile->inventory)
        DebugPanel::Log(id, "Items", count);
}

void ProfileAssistant::OnDestroy() {
    UIAssistant::onShowPage.RemoveListener(showPageListener_);
    // Cleared only if it still points here, so a newer assistant that has taken over stays
    // registered.
    if (main == this) main = nullptr;
}

void ProfileAssistant::TryToSaveProfile(const std::string&) {
    // Every page change is a moment to save, whichever page it is, so the name is ignored.
    WriteProfile();
}

bool ProfileAssistant::WriteProfile() {
    if (!local_profile) return false;
    return UserProfileUtils::WriteProfileOnDevice(*local_profile, store(), clock());
}

void ProfileAssistant::SaveUserInventory() {
    StartRoutine(SaveUserInventoryRoutine());
}

host::Routine ProfileAssistant::SaveUserInventoryRoutine() {
    // Waiting a frame lets the caller finish its changes first, so the write holds all that was
    // changed in the same frame.
    co_await host::NextFrame();
    WriteProfile();
}

bool ProfileAssistant::SpendLife() {
    // This check also guarantees that local_profile exists for the next line, and keeps the count
    // from going below 0.
    if (!HasLifeToPlay()) return false;
    local_profile->Add(kLife, -1);
    RefreshItemCounters();
    SaveUserInventory();
    return true;
}

bool ProfileAssistant::HasLifeToPlay() const {
    return local_profile && local_profile->Get(kLife) > 0;
}

void ProfileAssistant::ClearData() {
    local_profile = UserProfile();
    // Empties the whole store and not just the profile's keys. The new profile is written
    // afterwards, or it would be wiped as well.
    store().DeleteAll();
    WriteProfile();
    UpdateLevelMap();
    RefreshItemCounters();
}

void ProfileAssistant::UnlockAllLevels() {
    // Starts from the profile as stored on the device, which replaces the one in memory.
    local_profile = UserProfileUtils::ReadProfileFromDevice(store(), clock(), DailyRewardHour());
    local_profile->current_level = kUnlockedLevel;
    WriteProfile();
    if (LevelMap::main) LevelMap::main->Refresh();
}

host::Routine ProfileAssistant::FirstPass() {
    // Waits until no interface animation is running, then one frame more, before the counters
    // change.
    while (CPanel::uiAnimation > 0)
        co_await host::NextFrame();
    co_await host::NextFrame();
    if (!local_profile) co_return;
    const auto items = UserProfileUtils::ParseInventory(firstStartInventory, "firstStartInventory");
    // Set replaces the counts and doesn't add to them, so a repeated pass can't pile items up.
    for (const auto& [id, count] : items)
        local_profile->Set(id, count);
    // Comes after the starting items, so the lives are full even if that list has an entry for
    // them.
    local_profile->Set(kLife, LifesLimit());
    RefreshItemCounters();
    if (firstStartMenuSkiping) StartFirstLevel();
}

void ProfileAssistant::StartFirstLevel() {
    const auto level = Level::all.find(1);
    // Checks for a missing entry, an empty one and a missing board before anything is changed.
    if (level == Level::all.end() || !level->second || !FieldAssistant::main) {
        // The menu is the way in then; the player loses nothing.
        host::Log::Warning("first start: no level 1 or no board to start it on; showing the menu");
        return;
    }
    // The level must be selected before the board starts.
    LevelProfile::main = level->second;
    FieldAssistant::main->StartLevel();
}

host::Routine ProfileAssistant::LifeSystemRoutine() {
    while (!local_profile)
        co_await host::NextFrame();
    // Computed once, so a later change of the refilling time has no effect on this routine, while
    // the limit of lives is read again on each pass.
    const std::int64_t period = LifeRefill::PeriodTicks(RefillingMinutes());
    for (;;) {
        // Fetched anew on each pass, because ClearData and UnlockAllLevels assign a new profile
        // during the wait.
        UserProfile& profile = *local_profile;
        const LifeRefill refill = LifeRefill::Tick(profile.Get(kLife), profile.next_life_time,
                                                   clock().LocalNow(), LifesLimit(), period);
        // Stored even when no life was added: at full lives Tick moves it to a period from now on
        // each pass.
        profile.next_life_time = refill.next_life_time;
        // The counters are refreshed only on a gain, not every second. Nothing is written here;
        // the new count reaches the store with the next save.
        if (refill.added > 0) {
            profile.Set(kLife, refill.lives);
            RefreshItemCounters();
        }
        co_await host::Wait(1.0);
    }
}

}  // namespace Zarvo
