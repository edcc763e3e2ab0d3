#pragma once

#include <ostream>
#include <string>

namespace app {

/// `match3 check-content`: reads every file of the content folder `contentDir` as the game
/// would (levels, designer tables, profile settings, sound recipes; any other JSON, XML or SVG
/// for its syntax) and writes each fault to `err` as "file:line: message". Returns 0 and a
/// one-line summary on `out` when all is well, 1 when there are faults, 2 when the folder
/// does not exist.
int RunCheckContent(const std::string& contentDir, std::ostream& out, std::ostream& err);

}  // namespace app
