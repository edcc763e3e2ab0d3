#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace host {

/// The normal form of a content path, "levels/001.json": '/'-separated, relative to the
/// content root, with "." and empty segments dropped ("./levels//001.json" reads the same
/// file). nullopt for a path that could leave the root: absolute, with a ".." segment, a
/// backslash, a drive colon or a NUL byte. An empty result names the root itself.
std::optional<std::string> NormalizeContentPath(std::string_view path);

/// The game's content files (levels, tables, phrases), by path relative to the content root.
/// Paths come from data files, so a path that would leave the root reads as missing and logs
/// a warning naming it.
class Resources {
  public:
    virtual ~Resources() = default;

    /// No content file may be larger: the largest shipped one is 16 KB, so anything near
    /// this is damage, and refusing it before reading keeps a huge file from costing the
    /// memory and time of its parse.
    static constexpr std::uintmax_t kMaxFileBytes = std::uintmax_t{1} << 20;

    /// The bytes of the file at `path` (see NormalizeContentPath); nullopt when it is missing,
    /// not a file, unreadable, larger than kMaxFileBytes or outside the root.
    virtual std::optional<std::string> LoadText(std::string_view path) const = 0;

    /// Why LoadText gives nothing for the file at `path` although it is there ("is 9437184
    /// bytes, more than the 1048576 a content file may hold"); "" when it is missing or reads.
    virtual std::string Refusal(std::string_view path) const = 0;

    /// The files directly in `folder` ("" is the root) whose names end in `extension`
    /// (".json"; the dot may be left out; "" lists every file), as content paths sorted byte
    /// by byte. Subfolders are not entered. Empty when the folder is missing or outside the
    /// root.
    virtual std::vector<std::string> ListFiles(std::string_view folder,
                                               std::string_view extension) const = 0;
};

/// Content read from a folder on disk. Symbolic links are followed only while they stay
/// inside the content root.
class FolderResources : public Resources {
  public:
    explicit FolderResources(std::filesystem::path contentRoot);

    std::optional<std::string> LoadText(std::string_view path) const override;
    std::string Refusal(std::string_view path) const override;
    std::vector<std::string> ListFiles(std::string_view folder,
                                       std::string_view extension) const override;

    const std::filesystem::path& contentRoot() const { return root_; }

  private:
    /// The file's place on disk when it exists inside the root; nullopt otherwise, with a
    /// warning when it resolves outside the root.
    std::optional<std::filesystem::path> Resolve(const std::string& normalPath, bool warn) const;

    std::filesystem::path root_;
};

/// Content held in memory, for tests: content path (normal form) to bytes.
class MemoryResources : public Resources {
  public:
    MemoryResources() = default;
    explicit MemoryResources(std::map<std::string, std::string> files) : files_(std::move(files)) {}

    /// Adds or replaces the file at `path`, given in normal form.
    void Set(std::string path, std::string text) { files_[std::move(path)] = std::move(text); }

    std::optional<std::string> LoadText(std::string_view path) const override;
    std::string Refusal(std::string_view path) const override;
    std::vector<std::string> ListFiles(std::string_view folder,
                                       std::string_view extension) const override;

  private:
    std::map<std::string, std::string> files_;
};

}  // namespace host
