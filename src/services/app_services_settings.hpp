#pragma once

#include "board/content_fault.hpp"
#include "host/platform.hpp"

#include <string>
#include <string_view>
#include <vector>

namespace host {
class Resources;
}

namespace Zarvo {

/// The build's settings for the services around the game, from content/app_services.json:
///
///     {"package": "games.zarvo.match3",
///      "links": {"iphone": {"native": "itms-apps://...id{ios_AppID}", "web": "https://..."},
///                "android": {"native": "market://details?id={package}", "web": "https://..."},
///                "other": "https://..."},
///      "noAd": false, "latestVersion": "1.0.0"}
///
/// A link may name `{ios_AppID}` (ProjectParameters) and `{package}`; every key is optional.
struct AppServicesSettings {
    static constexpr std::string_view kPath = "app_services.json";

    struct StoreLinks {
        std::string native;
        std::string web;
    };

    /// The application's own package identifier on Android.
    std::string package;
    StoreLinks iphone;
    StoreLinks android;
    /// The fixed web page every other platform links to.
    std::string other;
    /// Every advertising call is skipped.
    bool noAd = false;
    /// The newest version in the stores; a build older than it announces the update.
    std::string latestVersion;

    /// The link template of a platform and form, before its names are filled in.
    const std::string& Template(host::PlatformKind platform, bool native) const;

    /// Reads `text`; each fault names the line, and the faulty value keeps its default.
    static AppServicesSettings Parse(std::string_view text, std::vector<ContentFault>& faults);
    /// Loads the file from the content; a missing file gives the defaults (no links, so none
    /// is ever opened) with a warning.
    static AppServicesSettings Load(const host::Resources& content,
                                    std::vector<ContentFault>& faults);
};

/// Whether version `a` ("1.2.10") is older than `b` ("1.3"): dotted whole numbers compared
/// one by one, a missing part counting as 0. A text that is not such a version is never
/// older nor newer than anything.
bool VersionOlder(std::string_view a, std::string_view b);

}  // namespace Zarvo
