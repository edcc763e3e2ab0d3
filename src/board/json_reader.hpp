#pragma once

#include "board/content_fault.hpp"
#include "board/json_lines.hpp"
#include "grid/int2.hpp"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Zarvo {

/// Parses a content file and reads typed values out of it, turning every surprise into a
/// ContentFault on the right line: malformed JSON, keys given twice, unknown keys, wrong
/// types, values out of range.
class JsonReader {
  public:
    /// Parses `text` (the content file `file`). On malformed JSON `ok()` is false and one
    /// fault names the line of the error.
    JsonReader(std::string_view text, std::string file, std::vector<ContentFault>& faults);

    bool ok() const { return lines_.has_value(); }
    const nlohmann::json& root() const { return root_; }
    const std::string& file() const { return file_; }
    int Line(std::string_view pointer) const { return lines_ ? lines_->Line(pointer) : 0; }

    /// Adds a fault on the line of the value at `pointer`.
    void Fault(std::string_view pointer, std::string message);
    /// A fault for every key of the object at `pointer` that is not in `known`.
    void UnknownKeys(const nlohmann::json& object, std::string_view pointer,
                     std::initializer_list<std::string_view> known);
    /// Whether `value` is an object, with a fault naming `what` when it is not.
    bool ExpectObject(const nlohmann::json& value, std::string_view pointer, std::string_view what);

    // Reads `key` of `object` (at `pointer`). Missing: nullopt, no fault. Wrong type or out
    // of range: nullopt and a fault.
    std::optional<std::int32_t> Int(const nlohmann::json& object, std::string_view pointer,
                                    std::string_view key, std::int32_t min, std::int32_t max);
    std::optional<float> Number(const nlohmann::json& object, std::string_view pointer,
                                std::string_view key, float min, float max);
    std::optional<bool> Bool(const nlohmann::json& object, std::string_view pointer,
                             std::string_view key);
    std::optional<std::string> String(const nlohmann::json& object, std::string_view pointer,
                                      std::string_view key);
    std::optional<std::vector<std::string>> Strings(const nlohmann::json& object,
                                                    std::string_view pointer, std::string_view key);
    /// A coordinate written as [x, y].
    std::optional<Utils::int2> Coord(const nlohmann::json& value, std::string_view pointer);

    static std::string Child(std::string_view pointer, std::string_view key);
    static std::string Child(std::string_view pointer, std::size_t index);

  private:
    const nlohmann::json* Find(const nlohmann::json& object, std::string_view key) const;

    std::string file_;
    std::vector<ContentFault>& faults_;
    nlohmann::json root_;
    std::optional<JsonLines> lines_;
};

}  // namespace Zarvo
