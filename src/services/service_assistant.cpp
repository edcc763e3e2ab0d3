/*
 * Offers popups when the level map is shown and opens the game's store page. A page change reaches
 * LevelMapPopup, which either announces an update or starts a routine that waits for the map to
 * settle and then offers the spin or the rating. The popup buttons build a link with GetAppLink
 * and pass it to Open, which checks it before the platform gets it. Flags on the component keep
 * offers from repeating within a run, and a stored value keeps a final rating answer across runs.
 */
#include "services/service_assistant.hpp"

#include "grid/project_parameters.hpp"
#include "host/key_value_store.hpp"
#include "host/log.hpp"
#include "profile/profile_assistant.hpp"
#include "ui/cpanel.hpp"
#include "ui/ui_assistant.hpp"

#include <algorithm>
#include <cctype>

#ifndef MATCH3_VERSION
#define MATCH3_VERSION "0.0.0"
#endif

namespace Zarvo {

ServiceAssistant* ServiceAssistant::main = nullptr;
const char* const ServiceAssistant::kVersion = MATCH3_VERSION;

namespace {

// The names put into a link: an app id of digits, a package of letters, digits, dots and
// underscores. Anything else would let a damaged setting change the address.
bool FitForLink(std::string_view name, bool digitsOnly) {
    // all_of is true for an empty range, so emptiness is tested apart. The cast to unsigned char
    // is needed because isdigit and isalnum are undefined for negative values.
    return !name.empty() && std::all_of(name.begin(), name.end(), [digitsOnly](char c) {
        const auto u = static_cast<unsigned char>(c);
        return digitsOnly ? std::isdigit(u) != 0 : std::isalnum(u) != 0 || c == '.' || c == '_';
    });
}

// `text` with every `{name}` replaced by `value`; false when the value is unfit for it.
bool Fill(std::string& text, std::string_view name, const std::string& value, bool digitsOnly) {
    const std::string placeholder = "{" + std::string(name) + "}";
    for (std::size_t at = text.find(placeholder); at != std::string::npos;
         at = text.find(placeholder, at + value.size())) {
        // The value is tested only once its placeholder is found, so a template without
        // {ios_AppID} works with no app id set. The test comes before the first replacement, so a
        // refused value leaves the text as it was.
        if (!FitForLink(value, digitsOnly)) return false;
        text.replace(at, placeholder.size(), value);
    }
    return true;
}

const char* StoreScheme(host::PlatformKind platform) {
    switch (platform) {
        case host::PlatformKind::IPhone:
            return "itms-apps";
        case host::PlatformKind::Android:
            return "market";
        case host::PlatformKind::Other:
            break;
    }
    return "";
}

}  // namespace

ServiceAssistant::ServiceAssistant(host::KeyValueStore& store, host::Platform& platform,
                                   AppServicesSettings appSettings, std::uint64_t chanceSeed)
    : settings(std::move(appSettings)), store_(store), platform_(platform), chance_(chanceSeed) {}

void ServiceAssistant::Awake() {
    main = this;
    // The page listener is registered even while the component is off; LevelMapPopup tests
    // enabled() itself.
    SetEnabled(false);
    host::Weak<ServiceAssistant> self(this);
    pageListener_ = UIAssistant::onShowPage.AddListener([self](const std::string& page) {
        if (ServiceAssistant* service = self.get()) service->LevelMapPopup(page);
    });
    rate_it_showed = store_.GetInt(kRatedKey) == 1;
}

void ServiceAssistant::OnDestroy() {
    UIAssistant::onShowPage.RemoveListener(pageListener_);
    if (main == this) main = nullptr;
}

void ServiceAssistant::LevelMapPopup(const std::string& page) {
    // Returning here leaves updateChecked_ untouched, so the update check still happens on the
    // first map shown after switching on.
    if (!enabled()) return;
    // Once a run, the first time the map shows: news of an update comes before any offer,
    // which would hide it.
    if (page == "LevelList" && !updateChecked_) {
        updateChecked_ = true;
        if (AnnounceUpdate()) return;
    }
    StartRoutine(LevelMapPopupRoutine(page));
}

// The page name is taken by value because the coroutine outlives the call, and a reference to the
// listener's string could dangle after the first wait.
host::Routine ServiceAssistant::LevelMapPopupRoutine(std::string page) {
    if (page != "LevelList") co_return;
    co_await host::NextFrame();
    while (CPanel::uiAnimation > 0)
        co_await host::NextFrame();
    // The player may have left the map while the animations ran, so the page is compared again
    // before anything is offered.
    if (!UIAssistant::main || UIAssistant::main->currentPage != page) co_return;
    co_await host::NextFrame();
    const UserProfile* profile = ProfileAssistant::CurrentProfile();
    ProfileAssistant* profiles = ProfileAssistant::main;
    // A due spin ends the routine, so the rating is not asked on the same visit.
    if (!daily_reward_showed && profile && profiles &&
        profile->daily_raward < profiles->clock().LocalNow()) {
        daily_reward_showed = true;
        ShowPage("SpinWheel");
        co_return;
    }
    // The draw comes last, so the generator advances only when all other conditions hold. Level 10
    // itself qualifies. Showing the popup does not set rate_it_showed; Later and NoThanks do.
    if (!rate_it_showed && profile && profile->current_level >= kRateFromLevel &&
        chance_.Value() <= kRateChance) {
        ShowPage("RateIt");
    }
}

void ServiceAssistant::RateIt() {
    Open(GetAppLink(true));
    // Rated, like declined, is an answer for good.
    NoThanks();
}

void ServiceAssistant::Later() {
    // Set in memory only, so the next run may ask again, unlike NoThanks, which also stores the
    // answer. It is set before the map returns, so that visit does not ask.
    rate_it_showed = true;
    ShowPage("LevelList");
}

void ServiceAssistant::NoThanks() {
    rate_it_showed = true;
    store_.SetInt(kRatedKey, 1);
    store_.Commit();
    ShowPage("LevelList");
}

void ServiceAssistant::DownloadUpdate() {
    Open(GetAppLink(true));
    if (UIAssistant::main) UIAssistant::main->SetPanelVisible("NewVersion", false, false);
}

bool ServiceAssistant::AnnounceUpdate() {
    if (!VersionOlder(kVersion, settings.latestVersion) || !UIAssistant::main) return false;
    host::Log::Info("services: version " + settings.latestVersion + " is out (this is " + kVersion +
                    ")");
    UIAssistant::main->SetPanelVisible("NewVersion", true, false);
    return true;
}

std::string ServiceAssistant::GetAppLink(bool native) const {
    return GetAppLink(platform_.Kind(), native);
}

std::string ServiceAssistant::GetAppLink(host::PlatformKind platform, bool native) const {
    std::string link = settings.Template(platform, native);
    const std::string appId = ProjectParameters::main ? ProjectParameters::main->ios_AppID : "";
    // An empty template has no placeholders and passes both calls, so it comes back empty without
    // this warning; Open then reports it.
    if (!Fill(link, "ios_AppID", appId, true) || !Fill(link, "package", settings.package, false)) {
        host::Log::Warning("services: the store link \"" + link +
                           "\" names an app id or package that is missing or not fit for a "
                           "link; not opened");
        return "";
    }
    return link;
}

void ServiceAssistant::Quit() {
    host::Log::Info("services: quit");
    platform_.Quit();
}

void ServiceAssistant::Open(const std::string& link) {
    if (link.empty()) {
        host::Log::Warning("services: no store link for this platform; nothing opened");
        return;
    }
    // The accepted store scheme follows the running platform: "market" on Android, "itms-apps" on
    // iPhone.
    if (!host::IsOpenableLink(link, StoreScheme(platform_.Kind()))) {
        host::Log::Warning("services: the store link \"" + link +
                           "\" is not an http(s) address; not opened");
        return;
    }
    if (!platform_.OpenLink(link))
        host::Log::Warning("services: the device could not open " + link);
}

void ServiceAssistant::ShowPage(const char* page) {
    if (UIAssistant::main) UIAssistant::main->ShowPage(page);
}

}  // namespace Zarvo
