/*
 * Reads content by a path relative to a root, from a folder on disk or a map in memory, with the
 * same path and size rules for both. A path first goes through NormalizeContentPath; the folder
 * version then hands it to Resolve, which follows links and checks that the target is still under
 * the root. LoadText logs a path or size it turns down, while Refusal logs nothing and returns the
 * reason for a file that is there but is not loaded.
 */
#include "host/resources.hpp"

#include "host/log.hpp"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <system_error>

namespace host {

namespace fs = std::filesystem;

namespace {

void WarnEscaping(std::string_view path) {
    Log::Warning("content path '" + std::string(path) +
                 "' would leave the content root; read as missing");
}

// The dot is optional for callers, so ".json" and "json" both mean files ending ".json".
std::string Suffix(std::string_view extension) {
    // An empty extension stays empty, and EndsWith then accepts every name, so the listing is not
    // filtered by type.
    if (extension.empty() || extension.front() == '.') return std::string(extension);
    return "." + std::string(extension);
}

bool EndsWith(std::string_view text, std::string_view suffix) {
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

bool IsInside(const fs::path& path, const fs::path& root) {
    // Compares whole path components, so with the root /data/content a path /data/content2/a is
    // not inside, though a plain text prefix test would say it was.
    return std::mismatch(root.begin(), root.end(), path.begin(), path.end()).first == root.end();
}

std::string SizeRefusal(std::uintmax_t bytes) {
    // An empty result means the size is accepted; a file of exactly kMaxFileBytes still passes.
    if (bytes <= Resources::kMaxFileBytes) return {};
    return "is " + std::to_string(bytes) + " bytes, more than the " +
           std::to_string(Resources::kMaxFileBytes) + " a content file may hold";
}

void LogRefusal(std::string_view path, const std::string& why) {
    Log::Error("content file '" + std::string(path) + "' " + why + "; read as missing");
}

}  // namespace

std::optional<std::string> NormalizeContentPath(std::string_view path) {
    // Joining an absolute path to the root with operator/ would replace the root, so it is refused
    // before Resolve sees it.
    if (!path.empty() && path.front() == '/') return std::nullopt;
    // Backslashes and colons are separators or drive letters elsewhere; content never needs
    // them, and a NUL would cut the path short in the system call.
    if (path.find_first_of(std::string_view("\\:\0", 3)) != std::string_view::npos) {
        return std::nullopt;
    }
    std::string normal;
    while (!path.empty()) {
        const std::size_t slash = path.find('/');
        const std::string_view segment = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        // Empty and "." segments vanish, so "levels/./a.json/" becomes "levels/a.json" and one
        // file has one key. A ".." is refused even where it would stay inside, as in "a/../b".
        if (segment.empty() || segment == ".") continue;
        if (segment == "..") return std::nullopt;
        if (!normal.empty()) normal += '/';
        normal += segment;
    }
    return normal;
}

// ---------------------------------------------------------------------------------------------

FolderResources::FolderResources(fs::path contentRoot) : root_(std::move(contentRoot)) {}

std::optional<fs::path> FolderResources::Resolve(const std::string& normalPath, bool warn) const {
    std::error_code ec;
    // Both sides are made canonical, so a root that is itself reached through a link still
    // compares equal. canonical fails on a path that does not exist, so an absent file returns
    // below without a warning.
    const fs::path realRoot = fs::canonical(root_, ec);
    if (ec) return std::nullopt;
    const fs::path real = fs::canonical(normalPath.empty() ? root_ : root_ / normalPath, ec);
    if (ec) return std::nullopt;
    // The path itself was checked already; this catches symbolic links that point away.
    if (!IsInside(real, realRoot)) {
        if (warn) {
            Log::Warning("content path '" + normalPath + "' leads outside the content root (to '" +
                         real.string() + "'); read as missing");
        }
        return std::nullopt;
    }
    return real;
}

std::optional<std::string> FolderResources::LoadText(std::string_view path) const {
    const std::optional<std::string> normal = NormalizeContentPath(path);
    if (!normal) {
        WarnEscaping(path);
        return std::nullopt;
    }
    const std::optional<fs::path> file = Resolve(*normal, true);
    std::error_code ec;
    if (!file || !fs::is_regular_file(*file, ec)) return std::nullopt;

    // The initializer runs before the condition, so ec already tells whether file_size worked. On
    // failure the size is the largest uintmax_t, which SizeRefusal would report as real, hence the
    // !ec; the open below then decides.
    if (const std::string why = SizeRefusal(fs::file_size(*file, ec)); !ec && !why.empty()) {
        LogRefusal(*normal, why);
        return std::nullopt;
    }
    std::ifstream in(*file, std::ios::binary);
    if (!in) {
        Log::Warning("content file '" + *normal + "' exists but cannot be read");
        return std::nullopt;
    }
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string FolderResources::Refusal(std::string_view path) const {
    const std::optional<std::string> normal = NormalizeContentPath(path);
    // A path that leaves the root gives an empty string, as do an absent file and one of accepted
    // size, so empty alone does not mean that the file loads.
    if (!normal) return {};
    const std::optional<fs::path> file = Resolve(*normal, false);
    std::error_code ec;
    if (!file || !fs::is_regular_file(*file, ec)) return {};
    const std::uintmax_t bytes = fs::file_size(*file, ec);
    return ec ? "cannot be read (" + ec.message() + ")" : SizeRefusal(bytes);
}

std::vector<std::string> FolderResources::ListFiles(std::string_view folder,
                                                    std::string_view extension) const {
    const std::optional<std::string> normal = NormalizeContentPath(folder);
    if (!normal) {
        WarnEscaping(folder);
        return {};
    }
    const std::optional<fs::path> dir = Resolve(*normal, true);
    std::error_code ec;
    if (!dir || !fs::is_directory(*dir, ec)) return {};

    const std::string suffix = Suffix(extension);
    std::vector<std::string> files;
    // The error_code forms end the listing early instead of throwing, and what was found so far is
    // still returned.
    for (fs::directory_iterator it(*dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (!EndsWith(name, suffix)) continue;
        std::string path = normal->empty() ? name : *normal + "/" + name;
        // Listed files must load: links that point away or to folders are left out quietly.
        const std::optional<fs::path> file = Resolve(path, false);
        std::error_code fileEc;
        if (file && fs::is_regular_file(*file, fileEc)) files.push_back(std::move(path));
    }
    // Directory iteration has no specified order; sorting makes the result repeatable.
    std::sort(files.begin(), files.end());
    return files;
}

// ---------------------------------------------------------------------------------------------

std::optional<std::string> MemoryResources::LoadText(std::string_view path) const {
    const std::optional<std::string> normal = NormalizeContentPath(path);
    if (!normal) {
        WarnEscaping(path);
        return std::nullopt;
    }
    const auto it = files_.find(*normal);
    if (it == files_.end()) return std::nullopt;
    if (const std::string why = SizeRefusal(it->second.size()); !why.empty()) {
        LogRefusal(*normal, why);
        return std::nullopt;
    }
    return it->second;
}

std::string MemoryResources::Refusal(std::string_view path) const {
    const std::optional<std::string> normal = NormalizeContentPath(path);
    const auto it = normal ? files_.find(*normal) : files_.end();
    return it == files_.end() ? std::string() : SizeRefusal(it->second.size());
}

std::vector<std::string> MemoryResources::ListFiles(std::string_view folder,
                                                    std::string_view extension) const {
    const std::optional<std::string> normal = NormalizeContentPath(folder);
    if (!normal) {
        WarnEscaping(folder);
        return {};
    }
    // The trailing slash keeps "levels" from matching "levels2/a.json"; the root folder gives an
    // empty prefix, which matches from the first key on.
    const std::string prefix = normal->empty() ? "" : *normal + "/";
    const std::string suffix = Suffix(extension);
    std::vector<std::string> files;
    // Keys that share the prefix lie together in the ordered map, so the walk starts at the first
    // and stops at the first that differs. For "levels" it takes "levels/1.json" but not
    // "levels/old/1.json", since only direct children are listed.
    for (auto it = files_.lower_bound(prefix); it != files_.end(); ++it) {
        const std::string_view path = it->first;
        if (path.substr(0, prefix.size()) != prefix) break;
        const std::string_view name = path.substr(prefix.size());
        if (name.find('/') == std::string_view::npos && EndsWith(name, suffix)) {
            files.emplace_back(path);
        }
    }
    return files;
}

}  // namespace host
