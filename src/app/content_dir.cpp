/*
 * Picks the content folder by taking the first source that applies; the one-argument form fills in
 * the running executable's folder and the source tree path.
 */
#include "app/content_dir.hpp"

#include "host/sdl/platform_folders.hpp"

#include <system_error>

namespace app {

std::filesystem::path ResolveContentDir(const std::string& option,
                                        const std::filesystem::path& executableFolder,
                                        const std::filesystem::path& sourceContent) {
    // An explicit choice is returned unchecked, even if no such folder exists.
    if (!option.empty()) return option;
    if (!executableFolder.empty()) {
        std::error_code ec;
        const std::filesystem::path beside = executableFolder / "content";
        if (std::filesystem::is_directory(beside, ec)) return beside;
    }
    return sourceContent;
}

std::filesystem::path ResolveContentDir(const std::string& option) {
    return ResolveContentDir(option, host::sdl::ExecutableFolder(), MATCH3_SOURCE_CONTENT);
}

}  // namespace app
