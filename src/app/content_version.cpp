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
    // The length too, so that moving bytes from one file to the next changes the sum.
    for (int i = 0; i < 8; ++i) {
        hash ^= (bytes.size() >> (8 * i)) & 0xffu;
        hash *= 0x100000001b3u;
    }
}

}  // namespace

std::string ContentVersion(const std::filesystem::path& folder) {
    std::vector<std::string> files;
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(folder, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        // Notes for people (content/README.md) change no game.
        if (it->is_regular_file(ec) && it->path().extension() != ".md")
            files.push_back(it->path().lexically_relative(folder).generic_string());
    }
    std::sort(files.begin(), files.end());
    std::uint64_t hash = 0xcbf29ce484222325u;
    for (const std::string& name : files) {
        Mix(hash, name);
        std::ifstream in(folder / name, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        Mix(hash, bytes);
    }
    return Zarvo::GameStateHashText(hash);
}

}  // namespace app
