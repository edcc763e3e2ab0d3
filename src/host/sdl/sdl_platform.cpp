#include "host/sdl/sdl_platform.hpp"

#include <SDL.h>

#include <cctype>

namespace host::sdl {

namespace {

std::string Lower(const char* text) {
    std::string out;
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
        if (l->country && *l->country) code += "-" + Lower(l->country);
        out.push_back(std::move(code));
    }
    SDL_free(locales);
    return out;
}

}  // namespace host::sdl
