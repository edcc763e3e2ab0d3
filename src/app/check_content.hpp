#pragma once

#include <cstddef>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace app {

/// `match3 check-content`: reads every file of the content folder `contentDir` as the game
/// would (levels, designer tables, match tables, profile settings, sound recipes, languages,
/// the map, every sprite the assembled game draws, decoded as the renderer decodes it; any
/// other JSON, XML or SVG for its syntax) and writes each fault to `err` as "file:line: message".
/// Levels are also looked at for what a designer gets wrong without the game saying a word (a
/// teleport loop, a board that can never hold a move ...); what is allowed but unusual (a board
/// without generators) is a "file:line: warning: message" that does not fail the check. Returns 0
/// and a one-line summary on `out` when there are no faults, 1 when there are, 2 when the folder
/// does not exist.
int RunCheckContent(const std::string& contentDir, std::ostream& out, std::ostream& err);

/// What check-content finds in `contentDir`, an existing folder.
struct ContentCheck {
    std::vector<std::string> faults;    ///< "file:line: message", in the order found
    std::vector<std::string> warnings;  ///< "file:line: warning: message"
    std::size_t faultyFiles = 0;
    std::size_t levels = 0;
    std::size_t fileCount = 0;
};
ContentCheck CheckContent(const std::string& contentDir);

/// The game's own gate: 0 when check-content finds no fault in `contentDir` (or the folder
/// is missing, which the command reports itself); else writes the faults, the same lines as
/// check-content, and a line saying the game does not start to `err`, and returns 1.
int RefuseBrokenContent(const std::string& contentDir, std::ostream& err);

/// RefuseBrokenContent that remembers, in the file `passed`, the content (its `fingerprint`,
/// ContentVersion) and the program (its size and time) it last found no fault with: the same
/// bytes checked by the same program pass again, so a window pays for the check once, not
/// at every start. Without a way to tell the program apart, it checks every time.
int RefuseBrokenContent(const std::string& contentDir, std::ostream& err,
                        const std::filesystem::path& passed, const std::string& fingerprint);

}  // namespace app
