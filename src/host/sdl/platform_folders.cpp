/*
 * Asks SDL for the save and program folders and returns them as paths, with an empty path meaning
 * failure.
 */
#include "host/sdl/platform_folders.hpp"

#include <SDL.h>

namespace host::sdl {

std::filesystem::path PreferenceFolder(const std::string& organisation,
                                       const std::string& application, std::string& error) {
    char* path = SDL_GetPrefPath(organisation.c_str(), application.c_str());
    if (!path) {
        error = std::string("no preference folder for saves: ") + SDL_GetError();
        return {};
    }
    std::filesystem::path folder(path);
    // SDL allocated this string, so it goes back through SDL_free once the path holds its own
    // copy.
    SDL_free(path);
    return folder;
}

std::filesystem::path ExecutableFolder() {
    char* path = SDL_GetBasePath();
    if (!path) return {};
    std::filesystem::path folder(path);
    SDL_free(path);
    return folder;
}

}  // namespace host::sdl
