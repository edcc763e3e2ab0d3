#pragma once

#include <filesystem>
#include <string>

namespace app {

/// A fingerprint of everything in the content folder (each file's path and bytes), as 16 hex
/// digits: a recording names the content it was played on, and a different one (a level or
/// a table changed since) would play a different game from the same inputs. Unreadable
/// files count by their name alone.
std::string ContentVersion(const std::filesystem::path& folder);

}  // namespace app
