#pragma once

#include "host/component.hpp"
#include "host/platform.hpp"
#include "host/random.hpp"
#include "host/routine.hpp"
#include "services/app_services_settings.hpp"

#include <cstdint>
#include <string>
#include <string_view>

namespace host {
class KeyValueStore;
}

namespace Zarvo {

/// The small services around the game: when the level map is shown it offers the daily free
/// spin or asks the player to rate the game, it carries the actions of the rate popup, of
/// the panel announcing a new version and of the quit button, and it builds the links to
/// the game's page in the platform's app store.
///
/// It is switched off at creation; the scene switches it on where the map popups belong
/// (the game does, tests and tools that need a quiet map do not).
class ServiceAssistant : public host::Component {
  public:
    static constexpr std::string_view kRatedKey = "Rated";
    /// Players on levels up to this one are never asked to rate.
    static constexpr std::int32_t kRateFromLevel = 10;
    /// Share of returns to the map that ask.
    static constexpr float kRateChance = 0.3f;
    /// The build's own version, which `settings.latestVersion` may be newer than.
    static const char* const kVersion;

    /// `chanceSeed` seeds the draw that decides whether to ask for a rating: a generator of
    /// its own, so asking never changes a game's chips.
    ServiceAssistant(host::KeyValueStore& store, host::Platform& platform,
                     AppServicesSettings settings, std::uint64_t chanceSeed);

    static ServiceAssistant* main;

    /// The rate popup is not to be offered (this run, or for good once "Rated" is stored).
    bool rate_it_showed = false;
    /// The free-spin offer was made in this run.
    bool daily_reward_showed = false;
    AppServicesSettings settings;

    /// Listener of the page changes: starts LevelMapPopupRoutine while switched on. The first
    /// time the map shows in a run it announces an update instead, when there is one.
    void LevelMapPopup(const std::string& page);
    host::Routine LevelMapPopupRoutine(std::string page);

    /// The rate popup's buttons.
    void RateIt();
    void Later();
    void NoThanks();
    /// The new-version panel's button: the store page, and the panel goes.
    void DownloadUpdate();
    /// Shows the panel "NewVersion" when the stores have a newer version than this build.
    bool AnnounceUpdate();

    /// The store page of the game for the platform it runs on, in the store application's
    /// own form (`native`) or as a web page; empty when the settings have none or its names
    /// are not fit for a link.
    std::string GetAppLink(bool native) const;
    std::string GetAppLink(host::PlatformKind platform, bool native) const;

    /// Asks the device to end the application.
    void Quit();

    void Awake() override;
    void OnDestroy() override;

  private:
    /// Opens `link` when the device may; an empty or unsafe one is logged and left shut.
    void Open(const std::string& link);
    void ShowPage(const char* page);

    host::KeyValueStore& store_;
    host::Platform& platform_;
    host::Random chance_;
    int pageListener_ = 0;
    bool updateChecked_ = false;
};

}  // namespace Zarvo
