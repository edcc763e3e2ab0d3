#include "host/sdl/sdl_runtime.hpp"

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstring>
#include <string>

namespace host::sdl {

std::unique_ptr<SdlRuntime> SdlRuntime::Start(bool headless, std::string& error) {
    if (headless) SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    // Our own input code turns fingers into pointer state; SDL's synthesised events would
    // count every tap twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // The back button of a phone arrives as AC_Back instead of quitting the activity.
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("cannot start SDL video: ") + SDL_GetError();
        return nullptr;
    }
    // With no display SDL quietly falls back to drawing nowhere; a window nobody can see is
    // no window. Asked for by name (SDL_VIDEODRIVER), such a driver is taken as meant.
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    const bool invisible =
        driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0 ||
                   std::strcmp(driver, "evdev") == 0);
    if (!headless && invisible && !(asked && *asked)) {
        error = "no display to open a window on: SDL found only its '" + std::string(driver) +
                "' video driver (is DISPLAY or WAYLAND_DISPLAY set?)";
        SDL_Quit();
        return nullptr;
    }
    if (TTF_Init() != 0) {
        error = std::string("cannot start the font library: ") + TTF_GetError();
        SDL_Quit();
        return nullptr;
    }
    return std::unique_ptr<SdlRuntime>(new SdlRuntime(headless));
}

bool SdlRuntime::IsMobilePlatform() {
    const std::string platform = SDL_GetPlatform();
    return platform == "Android" || platform == "iOS";
}

SdlRuntime::~SdlRuntime() {
    TTF_Quit();
    SDL_Quit();
}

}  // namespace host::sdl
