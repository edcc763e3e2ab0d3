#pragma once

#include <filesystem>
#include <string>

namespace host::sdl {

/// The user's own folder for this game's saves and settings (SDL's preference path, e.g.
/// ~/.local/share/<organisation>/<application>/ on Linux), created when missing. Empty, with a
/// one-line reason, where the platform offers none.
std::filesystem::path PreferenceFolder(const std::string& organisation,
                                       const std::string& application, std::string& error);

/// The folder holding the running executable; empty when the platform cannot tell.
std::filesystem::path ExecutableFolder();

}  // namespace host::sdl
