/*
 * Turns the app services' JSON text into settings and compares dotted version numbers. Load
 * fetches the text and hands it to Parse, which starts from the defaults and overwrites a value
 * only when its key reads properly, so one bad entry does not cost the others. VersionParts serves
 * both sides: Parse uses it to reject a malformed latest version, VersionOlder to split its
 * arguments.
 */
#include "services/app_services_settings.hpp"

#include "board/json_reader.hpp"
#include "host/log.hpp"
#include "host/resources.hpp"

#include <charconv>
#include <optional>

namespace Zarvo {

namespace {

void ReadLinks(JsonReader& reader, const nlohmann::json& links, const std::string& at,
               AppServicesSettings::StoreLinks& out) {
    if (!reader.ExpectObject(links, at, "the store links of a platform")) return;
    reader.UnknownKeys(links, at, {"native", "web"});
    if (auto native = reader.String(links, at, "native")) out.native = *native;
    if (auto web = reader.String(links, at, "web")) out.web = *web;
}

// Splits "1.4.2" into 1, 4, 2. Gives nullopt for empty text, a negative or overflowing part, or a
// character other than '.' after a number.
std::optional<std::vector<long>> VersionParts(std::string_view text) {
    std::vector<long> parts;
    while (true) {
        long part = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), part);
        if (error != std::errc() || part < 0) return std::nullopt;
        parts.push_back(part);
        text.remove_prefix(static_cast<std::size_t>(end - text.data()));
        if (text.empty()) return parts;
        if (text.front() != '.') return std::nullopt;
        // After the dot the loop demands another number, so "1." fails on the empty rest.
        text.remove_prefix(1);
    }
}

}  // namespace

// The reference points into this object and lasts only as long as it does. `native` makes no
// difference for `other`, which has a single link.
const std::string& AppServicesSettings::Template(host::PlatformKind platform, bool native) const {
    switch (platform) {
        case host::PlatformKind::IPhone:
            return native ? iphone.native : iphone.web;
        case host::PlatformKind::Android:
            return native ? android.native : android.web;
        case host::PlatformKind::Other:
            break;
    }
    return other;
}

AppServicesSettings AppServicesSettings::Parse(std::string_view text,
                                               std::vector<ContentFault>& faults) {
    AppServicesSettings settings;
    JsonReader reader(text, std::string(kPath), faults);
    if (!reader.ok() || !reader.ExpectObject(reader.root(), "", "the app services' settings"))
        return settings;
    const nlohmann::json& root = reader.root();
    reader.UnknownKeys(root, "", {"package", "links", "noAd", "latestVersion"});
    if (auto package = reader.String(root, "", "package")) settings.package = *package;
    if (auto noAd = reader.Bool(root, "", "noAd")) settings.noAd = *noAd;
    if (auto latest = reader.String(root, "", "latestVersion")) {
        // Empty text is accepted and means no known version, since VersionOlder then answers
        // false. "1.x" is reported and `latestVersion` stays empty.
        if (!latest->empty() && !VersionParts(*latest)) {
            reader.Fault("/latestVersion",
                         "\"" + *latest + "\" is not a version of dotted numbers (1.4.2)");
        } else {
            settings.latestVersion = *latest;
        }
    }
    const auto links = root.find("links");
    if (links != root.end() && reader.ExpectObject(*links, "/links", "the store links")) {
        reader.UnknownKeys(*links, "/links", {"iphone", "android", "other"});
        if (auto it = links->find("iphone"); it != links->end())
            ReadLinks(reader, *it, "/links/iphone", settings.iphone);
        if (auto it = links->find("android"); it != links->end())
            ReadLinks(reader, *it, "/links/android", settings.android);
        if (auto other = reader.String(*links, "/links", "other")) settings.other = *other;
    }
    return settings;
}

AppServicesSettings AppServicesSettings::Load(const host::Resources& content,
                                              std::vector<ContentFault>& faults) {
    const std::optional<std::string> text = content.LoadText(kPath);
    // A missing file is only logged; nothing is added to `faults`.
    if (!text) {
        host::Log::Warning(std::string(kPath) + ": missing; no store link will be opened");
        return {};
    }
    return Parse(*text, faults);
}

bool VersionOlder(std::string_view a, std::string_view b) {
    const auto left = VersionParts(a);
    const auto right = VersionParts(b);
    if (!left || !right) return false;
    // Runs to the longer length, so "1.4" and "1.4.0" come out equal. For "1.2.10" and "1.3" the
    // second parts decide, 2 < 3, and the 10 is not looked at.
    const std::size_t n = std::max(left->size(), right->size());
    for (std::size_t i = 0; i < n; ++i) {
        const long l = i < left->size() ? (*left)[i] : 0;
        const long r = i < right->size() ? (*right)[i] : 0;
        if (l != r) return l < r;
    }
    return false;
}

}  // namespace Zarvo
