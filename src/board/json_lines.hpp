#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Zarvo {

/// Where each value of a JSON text starts, by JSON pointer ("/board/3", "/cells/0/at"), so
/// faults found after parsing can name their line. Also notes object keys given twice,
/// which a JSON reader would silently collapse.
class JsonLines {
  public:
    struct Duplicate {
        std::string pointer;  ///< pointer of the repeated key's value
        int line = 0;
    };

    /// Indexes `text`, which must already have parsed as JSON.
    explicit JsonLines(std::string_view text);

    /// The line of the value at `pointer`; the line of its nearest indexed ancestor when the
    /// value is missing; 1 for the whole document.
    int Line(std::string_view pointer) const;
    const std::vector<Duplicate>& duplicates() const { return duplicates_; }

    /// 1-based line of the byte at `offset` (clamped to the text).
    static int LineOfOffset(std::string_view text, std::size_t offset);
    /// `key` escaped for use in a pointer ("~" as "~0", "/" as "~1").
    static std::string Escape(std::string_view key);

  private:
    void Value(const std::string& pointer);
    void Object(const std::string& pointer);
    void Array(const std::string& pointer);
    std::string String();
    void SkipSpace();
    void SkipScalar();

    std::string_view text_;
    std::size_t pos_ = 0;
    int line_ = 1;
    std::unordered_map<std::string, int> lines_;
    std::vector<Duplicate> duplicates_;
};

}  // namespace Zarvo
