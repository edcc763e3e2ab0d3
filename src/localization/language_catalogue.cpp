/*
 * Reads the list of shipped languages and checks the phrase files against it and against each
 * other. Parse turns the JSON text into a catalogue and collects faults instead of stopping, so a
 * usable list comes out even of a bad file. Load wraps it for the running game and logs the
 * faults; Check wraps it for validating the content and returns them. Check gathers the phrase
 * files first, then compares them with the catalogue, the required keys and the English file,
 * which serves as the reference for the others.
 */
#include "localization/language_catalogue.hpp"

#include "board/json_reader.hpp"
#include "host/log.hpp"
#include "host/resources.hpp"
#include "localization/localization_assistant.hpp"
#include "localization/phrase_file.hpp"

#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

namespace Zarvo {

namespace {

// A std::string copy of the path, since the messages below are built by concatenation.
const std::string kFile(LanguageCatalogue::kPath);

// Looks up a language name and reports a failed lookup at `pointer`, so callers need only skip the
// entry. "Unknown" is rejected too, because LanguageByName leaves it out.
std::optional<Language> Named(JsonReader& reader, const std::string& name,
                              const std::string& pointer) {
    std::optional<Language> language = LanguageByName(name);
    if (!language)
        reader.Fault(pointer, "\"" + name + "\" is not a language name (e.g. \"German\")");
    return language;
}

// Placeholders in sorted order, for comparing two phrases regardless of word order.
std::vector<std::string> SortedPlaceholders(const std::string& phrase) {
    // A phrase whose placeholders cannot be read counts as having none here.
    std::vector<std::string> names =
        PhrasePlaceholders(phrase).value_or(std::vector<std::string>{});
    std::sort(names.begin(), names.end());
    return names;
}

// Gives "{count}, {name}" for the names count and name, and "none" for an empty list, so that a
// message never ends in a blank.
std::string Join(const std::vector<std::string>& names) {
    if (names.empty()) return "none";
    std::string out;
    for (const std::string& n : names)
        out += (out.empty() ? "{" : ", {") + n + "}";
    return out;
}

// One file against the reference: its missing and extra keys and placeholder mismatches.
void Compare(const PhraseFile& file, const std::string& path, const PhraseFile& reference,
             const std::string& referencePath, std::vector<ContentFault>& faults) {
    // The maps point into the entries of both files, which must stay unchanged while the maps are
    // in use. emplace keeps the first entry of a key that occurs twice.
    std::map<std::string, const PhraseFile::Entry*> own;
    for (const auto& e : file.entries)
        own.emplace(e.key, &e);
    std::map<std::string, const PhraseFile::Entry*> theirs;
    for (const auto& e : reference.entries)
        theirs.emplace(e.key, &e);
    // A missing key is reported where it belongs: after the last key before it that is here.
    int after = file.rootLine;
    for (const auto& e : reference.entries) {
        const auto found = own.find(e.key);
        if (found != own.end()) {
            after = found->second->line;
            const auto mine = SortedPlaceholders(found->second->text);
            const auto wanted = SortedPlaceholders(e.text);
            // Both lists are sorted, so a translation may use the placeholders in another order
            // but not drop, add or rename one.
            if (mine != wanted) {
                faults.push_back({path, found->second->line,
                                  "the phrase of \"" + e.key + "\" has the placeholders " +
                                      Join(mine) + ", but " + referencePath + ":" +
                                      std::to_string(e.line) + " has " + Join(wanted)});
            }
            continue;
        }
        faults.push_back({path, after,
                          "the key \"" + e.key + "\" is missing (" + referencePath + ":" +
                              std::to_string(e.line) + " has it)"});
    }
    // The opposite direction: keys of this file that the reference lacks, each reported at its own
    // line.
    for (const auto& e : file.entries) {
        if (!theirs.count(e.key)) {
            faults.push_back({path, e.line,
                              "the key \"" + e.key + "\" is not in " + referencePath +
                                  " (a typo, or a text the game never shows)"});
        }
    }
}

}  // namespace

LanguageCatalogue LanguageCatalogue::Parse(std::string_view text,
                                           std::vector<ContentFault>& faults) {
    LanguageCatalogue catalogue;
    JsonReader reader(text, kFile, faults);
    // Without a readable root object there is nothing to salvage, so the result is English with
    // the default values of the other members.
    if (!reader.ok() || !reader.ExpectObject(reader.root(), "", "the language catalogue")) {
        catalogue.languages = {Language::English};
        return catalogue;
    }
    const auto& root = reader.root();
    reader.UnknownKeys(root, "",
                       {"languages", "default_language", "use_system_language_by_default"});
    if (auto names = reader.Strings(root, "", "languages")) {
        // Entries are taken one by one, so a wrong or repeated name costs that entry alone and the
        // order of the rest is kept. ["German", "Germn", "German", "French"] gives German, French
        // and two faults.
        for (std::size_t i = 0; i < names->size(); ++i) {
            const std::string pointer = JsonReader::Child("/languages", i);
            const std::optional<Language> language = Named(reader, (*names)[i], pointer);
            if (!language) continue;
            if (std::find(catalogue.languages.begin(), catalogue.languages.end(), *language) !=
                catalogue.languages.end()) {
                reader.Fault(pointer, "\"" + (*names)[i] + "\" is listed twice");
                continue;
            }
            catalogue.languages.push_back(*language);
        }
    } else if (!root.contains("languages")) {
        // Reports only an absent key; when the key is there but Strings gives nothing, no second
        // fault is added.
        reader.Fault("", "\"languages\" is missing: the list of shipped languages");
    }
    // Keeps the rule that a parsed catalogue lists at least one language, also after each entry
    // was refused.
    if (catalogue.languages.empty()) catalogue.languages = {Language::English};
    // An absent or unknown name leaves the member's initial value, English.
    if (auto name = reader.String(root, "", "default_language")) {
        if (auto language = Named(reader, *name, "/default_language"))
            catalogue.default_language = *language;
    }
    if (auto flag = reader.Bool(root, "", "use_system_language_by_default"))
        catalogue.use_system_language_by_default = *flag;
    return catalogue;
}

LanguageCatalogue LanguageCatalogue::Load(const host::Resources& content) {
    std::vector<ContentFault> faults;
    const std::optional<std::string> text = content.LoadText(kPath);
    // A missing file is no reason to stop: the game gets the same English-only list that Parse
    // gives for an unreadable one.
    if (!text) {
        host::Log::Warning(kFile + ": missing; the game ships English alone");
        LanguageCatalogue catalogue;
        catalogue.languages = {Language::English};
        return catalogue;
    }
    LanguageCatalogue catalogue = Parse(*text, faults);
    for (const ContentFault& f : faults)
        host::Log::Warning(f.ToString());
    return catalogue;
}

std::vector<ContentFault> LanguageCatalogue::Check(const host::Resources& content,
                                                   const std::vector<std::string>& requiredKeys) {
    std::vector<ContentFault> faults;
    LanguageCatalogue catalogue;
    if (const std::optional<std::string> text = content.LoadText(kPath)) {
        catalogue = Parse(*text, faults);
    } else {
        faults.push_back({kFile, 0, "the file is missing: it lists the languages the game ships"});
        catalogue.languages = {Language::English};
    }

    // Keyed by language, so the comparisons at the end run in enumeration order, whatever order
    // the files are listed in. Both maps are filled together and hold the same keys, which the
    // at() calls below rely on.
    std::map<Language, PhraseFile> files;
    std::map<Language, std::string> paths;
    for (const std::string& path : content.ListFiles("languages", ".xml")) {
        const std::string stem = std::filesystem::path(path).stem().string();
        const std::optional<Language> language = LanguageByName(stem);
        if (!language) {
            faults.push_back(
                {path, 0, "\"" + stem + "\" is not a language name (e.g. German.xml)"});
            continue;
        }
        // An unlisted language is reported, but its file is still parsed and compared like the
        // others.
        if (std::find(catalogue.languages.begin(), catalogue.languages.end(), *language) ==
            catalogue.languages.end()) {
            faults.push_back(
                {path, 0,
                 "the language is not listed in " + kFile + ", so the game never offers it"});
        }
        // A file that gives no text is parsed as empty text, so its faults come from PhraseFile as
        // for other files.
        PhraseFile file = PhraseFile::Parse(content.LoadText(path).value_or(""), path);
        faults.insert(faults.end(), file.faults.begin(), file.faults.end());
        files.emplace(*language, std::move(file));
        paths.emplace(*language, path);
    }
    // The reverse of the check above: a listed language for which no file was found.
    for (Language language : catalogue.languages) {
        if (!files.count(language)) {
            faults.push_back({kFile, 0,
                              std::string(LanguageName(language)) + " is shipped but " +
                                  LocalizationAssistant::FilePath(language) + " is missing"});
        }
    }

    const auto english = files.find(Language::English);
    // The remaining checks need English as their reference; without a well-formed one they would
    // report keys as missing that may well be there, so the faults found so far are returned.
    if (english == files.end() || !english->second.wellFormed) return faults;
    const std::string& englishPath = paths.at(Language::English);
    std::map<std::string, int> englishKeys;
    for (const auto& e : english->second.entries)
        englishKeys.emplace(e.key, e.line);
    for (const std::string& key : requiredKeys) {
        if (!englishKeys.count(key)) {
            faults.push_back({englishPath, english->second.rootLine,
                              "the key \"" + key + "\" is missing: the game shows it"});
        }
    }
    for (const auto& [language, file] : files) {
        // A malformed file has its own faults in the list already, and comparing what could be
        // read of it would add misleading ones about missing keys.
        if (language == Language::English || !file.wellFormed) continue;
        Compare(file, paths.at(language), english->second, englishPath, faults);
    }
    return faults;
}

}  // namespace Zarvo
