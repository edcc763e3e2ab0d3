/*
 * Covers the service that builds store links and handles the rating prompt, the parser for its
 * settings, the comparison of version numbers, and the manager that shows ads. Settings text is
 * parsed into a struct plus a list of faults, and the struct is handed to the service together
 * with a store and a platform. The platform double records opened links and quit requests instead
 * of acting on them, while the store carries the rating answer from one run to the next. An ad
 * double plays the same part for the banner and the interstitial.
 */
#include "services/service_assistant.hpp"

#include "grid/project_parameters.hpp"
#include "host/ads.hpp"
#include "host/key_value_store.hpp"
#include "host/log.hpp"
#include "host/node.hpp"
#include "host/scene.hpp"
#include "services/ad_mob_ui_manager.hpp"
#include "services/app_services_settings.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Zarvo {
namespace {

// The names in braces are filled in when a link is asked for: package from this same text,
// ios_AppID from the ProjectParameters component.
constexpr const char* kSettings = R"({
  "package": "games.zarvo.match3",
  "links": {
    "iphone": {"native": "itms-apps://itunes.apple.com/app/id{ios_AppID}", "web": "https://apps.apple.com/app/id{ios_AppID}"},
    "android": {"native": "market://details?id={package}", "web": "https://play.google.com/store/apps/details?id={package}"},
    "other": "https://zarvo.games/match3"
  },
  "noAd": false,
  "latestVersion": "99.0"
})";

AppServicesSettings Settings(const char* text = kSettings) {
    std::vector<ContentFault> faults;
    AppServicesSettings settings = AppServicesSettings::Parse(text, faults);
    // The streamed part is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(faults.empty()) << faults.front().ToString();
    return settings;
}

class ServiceAssistantTest : public ::testing::Test {
  protected:
    // The platform is set before the service is created, and the service goes on using that same
    // object, which is why the tests can read opened links and quit requests from the fixture.
    ServiceAssistant& Make(AppServicesSettings settings,
                           host::PlatformKind kind = host::PlatformKind::Other) {
        platform = host::FixedPlatform({"en"}, kind);
        auto* parameters = scene.CreateNode("ProjectParameters")->AddComponent<ProjectParameters>();
        parameters->ios_AppID = "1234567";
        return *scene.CreateNode("Services")
                    ->AddComponent<ServiceAssistant>(store, platform, std::move(settings), 1);
    }
    host::Scene scene;
    host::MemoryKeyValueStore store;
    host::FixedPlatform platform;
};

TEST_F(ServiceAssistantTest, StoreLinksFollowThePlatformAndTheForm) {
    ServiceAssistant& service = Make(Settings());
    using K = host::PlatformKind;
    EXPECT_EQ(service.GetAppLink(K::IPhone, true), "itms-apps://itunes.apple.com/app/id1234567");
    EXPECT_EQ(service.GetAppLink(K::IPhone, false), "https://apps.apple.com/app/id1234567");
    EXPECT_EQ(service.GetAppLink(K::Android, true), "market://details?id=games.zarvo.match3");
    EXPECT_EQ(service.GetAppLink(K::Android, false),
              "https://play.google.com/store/apps/details?id=games.zarvo.match3");
    // Other platforms have a single link, so the choice between native and web makes no
    // difference.
    EXPECT_EQ(service.GetAppLink(K::Other, true), "https://zarvo.games/match3");
    EXPECT_EQ(service.GetAppLink(K::Other, false), "https://zarvo.games/match3");
    EXPECT_FALSE(service.enabled()) << "switched off until the scene switches it on";
}

TEST_F(ServiceAssistantTest, NamesUnfitForALinkLeaveItEmpty) {
    AppServicesSettings settings = Settings();
    // Put into the link as it stands, this name would add a second query parameter. The whole link
    // is given up instead of being filled in partly.
    settings.package = "games.zarvo&x=1";
    ServiceAssistant& service = Make(settings);
    // Changed after the service was made and still noticed: the app id is read at each request,
    // not copied at creation.
    ProjectParameters::main->ios_AppID = "12 34";
    host::ScopedMemoryLog log;
    EXPECT_EQ(service.GetAppLink(host::PlatformKind::Android, true), "");
    EXPECT_EQ(service.GetAppLink(host::PlatformKind::IPhone, false), "");
    ProjectParameters::main->ios_AppID = "";
    EXPECT_EQ(service.GetAppLink(host::PlatformKind::IPhone, false), "") << "no app id yet";
    EXPECT_TRUE(log.Contains("not fit for a link"));
}

TEST_F(ServiceAssistantTest, RatingOpensTheStoreAndIsStoredForGoodLaterOnlyForThisRun) {
    ServiceAssistant& service = Make(Settings(), host::PlatformKind::Android);
    // Later only sets the flag in memory. With no key written, the next run may ask again.
    service.Later();
    EXPECT_TRUE(service.rate_it_showed);
    EXPECT_FALSE(store.HasKey(ServiceAssistant::kRatedKey));
    // An earlier Later does not block rating: the native Android link opens and the answer is
    // stored as 1.
    service.RateIt();
    EXPECT_EQ(platform.openedLinks,
              (std::vector<std::string>{"market://details?id=games.zarvo.match3"}));
    EXPECT_EQ(store.GetInt(ServiceAssistant::kRatedKey), 1);

    // A store, scene and device of their own give a player who has not answered yet, untouched by
    // the rating above.
    host::MemoryKeyValueStore declined;
    host::Scene other;
    host::FixedPlatform device;
    auto* second = other.CreateNode("Services")
                       ->AddComponent<ServiceAssistant>(declined, device, Settings(), 1);
    EXPECT_FALSE(second->rate_it_showed);
    second->NoThanks();
    EXPECT_TRUE(device.openedLinks.empty());
    EXPECT_EQ(declined.GetInt(ServiceAssistant::kRatedKey), 1);
    host::Scene next;
    // The new scene shares nothing with the earlier one but the store, so the flag can only come
    // from the key that NoThanks wrote.
    auto* third = next.CreateNode("Services")
                      ->AddComponent<ServiceAssistant>(declined, device, Settings(), 1);
    EXPECT_TRUE(third->rate_it_showed) << "declined for good stays declined in the next run";
}

TEST_F(ServiceAssistantTest, ALinkThatIsEmptyOrNotAWebAddressIsLoggedAndNotOpened) {
    // Each entry fails in its own way: no text, a file scheme, a script scheme, a web address with
    // characters that do not belong in one, and an address with no scheme.
    for (const char* link : {"", "file:///etc/passwd", "javascript:alert(1)",
                             "https://zarvo.games/$(reboot)\"", "zarvo.games"}) {
        AppServicesSettings settings = Settings();
        settings.other = link;
        host::Scene local;
        host::FixedPlatform device;
        host::MemoryKeyValueStore saves;
        auto* service = local.CreateNode("Services")
                            ->AddComponent<ServiceAssistant>(saves, device, settings, 1);
        host::ScopedMemoryLog log;
        service->RateIt();
        service->DownloadUpdate();
        EXPECT_TRUE(device.openedLinks.empty()) << link;
        // The empty string has a message of its own; testing its first character tells it from the
        // other four.
        EXPECT_TRUE(log.Contains(*link ? "is not an http(s) address" : "no store link")) << link;
        // The key is written even though nothing opened, so a bad link does not make the prompt
        // come back.
        EXPECT_EQ(saves.GetInt(ServiceAssistant::kRatedKey), 1) << "the answer still counts";
    }
}

TEST_F(ServiceAssistantTest, QuitAsksTheDevice) {
    Make(Settings()).Quit();
    EXPECT_EQ(platform.quitRequests, 1);
}

TEST(AppServicesSettings, FaultsNameTheLineAndKeepTheDefault) {
    std::vector<ContentFault> faults;
    const AppServicesSettings settings = AppServicesSettings::Parse(R"({
  "package": 5,
  "links": {"iphone": {"native": "x", "web": "y", "app": "z"}, "windows": "w"},
  "noAd": "yes",
  "latestVersion": "soon",
  "colour": "red"
})",
                                                                    faults);
    std::vector<std::string> said;
    for (const ContentFault& f : faults)
        said.push_back(f.ToString());
    // Three values are of no use (package, noAd, latestVersion) and three keys are unknown (app,
    // windows, colour). Parsing goes on after each one, so all six are reported together.
    ASSERT_EQ(faults.size(), 6u) << ::testing::PrintToString(said);
    // Only the first fault containing the text is judged by its line, so the text must single out
    // one fault. That is why app is searched for with its quotes.
    auto mentions = [&](const std::string& what, int line) {
        for (const ContentFault& f : faults) {
            if (f.message.find(what) != std::string::npos) return f.line == line;
        }
        return false;
    };
    EXPECT_TRUE(mentions("package", 2));
    EXPECT_TRUE(mentions("\"app\"", 3));
    EXPECT_TRUE(mentions("windows", 3));
    EXPECT_TRUE(mentions("noAd", 4));
    EXPECT_TRUE(mentions("soon", 5));
    EXPECT_TRUE(mentions("colour", 6));
    // A fault costs only its own entry: native is kept although its neighbour app was refused, and
    // the bad values leave the defaults in place.
    EXPECT_EQ(settings.iphone.native, "x");
    EXPECT_FALSE(settings.noAd);
    EXPECT_EQ(settings.latestVersion, "");

    faults.clear();
    // Text that is not complete JSON gives one fault for the whole file, naming the file and the
    // line.
    AppServicesSettings::Parse("{\"links\": [", faults);
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_NE(faults[0].ToString().find("app_services.json:1"), std::string::npos);
}

TEST(AppServicesSettings, VersionsCompareByTheirNumbers) {
    EXPECT_TRUE(VersionOlder("0.18.0", "0.19"));
    // Compared as text, 1.2.10 would sort before 1.2.9; as numbers, 9 is less than 10. Missing
    // parts count as zero, so 1 is older than 1.0.1 but equal to 1.0.
    EXPECT_TRUE(VersionOlder("1.2.9", "1.2.10"));
    EXPECT_TRUE(VersionOlder("1", "1.0.1"));
    EXPECT_FALSE(VersionOlder("1.0", "1"));
    EXPECT_FALSE(VersionOlder("2.0", "1.9.9"));
    // An empty or unreadable second version never counts as newer.
    EXPECT_FALSE(VersionOlder("0.18.0", ""));
    EXPECT_FALSE(VersionOlder("0.18.0", "1.x"));
}

TEST(AdMobUIManager, NoAdSkipsTheServiceEntirely) {
    host::Scene scene;
    host::HouseAds ads;
    // The second argument turns ads off. The service is then not even initialised, and both show
    // calls do nothing.
    auto* admob = scene.CreateNode("Admob")->AddComponent<AdMobUIManager>(ads, true);
    admob->ShowBanner();
    admob->ShowBigBanner();
    EXPECT_FALSE(ads.initialized());
    EXPECT_FALSE(ads.bannerShown());
    EXPECT_EQ(ads.interstitials(), 0);
    EXPECT_FALSE(admob->BannerShown());
}

TEST(AdMobUIManager, StartsWithTheBannerAndHearsTheInterstitialClose) {
    host::Scene scene;
    host::HouseAds ads;
    // Without that argument, creating the component is enough to initialise the service and show
    // the banner.
    auto* admob = scene.CreateNode("Admob")->AddComponent<AdMobUIManager>(ads);
    EXPECT_TRUE(ads.initialized());
    EXPECT_TRUE(admob->BannerShown());
    admob->HideBanner();
    EXPECT_FALSE(ads.bannerShown());
    admob->ShowBigBanner();
    // The first interstitial is still open, so this request is ignored and not queued.
    admob->ShowBigBanner();
    EXPECT_EQ(ads.interstitials(), 1) << "one at a time";
    host::ScopedMemoryLog log;
    // The manager's handler runs inside this call, with no frame in between, so the log capture
    // must already be in place.
    ads.CloseInterstitial();
    EXPECT_FALSE(ads.interstitialShown());
    EXPECT_TRUE(log.Contains("Interstitial closed from: House -> Resume Game "));
}

}  // namespace
}  // namespace Zarvo
