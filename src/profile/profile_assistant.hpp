#pragma once

#include "host/clock.hpp"
#include "host/component.hpp"
#include "host/key_value_store.hpp"
#include "host/routine.hpp"
#include "profile/user_profile.hpp"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace Zarvo {

/// Owns the live profile for the whole run: reads it at start, refills lives over real time,
/// gives a new player the starting inventory and full lives, and writes the profile back at
/// every page change and one frame after each purchase or spin. Reached through `main`.
///
/// Lives: a life is spent when a level is lost, and when a level is left (quit to the map or
/// restarted) after the player made at least one move in it; leaving before the first move
/// is free, and a won level costs nothing (it gives one). A level opens only with at least
/// one life. The session calls SpendLife at those moments; see there.
class ProfileAssistant : public host::Component {
  public:
    /// Integer key, 1 once the player has won a level (written by the level end).
    static constexpr std::string_view kFirstPassKey = "FirstPass";
    /// Integer key, 1 once the player has made a move in level 1 (written by the first-play
    /// guide, which shows what to do until then).
    static constexpr std::string_view kFirstMoveKey = "FirstMove";
    /// Item id of the lives.
    static constexpr std::string_view kLife = "life";

    static ProfileAssistant* main;
    /// The profile of `main` once it is loaded; nullptr before, or without a `main`.
    static UserProfile* CurrentProfile() {
        return main && main->local_profile ? &*main->local_profile : nullptr;
    }

    /// The live profile; absent until Start has read it.
    std::optional<UserProfile> local_profile;
    /// On a first pass, start level 1 at once instead of showing the menu.
    bool firstStartMenuSkiping = true;
    /// Items given on every first pass, in the inventory text format ("life:5;seed:500").
    std::string firstStartInventory;

    /// Without a store, the profile lives in memory only (an error is logged at Start);
    /// without a clock, the system clock is used.
    ProfileAssistant() = default;
    /// `store` and `clock` must outlive the component.
    ProfileAssistant(host::KeyValueStore& store, const host::Clock& clock);

    host::KeyValueStore& store();
    const host::Clock& clock();

    /// Writes `local_profile` whole. Listens to every page change; the page is ignored.
    /// Nothing happens before Start has read the profile, so an early page cannot overwrite
    /// the stored one with defaults.
    void TryToSaveProfile(const std::string& page);
    /// The whole-profile write used by every save; false when there is no profile yet or
    /// the store could not commit.
    bool WriteProfile();

    /// Starts SaveUserInventoryRoutine on this component.
    void SaveUserInventory();
    /// Waits one frame, then writes the profile, so changes of one frame are saved together.
    host::Routine SaveUserInventoryRoutine();

    /// Spends one life. Call when a level is lost, and when a level is quit or restarted
    /// after the player's first move in it. Returns false, changing nothing, when no life is
    /// left. The save follows one frame later. When the lives were full, the next one is due
    /// one refill period after they were last seen full (the life timer keeps that moment).
    bool SpendLife();
    /// Whether a level may be opened now: at least one life.
    bool HasLifeToPlay() const;

    /// Debug command "Clear Data": a fresh profile, every stored key deleted (settings too,
    /// so the next start is a first pass again), the fresh profile written.
    void ClearData();
    /// Debug command "Unlock all levels": the stored profile re-read (unsaved changes are
    /// dropped), `current_level` set to 9999 and written.
    void UnlockAllLevels();

    /// Until the first won level: the starting inventory, full lives and, with menu
    /// skipping, level 1 at once. Writes nothing; the level's page change saves.
    host::Routine FirstPass();
    /// Once per second of game time for the whole run: adds the lives that fell due.
    host::Routine LifeSystemRoutine();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

  private:
    /// Level 1 selected and started at once, past the map and the level popup.
    void StartFirstLevel();

    host::KeyValueStore* store_ = nullptr;
    const host::Clock* clock_ = nullptr;
    std::unique_ptr<host::KeyValueStore> ownStore_;
    std::unique_ptr<host::Clock> ownClock_;
    int showPageListener_ = 0;
};

}  // namespace Zarvo
