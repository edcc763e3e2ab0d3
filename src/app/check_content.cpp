/*
 * Runs the game's own parsers over a content folder and gathers what they complain about into one
 * list of printable lines. CheckContent reads the tables first, because levels and match tables
 * are judged against them, then assembles the whole game in memory to learn which phrases and
 * sprites it asks for, and last walks the folder for files that no earlier step has covered. The
 * helpers pass faults along in a shared Report, which adds the folder to each path and counts the
 * faulty files. RunCheckContent prints the result, and the two RefuseBrokenContent functions use
 * it to decide whether the game may start.
 */
#include "app/check_content.hpp"

#include "app/game_scene.hpp"
#include "board/board_content.hpp"
#include "board/board_templates.hpp"
#include "board/designer_tables.hpp"
#include "board/json_lines.hpp"
#include "board/json_reader.hpp"
#include "board/level.hpp"
#include "board/level_file.hpp"
#include "chips/chip_templates.hpp"
#include "grid/project_parameters.hpp"
#include "host/ads.hpp"
#include "host/audio.hpp"
#include "host/clock.hpp"
#include "host/key_value_store.hpp"
#include "host/log.hpp"
#include "host/node.hpp"
#include "host/platform.hpp"
#include "host/render.hpp"
#include "host/resources.hpp"
#include "host/sandbox_billing.hpp"
#include "host/scene.hpp"
#include "host/sdl/sprite_cache.hpp"
#include "host/ui_image.hpp"
#include "localization/i_need_localization.hpp"
#include "localization/language_catalogue.hpp"
#include "map/map_chapters.hpp"
#include "match/match_tables.hpp"
#include "profile/profile_settings.hpp"
#include "services/content_assistant.hpp"
#include "services/sound_bank.hpp"
#include "services/sound_recipes.hpp"
#include "store/store_catalogue.hpp"
#include "wheel/spin_wheel_table.hpp"

#include <pugixml.hpp>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <system_error>
#include <vector>

namespace app {

namespace {

namespace fs = std::filesystem;
using Zarvo::ContentFault;

// The content pool the game assembles, for telling whether a named template exists.
class TemplateCatalogue {
  public:
    // Calls the registration functions themselves on a pool in a private scene, so Has needs no
    // second list of template names that could fall out of step with them.
    TemplateCatalogue() : scene_(0) {
        pool_ = scene_.CreateNode("ContentAssistant")->AddComponent<Zarvo::ContentAssistant>();
        Zarvo::RegisterBoardTemplates(*pool_);
        Zarvo::RegisterChipTemplates(*pool_);
    }
    bool Has(std::string_view name) const { return pool_->HasItem(name); }

  private:
    host::Scene scene_;
    Zarvo::ContentAssistant* pool_ = nullptr;
};

// Collects the printable lines in the order they are found. `files` holds paths relative to the
// root, without the folder in front, and is a set so that a file with five faults still counts as
// one faulty file.
struct Report {
    fs::path root;
    std::vector<std::string> lines;
    std::set<std::string> files;
    // What is allowed but probably not meant; it does not fail the check.
    std::vector<std::string> warnings;

    // Works on the text of the path alone, so the file need not exist: root "content/" and file
    // "sprites/a.svg" give "content/sprites/a.svg".
    std::string Display(const std::string& file) const {
        return (root / file).lexically_normal().generic_string();
    }
    void Add(const ContentFault& f) {
        ContentFault shown = f;
        shown.file = Display(f.file);
        lines.push_back(shown.ToString());
        // Keeps the path as it came, not the displayed one. AddText must be given the same form,
        // or one file would be counted twice.
        files.insert(f.file);
    }
    void AddAll(const std::vector<ContentFault>& faults) {
        for (const ContentFault& f : faults)
            Add(f);
    }
    // Does not touch `files`, so a file that has nothing but warnings is not counted among the
    // faulty ones.
    void Warn(const ContentFault& f) {
        ContentFault shown = f;
        shown.file = Display(f.file);
        shown.message = "warning: " + f.message;
        warnings.push_back(shown.ToString());
    }
    // Faults already written as "file: ..." by the reader that found them.
    void AddText(const std::string& file, const std::vector<std::string>& faults) {
        for (const std::string& f : faults)
            lines.push_back(f);
        // The caller passes its list even when nothing was found, and an empty one must not mark
        // the file as faulty.
        if (!faults.empty()) files.insert(file);
    }
};

// Gives the file's text, or an empty string once the reason it could not be read has been
// reported. Callers go on with the empty string, so they cannot tell an unreadable file from an
// empty one by the result.
std::string Text(const host::Resources& content, const std::string& path, Report& report) {
    std::vector<ContentFault> faults;
    if (auto text = Zarvo::ReadContentFile(content, path, faults)) return *text;
    report.AddAll(faults);
    return {};
}

void CheckXml(const std::string& path, const std::string& text, Report& report) {
    pugi::xml_document doc;
    const pugi::xml_parse_result result = doc.load_buffer(text.data(), text.size());
    if (result) return;
    // The parser's offset is signed. A negative one converted straight to size_t would become a
    // huge position, so it is raised to 0, the start of the text.
    const auto offset = static_cast<std::size_t>(std::max<std::ptrdiff_t>(result.offset, 0));
    report.Add({path, Zarvo::JsonLines::LineOfOffset(text, offset),
                std::string("malformed XML: ") + result.description()});
}

// What the assembled game asks of the content: every phrase key its pages ask for (from the
// components that say which they need) and every sprite its pages, templates and effects
// draw. Empty when the rest of the content is too broken for the game to assemble.
struct GameNeeds {
    std::vector<std::string> phraseKeys;
    std::set<std::string> sprites;
};

// Builds the full game scene on stand-alone services (a store in memory, silent audio, a fake
// clock) and then asks its components what they use. The services are declared before the scene
// because it is handed references to them and has to be destroyed first. Keys and sprites pass
// through sets, so one used by ten components is checked once.
GameNeeds WhatTheGameNeeds(const host::Resources& content) {
    host::MemoryKeyValueStore store;
    host::SilentAudio audio;
    const host::FakeClock clock;
    host::FixedPlatform platform;
    host::SandboxBilling billing({});
    // Our own advertisements too, so their phrases are checked with the rest.
    host::HouseAds ads;
    std::set<std::string> keys;
    GameNeeds needs;
    {
        // The game's own log lines while it assembles are not the check's: what it would
        // warn about, the check reports as faults in its own words.
        const host::ScopedMemoryLog quiet;
        // Declared after `quiet`, so it is destroyed before it, and what the scene logs while it
        // is torn down stays out of the output too.
        host::Scene scene(0);
        const GameServices services{store, audio, clock, platform, billing, &ads};
        if (!BuildGameScene(scene, content, services, GameSceneOptions{0, false, {}}).empty())
            return {};
        for (const host::Component* component : scene.FindAll<host::Component>(true)) {
            // This is a cast across to an interface, not down to a known class: a component of any
            // type joins the phrase check by also inheriting INeedLocalization.
            if (const auto* localized = dynamic_cast<const Zarvo::INeedLocalization*>(component)) {
                for (std::string& key : localized->RequriedLocalizationKeys())
                    keys.insert(std::move(key));
            }
            std::string sprite;
            if (const auto* image = dynamic_cast<const host::UIImage*>(component)) {
                sprite = image->sprite;
            } else if (const auto* sr = dynamic_cast<const host::SpriteRenderer*>(component)) {
                sprite = sr->sprite;
            } else if (const auto* ps = dynamic_cast<const host::ParticleSystem*>(component)) {
                sprite = ps->sprite;
            }
            // A component that draws nothing by name leaves the string empty. Such a name would
            // later be reported as the missing file "sprites/.svg".
            if (!sprite.empty()) needs.sprites.insert(sprite);
        }
    }
    Zarvo::Level::ResetRegistry();
    needs.phraseKeys.assign(keys.begin(), keys.end());
    return needs;
}

// Every file below the root, as content paths, sorted.
std::vector<std::string> AllFiles(const fs::path& root) {
    std::vector<std::string> out;
    std::error_code ec;
    // The error_code overloads keep the walk from throwing: a root that cannot be opened gives an
    // empty list, and an error on the way ends the loop with the files found so far.
    for (auto it = fs::recursive_directory_iterator(root, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (it->is_regular_file(ec))
            out.push_back(fs::relative(it->path(), root, ec).generic_string());
    }
    // Directory order is unspecified, so without sorting the same faults could be printed in a
    // different order on another machine.
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace

// The order of the steps matters twice: later checks use what earlier ones have read, and faults
// are printed in the order they are added.
ContentCheck CheckContent(const std::string& contentDir) {
    const host::FolderResources content(contentDir);
    Report report{contentDir, {}, {}, {}};
    const TemplateCatalogue templates;
    // Holds `templates` by reference and is copied into the catalogue, so `templates` has to live
    // as long as the catalogue is in use, here to the end of the function.
    const auto hasTemplate = [&templates](std::string_view name) { return templates.Has(name); };

    std::vector<ContentFault> faults;
    Zarvo::LevelCatalogue catalogue;
    catalogue.hasTemplate = hasTemplate;
    const std::string chips(Zarvo::DesignerTables::kChipsPath);
    const std::string blocks(Zarvo::DesignerTables::kBlocksPath);
    const std::string parameters(Zarvo::DesignerTables::kParametersPath);
    // The chip and block tables have to be in the catalogue before ReadLevels is given it. The
    // chips are used a second time further down, by the match tables.
    catalogue.chipInfos = Zarvo::DesignerTables::ParseChipInfos(Text(content, chips, report), chips,
                                                                faults, hasTemplate);
    catalogue.blockInfos =
        Zarvo::DesignerTables::ParseBlockInfos(Text(content, blocks, report), blocks, faults);
    // Filled only because the parser needs somewhere to write; the check wants its faults and does
    // not read the values.
    Zarvo::ProjectParameters tuning;
    Zarvo::DesignerTables::ParseProjectParameters(Text(content, parameters, report), parameters,
                                                  tuning, faults);
    const auto levels = Zarvo::BoardContent::ReadLevels(content, catalogue, faults);
    // Faults from Text went into the report at once, so a table that cannot be read is listed
    // ahead of everything gathered in `faults`.
    report.AddAll(faults);
    // Read once more with a designer's eye: what the game would build but nobody meant.
    for (const auto& level : levels) {
        const std::optional<std::string> text = content.LoadText(level.file);
        if (!text) continue;
        std::vector<ContentFault> again;  // the same faults as above
        Zarvo::LevelReview review;
        Zarvo::LevelFile::Parse(*text, level.file, catalogue, again, &review);
        report.AddAll(review.faults);
        for (const ContentFault& w : review.warnings)
            report.Warn(w);
    }
    const GameNeeds needs = WhatTheGameNeeds(content);
    report.AddAll(Zarvo::LanguageCatalogue::Check(content, needs.phraseKeys));
    {
        // The match tables as the session reads them, against the chips read above.
        std::vector<ContentFault> tables;
        const std::string combinations(Zarvo::MatchTables::kCombinationsPath);
        const std::string mixes(Zarvo::MatchTables::kMixesPath);
        // Unlike Text, this skips the parser when the file cannot be read, so the reader's own
        // fault is all that is reported for it.
        if (auto text = Zarvo::ReadContentFile(content, combinations, tables))
            Zarvo::MatchTables::ParseCombinations(*text, combinations, catalogue.chipInfos, tables);
        if (auto text = Zarvo::ReadContentFile(content, mixes, tables))
            Zarvo::MatchTables::ParseMixes(*text, mixes, catalogue.chipInfos, tables);
        report.AddAll(tables);
    }
    // Every picture the game draws, decoded as the renderer decodes it.
    if (content.ListFiles("sprites", "").empty())
        report.Add({"sprites", 0, "the folder is missing or holds no pictures"});
    // Looks only for presence, first as .svg and then as .png; the pictures themselves are decoded
    // in the walk over all files below. When both are missing the fault names the .svg path.
    for (const std::string& name : needs.sprites) {
        const std::string base = "sprites/" + name;
        if (!content.LoadText(base + ".svg") && !content.LoadText(base + ".png"))
            report.Add({base + ".svg", 0,
                        "the game draws sprite '" + name + "', but there is no such file"});
    }
    // The same rule as in the loop above, as a yes or no answer for the store, the wheel and the
    // map, which name sprites in their own files.
    const auto hasSprite = [&content](std::string_view name) {
        const std::string base = "sprites/" + std::string(name);
        return content.LoadText(base + ".svg").has_value() ||
               content.LoadText(base + ".png").has_value();
    };
    report.AddAll(Zarvo::CheckStoreContent(content, hasSprite));
    {
        std::vector<ContentFault> wheel;
        std::vector<ContentFault> ignored;  // the store's own faults are reported above
        // A missing store file is read here as an empty object, so the wheel table still gets its
        // own check.
        const Zarvo::StoreCatalogue store = Zarvo::StoreCatalogue::Parse(
            content.LoadText(Zarvo::StoreCatalogue::kPath).value_or("{}"), ignored);
        const std::string path(Zarvo::SpinWheelTable::kPath);
        Zarvo::SpinWheelTable::Parse(
            Text(content, path, report), wheel,
            [&store](std::string_view id) { return store.FindItem(id) != nullptr; }, hasSprite);
        report.AddAll(wheel);
    }

    {
        Zarvo::MapChapterChecks checks;
        checks.hasSprite = hasSprite;
        // A level number given twice is its own fault, named above: the map counts it once.
        std::set<int> numbers;
        for (const auto& level : levels) {
            // The level number is the leading digits of the file name: "12.json" gives 12, and so
            // do "012.json" and "12b.json", since from_chars stops at the first character that is
            // no digit. A name with no leading number, such as "boss.json", gives an error and is
            // not counted.
            const std::string stem = fs::path(level.file).stem().string();
            int number = 0;
            const auto [end, error] =
                std::from_chars(stem.data(), stem.data() + stem.size(), number);
            if (error == std::errc() && end != stem.data()) numbers.insert(number);
        }
        checks.levelCount = static_cast<int>(numbers.size());
        std::vector<ContentFault> map;
        Zarvo::MapChapters::Load(content, map, checks);
        report.AddAll(map);
    }

    // Files with a check of their own above. The walk below passes over them, otherwise their
    // faults would be listed twice. A new special check should add its path here.
    std::set<std::string> done{chips,
                               blocks,
                               parameters,
                               std::string(Zarvo::LanguageCatalogue::kPath),
                               std::string(Zarvo::StoreCatalogue::kPath),
                               std::string(Zarvo::SandboxSettings::kPath),
                               std::string(Zarvo::SpinWheelTable::kPath),
                               std::string(Zarvo::MapChapters::kPath),
                               std::string(Zarvo::MatchTables::kCombinationsPath),
                               std::string(Zarvo::MatchTables::kMixesPath)};
    // The sounds are made from their recipes: without the file the game is silent.
    if (!content.LoadText(Zarvo::SoundBank::kRecipesPath))
        Text(content, Zarvo::SoundBank::kRecipesPath, report);
    for (const auto& level : levels)
        done.insert(level.file);
    // All files are listed, and all of them count towards fileCount, including those the loop
    // below skips.
    const std::vector<std::string> files = AllFiles(contentDir);
    for (const std::string& file : files) {
        if (done.contains(file) || file.starts_with("languages/")) continue;
        const std::string ext = fs::path(file).extension().string();
        // Other kinds of file are neither read nor reported.
        if (ext != ".json" && ext != ".xml" && ext != ".svg" && ext != ".png") continue;
        const std::string text = Text(content, file, report);
        // Only the profile settings and sound recipes fill this. Their parsers write finished
        // lines, which is why they are given the displayed path while the others get the plain
        // one.
        std::vector<std::string> found;
        if (file == Zarvo::ProfileSettings::kPath) {
            Zarvo::ProfileSettings::Parse(text, report.Display(file), found);
        } else if (file == "sounds/recipes.json") {
            Zarvo::SoundRecipes::Parse(text, report.Display(file), found);
        } else if (ext == ".json") {
            std::vector<ContentFault> syntax;
            // Constructing the reader is the whole syntax check: it writes its faults into
            // `syntax`, and the object is not used afterwards.
            const Zarvo::JsonReader syntaxOnly(text, file, syntax);
            report.AddAll(syntax);
        } else if (ext == ".png") {
            if (const std::string fault = host::sdl::SpriteFault(text, false); !fault.empty())
                report.Add({file, 0, fault});
        } else {
            CheckXml(file, text, report);
            // Well-formed XML may still be no picture the renderer can draw.
            if (ext == ".svg" && file.starts_with("sprites/") && !text.empty()) {
                // Empty text is left out above because CheckXml has already reported it: a
                // document without a root element is malformed.
                if (const std::string fault = host::sdl::SpriteFault(text, true); !fault.empty())
                    report.Add({file, 0, fault});
            }
        }
        report.AddText(file, found);
    }

    // The order is that of ContentCheck's fields. The last three are all std::size_t, so swapping
    // two of them would still compile and print wrong counts.
    return {std::move(report.lines), std::move(report.warnings), report.files.size(), levels.size(),
            files.size()};
}

int RunCheckContent(const std::string& contentDir, std::ostream& out, std::ostream& err) {
    std::error_code ec;
    // With an error_code, a path that cannot be examined counts as no folder instead of throwing.
    if (!fs::is_directory(contentDir, ec)) {
        err << "match3 check-content: content folder " << contentDir << " does not exist\n";
        return 2;
    }
    const ContentCheck report = CheckContent(contentDir);
    const std::size_t warned = report.warnings.size();
    // A tail for either summary line: nothing for 0, ", 1 warning" for 1, ", 3 warnings" for 3.
    const std::string warnings =
        warned == 0 ? "" : ", " + std::to_string(warned) + (warned == 1 ? " warning" : " warnings");
    if (report.faults.empty()) {
        // Warnings go to `err` even when the check passes, so `out` carries nothing but the
        // summary.
        for (const std::string& line : report.warnings)
            err << line << "\n";
        out << "check-content: " << contentDir << " is fine: " << report.levels << " levels, "
            << report.fileCount << " files, no faults" << warnings << "\n";
        return 0;
    }
    for (const std::string& line : report.faults)
        err << line << "\n";
    for (const std::string& line : report.warnings)
        err << line << "\n";
    err << "check-content: " << report.faults.size() << " fault"
        << (report.faults.size() == 1 ? "" : "s") << " in " << report.faultyFiles << " file"
        << (report.faultyFiles == 1 ? "" : "s") << warnings << "\n";
    return 1;
}

// Warnings are dropped here: they do not stop the game, and check-content shows them.
int RefuseBrokenContent(const std::string& contentDir, std::ostream& err) {
    std::error_code ec;
    if (!fs::is_directory(contentDir, ec)) return 0;  // the command says so in its own words
    const ContentCheck report = CheckContent(contentDir);
    if (report.faults.empty()) return 0;
    for (const std::string& line : report.faults)
        err << line << "\n";
    err << "match3: the content has " << report.faults.size() << " fault"
        << (report.faults.size() == 1 ? "" : "s")
        << "; the game does not start (match3 check-content lists them too)\n";
    return 1;
}

namespace {

// The running program told apart from any other build: its size and last change, read from
// the process's own executable; empty where there is no such file to read.
std::string ProgramStamp() {
    std::error_code ec;
    // This link to the running executable is provided by Linux. Where it does not exist the read
    // fails and the stamp is empty.
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return {};
    const auto size = fs::file_size(self, ec);
    if (ec) return {};
    const auto time = fs::last_write_time(self, ec);
    if (ec) return {};
    // In nanoseconds as 64 bits: some libraries count file times in a wider type.
    const auto nanoseconds =
        std::chrono::duration_cast<std::chrono::nanoseconds>(time.time_since_epoch()).count();
    // A file of 5000 bytes last changed at 7 nanoseconds gives "5000 7". Rebuilding the program
    // normally changes at least the time.
    return std::to_string(static_cast<unsigned long long>(size)) + " " +
           std::to_string(static_cast<long long>(nanoseconds));
}

}  // namespace

int RefuseBrokenContent(const std::string& contentDir, std::ostream& err, const fs::path& passed,
                        const std::string& fingerprint) {
    const std::string program = ProgramStamp();
    if (program.empty()) return RefuseBrokenContent(contentDir, err);
    // One line holding both the content's fingerprint and the program's stamp. It is compared as a
    // whole, so a change to either one brings the full check back.
    const std::string key = "match3-content-check 1 " + fingerprint + " " + program;
    std::ifstream in(passed);
    std::string last;
    // If the file is missing, `last` stays empty and cannot equal the key, which starts with fixed
    // text; the check then runs as on a first start.
    std::getline(in, last);
    if (last == key) return 0;
    const int refused = RefuseBrokenContent(contentDir, err);
    // A refusal is not recorded, so the next start with the same content checks and reports again.
    // A failed write goes unnoticed and costs no more than another check.
    if (refused == 0) {
        std::ofstream out(passed, std::ios::trunc);
        out << key << "\n";
    }
    return refused;
}

}  // namespace app
