#include "app/content_version.hpp"

#include "session/game_state_hash.hpp"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <system_error>
#include <vector>

namespace app {

namespace {

void Mix(std::uint64_t& hash, std::string_view bytes) {
    for (const char c : bytes) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 0x100000001b3u;
    }
    // The length too, so that moving bytes from one file to the next changes the sum (as 64
    // bits: the browser build's size_t has 32).
    const auto size = static_cast<std::uint64_t>(bytes.size());
    for (int i = 0; i < 8; ++i) {
        hash ^= (size >> (8 * i)) & 0xffu;
        hash *= 0x100000001b3u;
    }
}

// Every file below `folder`, as paths relative to `root`. The walk asks the file system about
// each path itself rather than trusting what a directory listing says of its entries, which
// some file systems (the browser build's, under node) leave unknown.
void CollectFiles(const std::filesystem::path& root, const std::filesystem::path& folder,
                  std::vector<std::string>& files) {
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end;
         it.increment(ec)) {
        const std::filesystem::path path = it->path();
        std::error_code kind;
        if (std::filesystem::is_directory(path, kind)) {
            CollectFiles(root, path, files);
        } else if (std::filesystem::is_regular_file(path, kind) && path.extension() != ".md") {
            // Notes for people (content/README.md) change no game.
            files.push_back(path.lexically_relative(root).generic_string());
        }
    }
}

}  // namespace

std::string ContentVersion(const std::filesystem::path& folder) {
    std::vector<std::string> files;
    CollectFiles(folder, folder, files);
    std::sort(files.begin(), files.end());
    std::uint64_t hash = 0xcbf29ce484222325u;
    for (const std::string& name : files) {
        Mix(hash, name);
        std::ifstream in(folder / name, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)),
                                std::istreambuf_iterator<char>());
        Mix(hash, bytes);
    }
    return Zarvo::GameStateHashText(hash);
}

}  // namespace app
