#include "board/json_lines.hpp"

#include <algorithm>
#include <unordered_set>

namespace Zarvo {

JsonLines::JsonLines(std::string_view text) : text_(text) {
    SkipSpace();
    if (pos_ < text_.size()) Value("");
}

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

void JsonLines::Value(const std::string& pointer) {
    SkipSpace();
    lines_.emplace(pointer, line_);
    if (pos_ >= text_.size()) return;
    switch (text_[pos_]) {
        case '{':
            Object(pointer);
            break;
        case '[':
            Array(pointer);
            break;
        case '"':
            String();
            break;
        default:
            SkipScalar();
            break;
    }
}

void JsonLines::Object(const std::string& pointer) {
    ++pos_;  // '{'
    std::unordered_set<std::string> seen;
    for (;;) {
        SkipSpace();
        if (pos_ >= text_.size() || text_[pos_] == '}') break;
        if (text_[pos_] == ',') {
            ++pos_;
            continue;
        }
        const int keyLine = line_;
        const std::string child = pointer + "/" + Escape(String());
        SkipSpace();
        if (pos_ < text_.size() && text_[pos_] == ':') ++pos_;
        if (!seen.insert(child).second) {
            duplicates_.push_back({child, keyLine});
            // Index the repeat under a name nothing asks for; the first stays findable.
            Value(child + "\x01dup");
            continue;
        }
        Value(child);
    }
    if (pos_ < text_.size()) ++pos_;  // '}'
}

void JsonLines::Array(const std::string& pointer) {
    ++pos_;  // '['
    std::size_t index = 0;
    for (;;) {
        SkipSpace();
        if (pos_ >= text_.size() || text_[pos_] == ']') break;
        if (text_[pos_] == ',') {
            ++pos_;
            continue;
        }
        Value(pointer + "/" + std::to_string(index++));
    }
    if (pos_ < text_.size()) ++pos_;  // ']'
}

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

void JsonLines::SkipScalar() {
    while (pos_ < text_.size()) {
        const char c = text_[pos_];
        if (c == ',' || c == '}' || c == ']' || c == ' ' || c == '\n' || c == '\t' || c == '\r')
            return;
        ++pos_;
    }
}

}  // namespace Zarvo
