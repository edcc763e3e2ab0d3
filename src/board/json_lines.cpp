/*
 * Walks a JSON text once and records the line on which each value starts, keyed by JSON pointer.
 * The constructor starts Value at the root; Value, Object and Array call one another down the
 * nesting and share the cursor pos_ and the counter line_, so whatever moves the cursor past a
 * newline has to count it. The walk checks no syntax and relies on a parser having accepted the
 * text. Line answers from the finished index, while the static helpers work on raw text and need
 * none.
 */
#include "board/json_lines.hpp"

#include <algorithm>
#include <unordered_set>

namespace Zarvo {

JsonLines::JsonLines(std::string_view text) : text_(text) {
    SkipSpace();
    if (pos_ < text_.size()) Value("", 0);
}

// Drops the last step until an entry is found: a missing "/cells/0/at" tries "/cells/0", then
// "/cells", then the root. The pointer must be empty or start with '/', because erase needs a
// position that rfind has found.
int JsonLines::Line(std::string_view pointer) const {
    std::string p(pointer);
    for (;;) {
        if (auto it = lines_.find(p); it != lines_.end()) return it->second;
        if (p.empty()) return 1;
        p.erase(p.rfind('/'));
    }
}

int JsonLines::LineOfOffset(std::string_view text, std::size_t offset) {
    const std::size_t end = std::min(offset, text.size());
    return 1 +
           static_cast<int>(std::count(text.begin(), text.begin() + static_cast<long>(end), '\n'));
}

int JsonLines::LineOfQuoted(std::string_view text, std::string_view message) {
    const std::size_t open = message.find('\'');
    const std::size_t close = open == std::string_view::npos ? open : message.find('\'', open + 1);
    if (close == std::string_view::npos) return 1;
    const std::size_t at = text.find(message.substr(open + 1, close - open - 1));
    return at == std::string_view::npos ? 1 : LineOfOffset(text, at);
}

std::string JsonLines::Escape(std::string_view key) {
    std::string out;
    for (char c : key) {
        if (c == '~') {
            out += "~0";
        } else if (c == '/') {
            out += "~1";
        } else {
            out += c;
        }
    }
    return out;
}

void JsonLines::SkipSpace() {
    while (pos_ < text_.size()) {
        const char c = text_[pos_];
        if (c == '\n') {
            ++line_;
        } else if (c != ' ' && c != '\t' && c != '\r') {
            return;
        }
        ++pos_;
    }
}

// Counts instead of recursing, so depth costs no stack. With a limit of 64 the result is the
// offset of the 65th bracket open at once. Stepping over the character after a backslash keeps an
// escaped quote from ending the string.
std::optional<std::size_t> JsonLines::TooDeep(std::string_view text) {
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\') {
                ++i;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '{' || c == '[') {
            if (++depth > kMaxDepth) return i;
        } else if (c == '}' || c == ']') {
            --depth;
        }
    }
    return std::nullopt;
}

// `depth` is the number of containers around the value, 0 for the root. An object or array at
// depth 64 still gets its own line, but its contents are skipped. emplace keeps the first line
// recorded for a pointer.
void JsonLines::Value(const std::string& pointer, int depth) {
    SkipSpace();
    lines_.emplace(pointer, line_);
    if (pos_ >= text_.size()) return;
    const bool nested = text_[pos_] == '{' || text_[pos_] == '[';
    if (nested && depth >= kMaxDepth) {
        SkipNested();
        return;
    }
    switch (text_[pos_]) {
        case '{':
            Object(pointer, depth + 1);
            break;
        case '[':
            Array(pointer, depth + 1);
            break;
        case '"':
            String();
            break;
        default:
            SkipScalar();
            break;
    }
}

void JsonLines::Object(const std::string& pointer, int depth) {
    ++pos_;  // '{'
    std::unordered_set<std::string> seen;
    for (;;) {
        SkipSpace();
        if (pos_ >= text_.size() || text_[pos_] == '}') break;
        if (text_[pos_] == ',') {
            ++pos_;
            continue;
        }
        // Taken before String moves the cursor, so a repeat is reported at its key even when the
        // value starts on a later line.
        const int keyLine = line_;
        const std::string child = pointer + "/" + Escape(String());
        SkipSpace();
        if (pos_ < text_.size() && text_[pos_] == ':') ++pos_;
        if (!seen.insert(child).second) {
            duplicates_.push_back({child, keyLine});
            // Index the repeat under a name nothing asks for; the first stays findable.
            Value(child + "\x01dup", depth);
            continue;
        }
        Value(child, depth);
    }
    if (pos_ < text_.size()) ++pos_;  // '}'
}

void JsonLines::Array(const std::string& pointer, int depth) {
    ++pos_;  // '['
    std::size_t index = 0;
    for (;;) {
        SkipSpace();
        if (pos_ >= text_.size() || text_[pos_] == ']') break;
        if (text_[pos_] == ',') {
            ++pos_;
            continue;
        }
        Value(pointer + "/" + std::to_string(index++), depth);
    }
    if (pos_ < text_.size()) ++pos_;  // ']'
}

// Leaves the cursor after the closing quote. It counts no lines because JSON forbids raw newlines
// inside strings.
std::string JsonLines::String() {
    std::string out;
    ++pos_;  // opening quote
    while (pos_ < text_.size() && text_[pos_] != '"') {
        if (text_[pos_] == '\\' && pos_ + 1 < text_.size()) {
            // Escapes only matter for keys, which are plain names in our files.
            out += text_[pos_ + 1];
            pos_ += 2;
            continue;
        }
        out += text_[pos_++];
    }
    if (pos_ < text_.size()) ++pos_;  // closing quote
    return out;
}

// Stops when the bracket count returns to 0: for [[1],2] it goes 1, 2, 1, 0. SkipSpace is not
// involved here, so newlines are counted in the loop.
void JsonLines::SkipNested() {
    int open = 0;
    bool inString = false;
    for (; pos_ < text_.size(); ++pos_) {
        const char c = text_[pos_];
        if (c == '\n') ++line_;
        if (inString) {
            if (c == '\\') {
                ++pos_;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '{' || c == '[') {
            ++open;
        } else if ((c == '}' || c == ']') && --open == 0) {
            ++pos_;
            return;
        }
    }
}

// Stops at the delimiter without consuming it, leaving a newline for SkipSpace to count and a
// comma or bracket for Object or Array to handle.
void JsonLines::SkipScalar() {
    while (pos_ < text_.size()) {
        const char c = text_[pos_];
        if (c == ',' || c == '}' || c == ']' || c == ' ' || c == '\n' || c == '\t' || c == '\r')
            return;
        ++pos_;
    }
}

}  // namespace Zarvo
