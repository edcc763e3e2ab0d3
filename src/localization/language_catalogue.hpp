#pragma once

#include "board/content_fault.hpp"
#include "localization/language.hpp"

#include <string_view>
#include <vector>

namespace host {
class Resources;
}

namespace Zarvo {

/// Which languages the game ships, from content/languages/languages.json:
///
///     {"languages": ["English", "German"], "default_language": "English",
///      "use_system_language_by_default": true}
///
/// "languages" is the menu order; the other two keys are optional.
struct LanguageCatalogue {
    static constexpr std::string_view kPath = "languages/languages.json";

    std::vector<Language> languages;
    Language default_language = Language::English;
    bool use_system_language_by_default = true;

    /// Reads `text`; each fault names `kPath` and its line, and the faulty entry is left out
    /// (a file that cannot be read ships English alone).
    static LanguageCatalogue Parse(std::string_view text, std::vector<ContentFault>& faults);
    /// Loads the file from `content`; faults go to the host log and the game goes on.
    static LanguageCatalogue Load(const host::Resources& content);

    /// Every fault of the language files in `content`: the catalogue itself; each phrase file
    /// that is malformed, has a phrase without key and text, a key twice or a stray brace;
    /// a shipped language without a file and a file for no shipped language; a key of the
    /// English file missing from another file, or the other way round; a phrase whose
    /// placeholders differ from the English one; and a key the game needs (`requiredKeys`)
    /// missing from English.
    static std::vector<ContentFault> Check(const host::Resources& content,
                                           const std::vector<std::string>& requiredKeys);
};

}  // namespace Zarvo
