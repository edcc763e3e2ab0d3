/*
 * Parses a content text once and offers typed lookups that report a problem as a fault with file
 * and line instead of throwing. The constructor refuses text nested too deeply, parses the rest
 * into root_ and then indexes its lines. The keyed readers go through Find and return nullopt for
 * an absent key as well as for a bad value, but only the bad value adds a fault. Callers pass the
 * pointer of the object they are reading; Child extends it by a key or index, and Fault turns it
 * into a line.
 */
#include "board/json_reader.hpp"

#include <algorithm>

namespace Zarvo {

namespace {

// nlohmann's messages read "[json.exception.parse_error.101] parse error at line 3, column
// 5: syntax error while parsing ..."; the line goes into the fault, the rest is the message.
std::string ParseErrorText(const std::string& what) {
    // Looking for ": " only from "column" onwards skips the prefix and the position, leaving
    // "syntax error while parsing ...". Without "column" both searches fail and the whole text is
    // kept.
    const std::size_t colon = what.find(": ", what.find("column"));
    return colon == std::string::npos ? what : what.substr(colon + 2);
}

}  // namespace

JsonReader::JsonReader(std::string_view text, std::string file, std::vector<ContentFault>& faults)
    : file_(std::move(file)), faults_(faults) {
    // Has to come before the parse and the index, whose walk recurses once per level. Each early
    // return in this constructor leaves lines_ unset and root_ without a parsed document.
    if (const auto deep = JsonLines::TooDeep(text)) {
        faults_.push_back({file_, JsonLines::LineOfOffset(text, *deep),
                           "nested deeper than " + std::to_string(JsonLines::kMaxDepth) +
                               " levels of lists and objects"});
        return;
    }
    try {
        root_ = nlohmann::json::parse(text.begin(), text.end());
    } catch (const nlohmann::json::parse_error& e) {
        // nlohmann counts bytes from 1, so byte 5 is offset 4. A byte of 0 is kept at 0, since
        // subtracting from it would wrap round to a huge unsigned offset.
        faults_.push_back({file_, JsonLines::LineOfOffset(text, e.byte > 0 ? e.byte - 1 : 0),
                           "malformed JSON: " + ParseErrorText(e.what())});
        return;
    } catch (const nlohmann::json::exception& e) {
        // A number too large for a double ("1e400") is the only other fault nlohmann throws
        // on while parsing; its message quotes the number but gives no place.
        const std::string what = e.what();
        const std::size_t open = what.find('\'');
        // Cutting at the opening quote keeps the quotes, so the message reads: the number '1e400'
        // is too large to read.
        const std::string number = open == std::string::npos ? what : what.substr(open);
        faults_.push_back({file_, JsonLines::LineOfQuoted(text, what),
                           "the number " + number + " is too large to read"});
        return;
    }
    lines_.emplace(text);
    for (const auto& d : lines_->duplicates()) {
        // The key inside the pointer is escaped and holds no '/' of its own, so the last '/' is
        // where it begins.
        const std::string key = d.pointer.substr(d.pointer.rfind('/') + 1);
        faults_.push_back({file_, d.line, "key \"" + key + "\" is given twice"});
    }
}

std::string JsonReader::Child(std::string_view pointer, std::string_view key) {
    return std::string(pointer) + "/" + JsonLines::Escape(key);
}

std::string JsonReader::Child(std::string_view pointer, std::size_t index) {
    return std::string(pointer) + "/" + std::to_string(index);
}

void JsonReader::Fault(std::string_view pointer, std::string message) {
    faults_.push_back({file_, Line(pointer), std::move(message)});
}

// Passes over a value that is not an object without a fault; ExpectObject is the method that
// reports one.
void JsonReader::UnknownKeys(const nlohmann::json& object, std::string_view pointer,
                             std::initializer_list<std::string_view> known) {
    if (!object.is_object()) return;
    for (const auto& [key, value] : object.items()) {
        if (std::find(known.begin(), known.end(), key) == known.end())
            Fault(Child(pointer, key), "unknown key \"" + key + "\"");
    }
}

bool JsonReader::ExpectObject(const nlohmann::json& value, std::string_view pointer,
                              std::string_view what) {
    if (value.is_object()) return true;
    Fault(pointer, std::string(what) + " must be a JSON object");
    return false;
}

// A key whose value is null counts as found, so the typed readers report it as a wrong type rather
// than treat it as absent.
const nlohmann::json* JsonReader::Find(const nlohmann::json& object, std::string_view key) const {
    if (!object.is_object()) return nullptr;
    auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

std::optional<std::int32_t> JsonReader::Int(const nlohmann::json& object, std::string_view pointer,
                                            std::string_view key, std::int32_t min,
                                            std::int32_t max) {
    const nlohmann::json* v = Find(object, key);
    if (!v) return std::nullopt;
    const std::string at = Child(pointer, key);
    // Goes by how the number is written: 3 passes, while 3.0 is stored as a floating-point value
    // and gets the fault.
    if (!v->is_number_integer()) {
        Fault(at, "\"" + std::string(key) + "\" must be a whole number");
        return std::nullopt;
    }
    // Read in 64 bits, so 3000000000 is reported as out of range instead of wrapping before the
    // check. Both limits are allowed values.
    const auto value = v->get<long long>();
    if (value < min || value > max) {
        Fault(at, "\"" + std::string(key) + "\" is " + std::to_string(value) + ", outside " +
                      std::to_string(min) + ".." + std::to_string(max));
        return std::nullopt;
    }
    return static_cast<std::int32_t>(value);
}

// Accepts whole numbers as well as fractions, and compares in double before narrowing to float.
std::optional<float> JsonReader::Number(const nlohmann::json& object, std::string_view pointer,
                                        std::string_view key, float min, float max) {
    const nlohmann::json* v = Find(object, key);
    if (!v) return std::nullopt;
    const std::string at = Child(pointer, key);
    if (!v->is_number()) {
        Fault(at, "\"" + std::string(key) + "\" must be a number");
        return std::nullopt;
    }
    const auto value = v->get<double>();
    // Written as a negated "inside" test so that a NaN, which fails every comparison, would be
    // refused too.
    if (!(value >= static_cast<double>(min) && value <= static_cast<double>(max))) {
        Fault(at, "\"" + std::string(key) + "\" is " + v->dump() + ", outside " +
                      nlohmann::json(min).dump() + ".." + nlohmann::json(max).dump());
        return std::nullopt;
    }
    return static_cast<float>(value);
}

std::optional<bool> JsonReader::Bool(const nlohmann::json& object, std::string_view pointer,
                                     std::string_view key) {
    const nlohmann::json* v = Find(object, key);
    if (!v) return std::nullopt;
    if (!v->is_boolean()) {
        Fault(Child(pointer, key), "\"" + std::string(key) + "\" must be true or false");
        return std::nullopt;
    }
    return v->get<bool>();
}

std::optional<std::string> JsonReader::String(const nlohmann::json& object,
                                              std::string_view pointer, std::string_view key) {
    const nlohmann::json* v = Find(object, key);
    if (!v) return std::nullopt;
    if (!v->is_string()) {
        Fault(Child(pointer, key), "\"" + std::string(key) + "\" must be a text");
        return std::nullopt;
    }
    return v->get<std::string>();
}

// All or nothing: the first element that is not a text adds a fault at its own index, and the
// texts gathered so far are dropped. An empty list is a valid value and gives an empty vector, not
// nullopt.
std::optional<std::vector<std::string>> JsonReader::Strings(const nlohmann::json& object,
                                                            std::string_view pointer,
                                                            std::string_view key) {
    const nlohmann::json* v = Find(object, key);
    if (!v) return std::nullopt;
    const std::string at = Child(pointer, key);
    if (!v->is_array()) {
        Fault(at, "\"" + std::string(key) + "\" must be a list of texts");
        return std::nullopt;
    }
    std::vector<std::string> out;
    for (std::size_t i = 0; i < v->size(); ++i) {
        if (!(*v)[i].is_string()) {
            Fault(Child(at, i), "\"" + std::string(key) + "\" must hold texts only");
            return std::nullopt;
        }
        out.push_back((*v)[i].get<std::string>());
    }
    return out;
}

// Takes the value itself rather than an object and a key, so a caller can use it on list elements.
// A wrong length, a non-list and a fractional part all give the same fault, which quotes the
// value.
std::optional<Utils::int2> JsonReader::Coord(const nlohmann::json& value,
                                             std::string_view pointer) {
    const bool pair = value.is_array() && value.size() == 2 && value[0].is_number_integer() &&
                      value[1].is_number_integer();
    if (!pair) {
        Fault(pointer, "a cell coordinate must be written [x, y], got " + value.dump());
        return std::nullopt;
    }
    const auto x = value[0].get<long long>();
    const auto y = value[1].get<long long>();
    // Allows 1048576 and refuses 1048577, on either side of zero. Checking before the casts below
    // means that they cannot change the value.
    constexpr long long kLimit = 1 << 20;
    if (x < -kLimit || x > kLimit || y < -kLimit || y > kLimit) {
        Fault(pointer, "coordinate " + value.dump() + " is far outside any board");
        return std::nullopt;
    }
    return Utils::int2(static_cast<std::int32_t>(x), static_cast<std::int32_t>(y));
}

}  // namespace Zarvo
