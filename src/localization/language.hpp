#pragma once

#include <optional>
#include <string_view>

namespace Zarvo {

/// The languages a phrase file can be written in. The names are stored verbatim (file names,
/// the "Language" setting), so they never change.
enum class Language : int {
    Afrikaans = 0,
    Arabic = 1,
    Basque = 2,
    Belarusian = 3,
    Bulgarian = 4,
    Catalan = 5,
    Chinese = 6,
    Czech = 7,
    Danish = 8,
    Dutch = 9,
    English = 10,
    Estonian = 11,
    Faroese = 12,
    Finnish = 13,
    French = 14,
    German = 15,
    Greek = 16,
    Hebrew = 17,
    Hungarian = 18,
    Icelandic = 19,
    Indonesian = 20,
    Italian = 21,
    Japanese = 22,
    Korean = 23,
    Latvian = 24,
    Lithuanian = 25,
    Norwegian = 26,
    Polish = 27,
    Portuguese = 28,
    Romanian = 29,
    Russian = 30,
    SerboCroatian = 31,
    Slovak = 32,
    Slovenian = 33,
    Spanish = 34,
    Swedish = 35,
    Thai = 36,
    Turkish = 37,
    Ukrainian = 38,
    Vietnamese = 39,
    ChineseSimplified = 40,
    ChineseTraditional = 41,
    Unknown = 42,
};

/// The enumerator's name ("German"); "Unknown" for a value outside the list.
std::string_view LanguageName(Language language);
/// The language of that exact name ("German"); nullopt for anything else.
std::optional<Language> LanguageByName(std::string_view name);
/// The language of an ISO 639 code as devices report it, region optional and case ignored
/// ("de", "de-AT", "pt_BR", "zh-tw", "zh-hans"); Unknown for a code of none of them.
Language LanguageByCode(std::string_view code);
/// The two-letter ISO 639-1 code ("de"); "" for Unknown.
std::string_view LanguageCode(Language language);
/// The language's name for itself, as a player looks for it in a menu ("Deutsch").
std::string_view NativeName(Language language);

}  // namespace Zarvo
