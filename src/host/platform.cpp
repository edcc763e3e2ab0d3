/*
 * Decides whether a link may be opened, using only its text. The length and characters are checked
 * first, then the scheme before the first colon picks the rule: web links need "//" and a host,
 * and a store link needs the given scheme and something after it.
 */
#include "host/platform.hpp"

#include <algorithm>
#include <cctype>

namespace host {

namespace {

std::string Lower(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

// Printable ASCII without the characters that end or quote an argument or an attribute.
bool PlainCharacters(std::string_view url) {
    return std::all_of(url.begin(), url.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u > 0x20 && u < 0x7f && c != '"' && c != '\'' && c != '`' && c != '\\' && c != '<' &&
               c != '>';
    });
}

}  // namespace

bool IsOpenableLink(std::string_view url, std::string_view storeScheme) {
    if (url.empty() || url.size() > 2048 || !PlainCharacters(url)) return false;
    const std::size_t colon = url.find(':');
    if (colon == std::string_view::npos || colon == 0) return false;
    const std::string scheme = Lower(url.substr(0, colon));
    const std::string_view rest = url.substr(colon + 1);
    if (scheme == "http" || scheme == "https") {
        // "//" and a host name, then optionally a path.
        if (rest.substr(0, 2) != "//") return false;
        const std::string_view after = rest.substr(2);
        // The host ends at the first of these or at the end of the text: "shop/app?x" gives
        // "shop", and "/app" gives an empty host, which is refused.
        const std::size_t end = after.find_first_of("/?#");
        const std::string_view host = after.substr(0, end);
        return !host.empty() && host.find('@') == std::string_view::npos;
    }
    // An empty storeScheme turns store links off. Both sides are lowered, so "Market" matches
    // "market".
    return !storeScheme.empty() && scheme == Lower(storeScheme) && rest.size() > 0;
}

}  // namespace host
