#pragma once

#include <cstddef>
#include <optional>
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

    /// The deepest nesting of objects and arrays a content file may have. The shipped files
    /// reach 8; a parser that recursed on each level would overflow the stack long before
    /// nlohmann's own limits, so deeper texts are refused before anything recurses.
    static constexpr int kMaxDepth = 64;

    /// Indexes `text`, which must already have parsed as JSON. Values nested deeper than
    /// kMaxDepth are not indexed (their lines read as their ancestor's).
    explicit JsonLines(std::string_view text);

    /// The byte offset where `text` first nests deeper than kMaxDepth, or nullopt. Brackets
    /// inside strings do not count.
    static std::optional<std::size_t> TooDeep(std::string_view text);

    /// The line of the value at `pointer`; the line of its nearest indexed ancestor when the
    /// value is missing; 1 for the whole document.
    int Line(std::string_view pointer) const;
    const std::vector<Duplicate>& duplicates() const { return duplicates_; }

    /// 1-based line of the byte at `offset` (clamped to the text).
    static int LineOfOffset(std::string_view text, std::size_t offset);
    /// The line where `text` first holds what `message` quotes between single quotes (the
    /// number in nlohmann's "number overflow parsing '1e400'"); 1 when nothing is found.
    static int LineOfQuoted(std::string_view text, std::string_view message);
    /// `key` escaped for use in a pointer ("~" as "~0", "/" as "~1").
    static std::string Escape(std::string_view key);

  private:
    void Value(const std::string& pointer, int depth);
    void Object(const std::string& pointer, int depth);
    void Array(const std::string& pointer, int depth);
    /// Steps over the object or array at pos_ without indexing it.
    void SkipNested();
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
