/*
 * Maps the Language enumeration to and from names, device codes and native names through one
 * constant table. A row's position is its enumerator's value, so table and enumeration must change
 * together. Lookups by value go through Info, which sends a value outside the table to the last
 * row; lookups by name or code scan the table and leave that row out. Chinese is handled apart in
 * both code directions, since its two written forms have no code in the table.
 */
#include "localization/language.hpp"

#include <array>
#include <cctype>
#include <string>

namespace Zarvo {

namespace {

struct LanguageInfo {
    std::string_view name;
    std::string_view code;
    std::string_view native;
};

// In enumeration order.
constexpr std::array<LanguageInfo, 43> kLanguages = {{
    {"Afrikaans", "af", "Afrikaans"},
    {"Arabic", "ar", "العربية"},
    {"Basque", "eu", "Euskara"},
    {"Belarusian", "be", "Беларуская"},
    {"Bulgarian", "bg", "Български"},
    {"Catalan", "ca", "Català"},
    {"Chinese", "zh", "中文"},
    {"Czech", "cs", "Čeština"},
    {"Danish", "da", "Dansk"},
    {"Dutch", "nl", "Nederlands"},
    {"English", "en", "English"},
    {"Estonian", "et", "Eesti"},
    {"Faroese", "fo", "Føroyskt"},
    {"Finnish", "fi", "Suomi"},
    {"French", "fr", "Français"},
    {"German", "de", "Deutsch"},
    {"Greek", "el", "Ελληνικά"},
    {"Hebrew", "he", "עברית"},
    {"Hungarian", "hu", "Magyar"},
    {"Icelandic", "is", "Íslenska"},
    {"Indonesian", "id", "Bahasa Indonesia"},
    {"Italian", "it", "Italiano"},
    {"Japanese", "ja", "日本語"},
    {"Korean", "ko", "한국어"},
    {"Latvian", "lv", "Latviešu"},
    {"Lithuanian", "lt", "Lietuvių"},
    {"Norwegian", "no", "Norsk"},
    {"Polish", "pl", "Polski"},
    {"Portuguese", "pt", "Português"},
    {"Romanian", "ro", "Română"},
    {"Russian", "ru", "Русский"},
    {"SerboCroatian", "sh", "Srpskohrvatski"},
    {"Slovak", "sk", "Slovenčina"},
    {"Slovenian", "sl", "Slovenščina"},
    {"Spanish", "es", "Español"},
    {"Swedish", "sv", "Svenska"},
    {"Thai", "th", "ไทย"},
    {"Turkish", "tr", "Türkçe"},
    {"Ukrainian", "uk", "Українська"},
    {"Vietnamese", "vi", "Tiếng Việt"},
    {"ChineseSimplified", "", "简体中文"},
    {"ChineseTraditional", "", "繁體中文"},
    {"Unknown", "", ""},
}};

// A negative value turns into a huge index in the cast, so it too ends at the last row, the
// Unknown one.
const LanguageInfo& Info(Language language) {
    const auto index = static_cast<std::size_t>(language);
    return index < kLanguages.size() ? kLanguages[index] : kLanguages.back();
}

}  // namespace

std::string_view LanguageName(Language language) {
    return Info(language).name;
}

std::optional<Language> LanguageByName(std::string_view name) {
    // Stops before the last row, so the text "Unknown" gives nullopt and not Language::Unknown.
    for (std::size_t i = 0; i + 1 < kLanguages.size(); ++i) {
        if (kLanguages[i].name == name) return static_cast<Language>(i);
    }
    return std::nullopt;
}

Language LanguageByCode(std::string_view code) {
    std::string lower;
    for (char c : code)
        lower += c == '_' ? '-' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // "pt_BR" has become "pt-br" here: base "pt", region "br". Without a hyphen, find gives npos
    // and substr takes the whole text as base.
    const std::string_view base = std::string_view(lower).substr(0, lower.find('-'));
    const std::string_view region =
        lower.find('-') == std::string::npos ? "" : std::string_view(lower).substr(base.size() + 1);
    // Must come before the table scan, whose "zh" row would give Language::Chinese; a bare "zh"
    // becomes ChineseSimplified.
    if (base == "zh") {
        if (region == "tw" || region == "hk" || region == "mo" || region == "hant")
            return Language::ChineseTraditional;
        return Language::ChineseSimplified;
    }
    // Codes that name the same languages as the list's.
    if (base == "nb" || base == "nn") return Language::Norwegian;
    if (base == "sr" || base == "hr" || base == "bs") return Language::SerboCroatian;
    if (base == "iw") return Language::Hebrew;
    if (base == "in") return Language::Indonesian;
    for (std::size_t i = 0; i + 1 < kLanguages.size(); ++i) {
        // Rows with an empty code are skipped, or an empty `code` would match ChineseSimplified.
        if (!kLanguages[i].code.empty() && kLanguages[i].code == base)
            return static_cast<Language>(i);
    }
    return Language::Unknown;
}

std::string_view LanguageCode(Language language) {
    if (language == Language::ChineseSimplified || language == Language::ChineseTraditional)
        return "zh";
    return Info(language).code;
}

std::string_view NativeName(Language language) {
    return Info(language).native;
}

}  // namespace Zarvo
