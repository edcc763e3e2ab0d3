#pragma once

#include "host/resources.hpp"

#include <string>
#include <string_view>
#include <vector>

namespace Zarvo {

/// The designer's first-start values for ProfileAssistant, read from content/profile.json:
///
///     {"firstStartInventory": {"life": 5, "seed": 500}, "firstStartMenuSkiping": true}
///
/// Every key is optional; a missing one keeps its default.
struct ProfileSettings {
    static constexpr std::string_view kPath = "profile.json";

    /// Items a player gets at every start until the first won level, in the inventory text
    /// format ("life:5;seed:500"), in the file's order.
    std::string firstStartInventory;
    /// On such a start, open level 1 at once instead of the menu.
    bool firstStartMenuSkiping = true;

    /// Reads `text`. Each fault is appended to `faults` as "file:line: what is wrong" and
    /// the faulty part keeps its default: a file that is not JSON gives all defaults, a bad
    /// item drops that item only.
    static ProfileSettings Parse(std::string_view text, std::string_view file,
                                 std::vector<std::string>& faults);

    /// Loads `path` from `resources`; each fault, or a missing file, is one warning in the
    /// host log, and the game goes on with what could be read.
    static ProfileSettings Load(const host::Resources& resources, std::string_view path = kPath);
};

}  // namespace Zarvo
