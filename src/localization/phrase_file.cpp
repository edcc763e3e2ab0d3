/*
 * Turns the text of a phrase file into key and text entries plus a list of faults, and checks and
 * fills the {name} placeholders inside a phrase. Parse stops early only when the XML cannot be
 * read or has no root; past that point each bad phrase adds a fault and reading goes on, so one
 * pass reports them all. PhrasePlaceholders holds the grammar of braces, and both Parse and
 * FormatPhrase depend on it.
 */
#include "localization/phrase_file.hpp"

#include "board/json_lines.hpp"

#include <pugixml.hpp>

#include <algorithm>
#include <cctype>
#include <map>

namespace Zarvo {

namespace {

// The cast matters because isalnum is undefined for negative values, which the bytes of non-ASCII
// UTF-8 letters become where char is signed.
bool IsNameChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

// Negative offsets, which pugixml gives when a position is unknown, count as the start of the
// text.
int LineOf(std::string_view text, std::ptrdiff_t offset) {
    return JsonLines::LineOfOffset(text,
                                   static_cast<std::size_t>(std::max<std::ptrdiff_t>(offset, 0)));
}

}  // namespace

PhraseFile PhraseFile::Parse(std::string_view text, const std::string& path) {
    PhraseFile file;
    pugi::xml_document doc;
    const pugi::xml_parse_result result =
        doc.load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_utf8);
    if (!result) {
        file.faults.push_back({path, LineOf(text, result.offset),
                               std::string("malformed XML: ") + result.description()});
        return file;
    }
    const pugi::xml_node root = doc.document_element();
    if (!root) {
        file.faults.push_back({path, 1, "no root element: the phrases go inside one"});
        return file;
    }
    file.wellFormed = true;
    file.rootLine = LineOf(text, root.offset_debug());
    // Maps each key to the line where it first appeared; emplace leaves that line alone on a
    // repeat, so a third use still points to the first.
    std::map<std::string, int> seen;
    for (const pugi::xml_node node : root.children("phrase")) {
        const int line = LineOf(text, node.offset_debug());
        const pugi::xml_attribute first = node.first_attribute();
        const pugi::xml_attribute second = first.next_attribute();
        if (!first || !second) {
            file.faults.push_back(
                {path, line, "a phrase needs two attributes: the key, then the text"});
            continue;
        }
        Entry entry{first.value(), second.value(), line};
        if (entry.key.empty()) {
            file.faults.push_back({path, line, "a phrase with an empty key"});
            continue;
        }
        // Only a fault is added here: the repeated entry still goes into `entries`, as does one
        // with bad braces below. A consumer can therefore meet the same key twice.
        if (const auto [at, fresh] = seen.emplace(entry.key, line); !fresh) {
            file.faults.push_back({path, line,
                                   "the key \"" + entry.key + "\" is given twice (first on line " +
                                       std::to_string(at->second) + ")"});
        }
        if (!PhrasePlaceholders(entry.text)) {
            file.faults.push_back({path, line,
                                   "the phrase of \"" + entry.key +
                                       "\" has a brace that is not a placeholder like {count}"});
        }
        file.entries.push_back(std::move(entry));
    }
    return file;
}

std::optional<std::vector<std::string>> PhrasePlaceholders(std::string_view phrase) {
    std::vector<std::string> names;
    for (std::size_t i = 0; i < phrase.size(); ++i) {
        if (phrase[i] == '}') return std::nullopt;
        if (phrase[i] != '{') continue;
        std::size_t end = i + 1;
        while (end < phrase.size() && IsNameChar(phrase[end]))
            ++end;
        // Rejects "{}" (no name), "{count" (text ends) and "{a b}" (stopped by the space). For
        // "{count} left", end is 6 and the name is the five characters from index 1.
        if (end == i + 1 || end >= phrase.size() || phrase[end] != '}') return std::nullopt;
        names.emplace_back(phrase.substr(i + 1, end - i - 1));
        i = end;
    }
    return names;
}

std::optional<std::string> FormatPhrase(
    std::string_view phrase, const std::vector<std::pair<std::string, std::string>>& values) {
    // This check guarantees that every "{" met below has its "}", so the find cannot fail.
    if (!PhrasePlaceholders(phrase)) return std::nullopt;
    std::string out;
    for (std::size_t i = 0; i < phrase.size(); ++i) {
        if (phrase[i] != '{') {
            out += phrase[i];
            continue;
        }
        const std::size_t end = phrase.find('}', i);
        const std::string_view name = phrase.substr(i + 1, end - i - 1);
        const auto value = std::find_if(values.begin(), values.end(),
                                        [name](const auto& v) { return v.first == name; });
        if (value == values.end()) return std::nullopt;
        // The loop walks `phrase`, not `out`, so braces inside an inserted value are copied as
        // they are and never expanded.
        out += value->second;
        i = end;
    }
    return out;
}

}  // namespace Zarvo
