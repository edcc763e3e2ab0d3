#pragma once

#include <filesystem>
#include <string>

namespace app {

/// The content folder a command works on: `option` (the --content value) when given; else
/// the "content" folder beside the executable when there is one; else the source tree's.
std::filesystem::path ResolveContentDir(const std::string& option);

/// The same rule with its inputs spelled out.
std::filesystem::path ResolveContentDir(const std::string& option,
                                        const std::filesystem::path& executableFolder,
                                        const std::filesystem::path& sourceContent);

}  // namespace app
