#pragma once

#include <ostream>
#include <string>

namespace app {

/// `match3 check-content`: reads every file of the content folder `contentDir` as the game
/// would (levels, designer tables, profile settings, sound recipes; any other JSON, XML or SVG
/// for its syntax) and writes each fault to `err` as "file:line: message". Levels are also
/// looked at for what a designer gets wrong without the game saying a word (a teleport loop,
/// a board that can never hold a move ...); what is allowed but unusual (a board without
/// generators) is a "file:line: warning: message" that does not fail the check. Returns 0 and
/// a one-line summary on `out` when there are no faults, 1 when there are, 2 when the folder
/// does not exist.
int RunCheckContent(const std::string& contentDir, std::ostream& out, std::ostream& err);

}  // namespace app
