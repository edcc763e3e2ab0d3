#pragma once

#include "board/content_fault.hpp"

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Zarvo {

/// One language file as read: every "phrase" element directly under the root, in file order.
/// The first attribute's value is the key and the second's the text, whatever the attributes
/// are called; other elements and nested ones are not looked at.
struct PhraseFile {
    struct Entry {
        std::string key;
        std::string text;
        int line = 0;
    };

    std::vector<Entry> entries;
    /// Line of the root element (1 for a file without one).
    int rootLine = 1;
    /// The text parsed as XML with a root element.
    bool wellFormed = false;
    /// Everything wrong with the file: malformed XML, a phrase with fewer than two attributes,
    /// a key given twice, a phrase whose braces are not placeholders.
    std::vector<ContentFault> faults;

    /// Reads `text`; `path` names the file in the faults.
    static PhraseFile Parse(std::string_view text, const std::string& path);
};

/// The placeholders of a phrase, in order of appearance: the names written between braces
/// ("{count}"). nullopt when a brace is not part of one (an unclosed "{", a lone "}", an
/// empty or non-word name).
std::optional<std::vector<std::string>> PhrasePlaceholders(std::string_view phrase);

/// `phrase` with each "{name}" replaced by the value given for that name. nullopt when the
/// phrase's braces are malformed or it names a placeholder that `values` lacks; values the
/// phrase does not use are fine (a language may leave a number out).
std::optional<std::string> FormatPhrase(
    std::string_view phrase, const std::vector<std::pair<std::string, std::string>>& values);

}  // namespace Zarvo
