#pragma once

#include "host/component.hpp"
#include "localization/language.hpp"

#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace host {
class KeyValueStore;
class Resources;
}  // namespace host

namespace Zarvo {

/// Chooses the language, loads its phrase file and answers lookups by key. Every text the
/// player reads goes through it; a key without a phrase shows itself. Reached through `main`.
class LocalizationAssistant : public host::Component {
  public:
    using PhraseTable = std::map<std::string, std::string, std::less<>>;

    /// Scene data, given at creation because the language is chosen then.
    struct Settings {
        /// The languages the game ships, in menu order.
        std::vector<Language> languages;
        /// The language of a first start when the device's is not used.
        Language default_language = Language::Afrikaans;
        bool use_system_language_by_default = true;
        /// What the device reports (Unknown when it reports none we know).
        Language device_language = Language::Unknown;
        /// For art and tests: this language whatever was stored, and nothing stored.
        std::optional<Language> forced_language;
    };

    /// Stored setting: the language's name.
    static constexpr std::string_view kLanguageKey = "Language";
    /// Where the phrase files are, {0} being the language's name.
    static const std::string filepath;

    /// Keeps the choice in `store`, which must outlive this component. The phrase files of
    /// the shipped languages (and English) are read from `content` now, so switching language
    /// later touches no disk and `content` need not live on.
    LocalizationAssistant(host::KeyValueStore& store, const host::Resources& content,
                          Settings settings);

    static LocalizationAssistant* main;

    std::vector<Language> languages;
    Language current_language = Language::Afrikaans;
    Language default_language = Language::Afrikaans;
    bool use_system_language_by_default = true;
    PhraseTable phrases;

    /// The phrase of `key`. A key the table lacks becomes its own phrase, so it shows as
    /// written (and is remembered in `missingKeys`).
    const std::string& operator[](std::string_view key);
    /// Sets the phrase of `key`, adding it when missing.
    void Set(std::string_view key, std::string text);

    /// The phrase of `key` with its placeholders filled ("{count}" from {"count", "3"}). A
    /// phrase whose braces are broken or that names a value not given shows the key instead,
    /// with a warning in the log.
    std::string Format(std::string_view key,
                       const std::vector<std::pair<std::string, std::string>>& values);

    /// Makes `language` the current one: stores its name under "Language" and loads its
    /// table. A missing or broken file loads English instead (current_language then says
    /// English) and leaves the stored choice alone, so the game still reads.
    void LearnLanguage(Language language);

    /// Writes the stored choice through to disk: a language picked in the menu survives the
    /// game being killed right after.
    void CommitChoice();

    /// The phrase table of `language` from its file in `content`; empty when the file is
    /// missing, empty or not well-formed XML.
    static PhraseTable Load(Language language, const host::Resources& content);
    /// The content path of a language's file ("languages/German.xml").
    static std::string FilePath(Language language);

    /// Keys looked up since the last language change that had no phrase.
    const std::set<std::string, std::less<>>& missingKeys() const { return missing_; }

    void Awake() override;
    void OnDestroy() override;

  private:
    /// Loads the file of `language` into `phrases`; false, leaving `phrases` empty, when the
    /// file is missing or broken (the reason in `error`).
    bool TryLoad(Language language, std::string& error);

    host::KeyValueStore* store_;
    /// Text of each language file read at creation; nullopt for one that is missing.
    std::map<Language, std::optional<std::string>> sources_;
    Language deviceLanguage_;
    std::optional<Language> forced_;
    std::set<std::string, std::less<>> missing_;
};

}  // namespace Zarvo
