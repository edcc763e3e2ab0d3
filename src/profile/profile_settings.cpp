/*
 * Turns a JSON text of first-start values into ProfileSettings and keeps going past bad parts.
 * Load fetches the text and hands it to Parse, which checks nesting, then syntax, then the root
 * type, and gives back plain defaults if one of these fails. After that each key is judged alone,
 * with ReadInventory flattening the item object into one string. Faults travel as text in the
 * caller's vector, and Load logs them once Parse is done.
 */
#include "profile/profile_settings.hpp"

#include "board/json_lines.hpp"
#include "host/log.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdint>
#include <limits>

namespace Zarvo {

namespace {

using Json = nlohmann::ordered_json;

/// Line of the first place `key` appears as a JSON string, for pointing a designer at it.
std::size_t LineOf(std::string_view text, std::string_view key) {
    const std::string quoted = "\"" + std::string(key) + "\"";
    const std::size_t at = text.find(quoted);
    if (at == std::string_view::npos) return 1;
    return 1 + static_cast<std::size_t>(std::count(text.begin(), text.begin() + at, '\n'));
}

/// Line of a byte offset, as the JSON parser reports them.
std::size_t LineAt(std::string_view text, std::size_t byte) {
    // The parser counts bytes from 1 and may point one past the last character when the text ends
    // too early, so the offset is held to the text before counting.
    byte = std::min(byte, text.size());
    return 1 + static_cast<std::size_t>(std::count(text.begin(), text.begin() + byte, '\n'));
}

// Unsigned values are compared before any signed read, since 18446744073709551615 taken as a
// signed 64-bit number would come out as -1 and pass. Fractions, even 5.0, are refused.
bool FitsInt32(const Json& value) {
    constexpr std::int64_t kLow = std::numeric_limits<std::int32_t>::min();
    constexpr std::int64_t kHigh = std::numeric_limits<std::int32_t>::max();
    if (value.is_number_unsigned()) return value.get<std::uint64_t>() <= std::uint64_t{kHigh};
    return value.is_number_integer() && value.get<std::int64_t>() >= kLow &&
           value.get<std::int64_t>() <= kHigh;
}

// Builds the inventory text in the file's order, so life 5 and seed 500 give "life:5;seed:500". A
// bad item adds a fault and is left out without a stray separator; a value that is not an object
// gives an empty string.
std::string ReadInventory(const Json& items, std::string_view text, const std::string& where,
                          std::vector<std::string>& faults) {
    if (!items.is_object()) {
        faults.push_back(where + std::to_string(LineOf(text, "firstStartInventory")) +
                         ": firstStartInventory must be an object of item id to count");
        return "";
    }
    std::string out;
    for (const auto& [id, count] : items.items()) {
        const std::string at =
            where + std::to_string(LineOf(text, id)) + ": firstStartInventory." + id;
        // Either character inside an id would shift the fields when the text is split again: id
        // x:y with count 2 would read as id x and count y.
        if (id.empty() || id.find_first_of(";:") != std::string::npos) {
            faults.push_back(at + ": an item id must be non-empty and hold neither ';' nor ':'");
            continue;
        }
        if (!FitsInt32(count)) {
            faults.push_back(at + ": the count must be a 32-bit integer, found " + count.dump());
            continue;
        }
        if (!out.empty()) out += ';';
        out += id + ":" + std::to_string(count.get<std::int64_t>());
    }
    return out;
}

}  // namespace

ProfileSettings ProfileSettings::Parse(std::string_view text, std::string_view file,
                                       std::vector<std::string>& faults) {
    ProfileSettings settings;
    const std::string where = std::string(file) + ":";
    // Runs on the raw text, so a document nested too deep is refused before a JSON tree is built
    // from it.
    if (const auto deep = JsonLines::TooDeep(text)) {
        faults.push_back(where + std::to_string(LineAt(text, *deep)) + ": nested deeper than " +
                         std::to_string(JsonLines::kMaxDepth) + " levels of lists and objects");
        return settings;
    }
    Json root;
    try {
        root = Json::parse(text.begin(), text.end());
    } catch (const Json::parse_error& error) {
        faults.push_back(where + std::to_string(LineAt(text, error.byte)) + ": not valid JSON (" +
                         error.what() + ")");
        return settings;
    } catch (const Json::exception& error) {
        // A number too large for a double: nlohmann names it but not its place.
        faults.push_back(where + std::to_string(JsonLines::LineOfQuoted(text, error.what())) +
                         ": not valid JSON (" + error.what() + ")");
        return settings;
    }
    if (!root.is_object()) {
        faults.push_back(where +
                         "1: expected an object with firstStartInventory and "
                         "firstStartMenuSkiping");
        return settings;
    }
    for (const auto& [key, value] : root.items()) {
        const std::string at = where + std::to_string(LineOf(text, key)) + ": ";
        if (key == "firstStartInventory") {
            settings.firstStartInventory = ReadInventory(value, text, where, faults);
        } else if (key == "firstStartMenuSkiping") {
            if (value.is_boolean()) {
                settings.firstStartMenuSkiping = value.get<bool>();
            } else {
                faults.push_back(at + "firstStartMenuSkiping must be true or false, found " +
                                 value.dump());
            }
        } else {
            faults.push_back(at + "unknown key '" + key + "' (ignored)");
        }
    }
    return settings;
}

ProfileSettings ProfileSettings::Load(const host::Resources& resources, std::string_view path) {
    const std::optional<std::string> text = resources.LoadText(path);
    if (!text) {
        host::Log::Warning(std::string(path) + ": missing; using the default first-start values");
        return {};
    }
    std::vector<std::string> faults;
    ProfileSettings settings = Parse(*text, path, faults);
    for (const std::string& fault : faults)
        host::Log::Warning(fault);
    return settings;
}

}  // namespace Zarvo
