/*
 * Holds the phrase table of the current language and answers lookups from it. The constructor
 * reads the text of each language that may be needed; Awake then chooses one and loads it, and
 * LearnLanguage switches later. Both go through TryLoad, which parses the kept text and replaces
 * the whole table. A language that fails to load falls back to English, and if that fails too,
 * lookups return their keys.
 */
#include "localization/localization_assistant.hpp"

#include "host/key_value_store.hpp"
#include "host/log.hpp"
#include "host/resources.hpp"
#include "localization/phrase_file.hpp"
#include "services/debug_panel.hpp"

#include <algorithm>

namespace Zarvo {

LocalizationAssistant* LocalizationAssistant::main = nullptr;
const std::string LocalizationAssistant::filepath = "content/languages/{0}.xml";

// English is read even when it is not shipped, because it is the fallback, and so is a forced
// language. A file without text is kept as an empty optional, which TryLoad reports. Later
// switches work from these texts and need `content` no more.
LocalizationAssistant::LocalizationAssistant(host::KeyValueStore& store,
                                             const host::Resources& content, Settings settings)
    : languages(std::move(settings.languages)),
      default_language(settings.default_language),
      use_system_language_by_default(settings.use_system_language_by_default),
      store_(&store),
      deviceLanguage_(settings.device_language),
      forced_(settings.forced_language) {
    std::vector<Language> wanted = languages;
    wanted.push_back(Language::English);
    if (forced_) wanted.push_back(*forced_);
    for (Language language : wanted)
        sources_.emplace(language, content.LoadText(FilePath(language)));
}

void LocalizationAssistant::Awake() {
    main = this;
    const auto shipped = [this](Language l) {
        return std::find(languages.begin(), languages.end(), l) != languages.end();
    };
    // A forced language comes first, then the stored one; with nothing stored, the device's
    // language or the default is taken.
    if (forced_) {
        current_language = *forced_;
    } else if (!store_->HasKey(kLanguageKey)) {
        current_language = use_system_language_by_default ? deviceLanguage_ : default_language;
        store_->SetString(kLanguageKey, LanguageName(current_language));
    } else {
        const std::string stored = store_->GetString(kLanguageKey);
        const std::optional<Language> named = LanguageByName(stored);
        if (!named) host::Log::Warning("the stored language \"" + stored + "\" is no language");
        // An unreadable name becomes Unknown, which the check below replaces by a shipped
        // language.
        current_language = named.value_or(Language::Unknown);
    }
    // Applies to a forced language as well. With German and French shipped, Polish becomes German,
    // the first entry; if English is shipped, or the list is empty, it becomes English.
    if (!shipped(current_language)) {
        current_language =
            shipped(Language::English) || languages.empty() ? Language::English : languages.front();
    }
    if (forced_) {
        // Shown, never stored: the player's own choice stays as it was.
        std::string error;
        // Calls TryLoad directly because LearnLanguage would write the language to the store.
        if (!TryLoad(current_language, error)) {
            host::Log::Warning(error + "; showing English");
            current_language = Language::English;
            TryLoad(Language::English, error);
        }
        return;
    }
    LearnLanguage(current_language);
}

void LocalizationAssistant::OnDestroy() {
    // Another instance may have taken over `main`; then it must stay.
    if (main == this) main = nullptr;
}

// An unknown key is noted in `missing_` and entered as its own text, so the next lookup finds it
// at once. The returned reference ends with the table, that is, at the next load.
const std::string& LocalizationAssistant::operator[](std::string_view key) {
    auto found = phrases.find(key);
    if (found != phrases.end()) return found->second;
    missing_.emplace(key);
    return phrases.emplace(std::string(key), std::string(key)).first->second;
}

// Adds or replaces one phrase in the current table; the next load discards it.
void LocalizationAssistant::Set(std::string_view key, std::string text) {
    auto found = phrases.find(key);
    if (found == phrases.end()) {
        phrases.emplace(std::string(key), std::move(text));
    } else {
        found->second = std::move(text);
    }
}

// A phrase that cannot be filled with `values` is not shown half done: the key is returned and a
// warning names the language.
std::string LocalizationAssistant::Format(
    std::string_view key, const std::vector<std::pair<std::string, std::string>>& values) {
    if (std::optional<std::string> text = FormatPhrase((*this)[key], values)) return *text;
    host::Log::Warning("the " + std::string(LanguageName(current_language)) + " phrase of \"" +
                       std::string(key) + "\" has a placeholder the game does not fill");
    return std::string(key);
}

// When another language fails and English steps in, the store is left alone, so the earlier stored
// choice stands. When English itself fails, it still becomes the current language and is stored,
// with an empty table.
void LocalizationAssistant::LearnLanguage(Language language) {
    DebugPanel::Log("Language", "System", std::string(LanguageName(language)));
    std::string error;
    if (!TryLoad(language, error)) {
        if (language != Language::English) {
            host::Log::Warning(error + "; showing English instead");
            current_language = Language::English;
            if (!TryLoad(Language::English, error))
                host::Log::Error(error + "; texts show their keys");
            return;
        }
        host::Log::Error(error + "; texts show their keys");
    }
    current_language = language;
    store_->SetString(kLanguageKey, LanguageName(language));
}

// LearnLanguage only sets the value in the store; committing is a separate step, which the
// language menu takes after a pick.
void LocalizationAssistant::CommitChoice() {
    store_->Commit();
}

namespace {

// The table of one language file's text; nullopt, with the reason in `error`, for a file that
// is missing, empty or not well-formed. Its lesser faults (a key twice, a stray brace) are
// logged when `logFaults` is set; a later phrase of a key replaces an earlier one.
std::optional<LocalizationAssistant::PhraseTable> ReadTable(const std::optional<std::string>& text,
                                                            Language language, bool logFaults,
                                                            std::string& error) {
    const std::string path = LocalizationAssistant::FilePath(language);
    if (!text || text->empty()) {
        error = path + ": the " + std::string(LanguageName(language)) + " phrase file is " +
                (text ? "empty" : "missing");
        return std::nullopt;
    }
    const PhraseFile file = PhraseFile::Parse(*text, path);
    if (!file.wellFormed) {
        // Relies on a file that is not well-formed having at least one fault; the first is taken
        // as the reason.
        error = file.faults.front().ToString();
        return std::nullopt;
    }
    if (logFaults) {
        for (const ContentFault& fault : file.faults)
            host::Log::Warning(fault.ToString());
    }
    LocalizationAssistant::PhraseTable table;
    for (const PhraseFile::Entry& entry : file.entries)
        table[entry.key] = entry.text;
    return table;
}

}  // namespace

// Replaces the table even on failure, then by an empty one, so the phrases of the previous
// language are gone and the caller has to load a fallback. The noted missing keys belong to the
// old table and are cleared with it. A language the constructor did not read is reported as a
// missing file.
bool LocalizationAssistant::TryLoad(Language language, std::string& error) {
    missing_.clear();
    const auto source = sources_.find(language);
    std::optional<PhraseTable> table =
        ReadTable(source == sources_.end() ? std::nullopt : source->second, language, true, error);
    phrases = table ? std::move(*table) : PhraseTable{};
    return table.has_value();
}

// Reads the file afresh and touches no instance. Faults are neither logged nor returned; a file
// that cannot be used gives an empty table.
LocalizationAssistant::PhraseTable LocalizationAssistant::Load(Language language,
                                                               const host::Resources& content) {
    std::string error;
    return ReadTable(content.LoadText(FilePath(language)), language, false, error)
        .value_or(PhraseTable{});
}

// Built from the enumerator's name, not its code: German gives "languages/German.xml".
// LanguageCatalogue::Check relies on the same naming when it turns a file's stem back into a
// language.
std::string LocalizationAssistant::FilePath(Language language) {
    return "languages/" + std::string(LanguageName(language)) + ".xml";
}

}  // namespace Zarvo
