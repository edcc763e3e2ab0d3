/*
 * Answers platform questions by asking SDL on each call, keeping no state of its own; the detected
 * kind also picks the store scheme that links are checked against.
 */
#include "host/sdl/sdl_platform.hpp"

#include <SDL.h>

#include <cctype>
#include <string>

namespace host::sdl {

namespace {

std::string Lower(const char* text) {
    std::string out;
    // Null text gives an empty string; the unsigned cast keeps tolower defined for bytes above
    // 127.
    for (; text && *text; ++text)
        out += static_cast<char>(std::tolower(static_cast<unsigned char>(*text)));
    return out;
}

}  // namespace

std::vector<std::string> SdlPlatform::PreferredLanguages() const {
    std::vector<std::string> out;
    SDL_Locale* locales = SDL_GetPreferredLocales();
    if (!locales) return out;
    for (const SDL_Locale* l = locales; l->language; ++l) {
        std::string code = Lower(l->language);
        // Language "en" with country "US" becomes "en-us"; without a country it stays "en".
        if (l->country && *l->country) code += "-" + Lower(l->country);
        out.push_back(std::move(code));
    }
    // One call frees the whole array, strings included, so the codes must be copied out before it.
    SDL_free(locales);
    return out;
}

PlatformKind SdlPlatform::Kind() const {
    const std::string name = SDL_GetPlatform();
    if (name == "iOS") return PlatformKind::IPhone;
    if (name == "Android") return PlatformKind::Android;
    return PlatformKind::Other;
}

bool SdlPlatform::OpenLink(std::string_view url) {
    const PlatformKind kind = Kind();
    const char* store = kind == PlatformKind::IPhone    ? "itms-apps"
                        : kind == PlatformKind::Android ? "market"
                                                        : "";
    if (!IsOpenableLink(url, store)) return false;
    // The view may lack a terminating null, hence the string copy.
    return SDL_OpenURL(std::string(url).c_str()) == 0;
}

void SdlPlatform::Quit() {
    SDL_Event event{};
    event.type = SDL_QUIT;
    SDL_PushEvent(&event);
}

}  // namespace host::sdl
