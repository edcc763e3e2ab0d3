/*
 * Loads the board's content in a fixed order: first the designer tables, because the level files
 * are parsed against the catalogue built from them, then the levels, which end up as children of a
 * "Levels" node. Faults go into one shared list and do not stop the load, so a single run reports
 * as many as it can find. ReadLevels also checks that the numbers in the file names run 1, 2, 3
 * without gaps. Only an entry without faults hands its profile on to its Level.
 */
#include "board/board_content.hpp"

#include "board/designer_tables.hpp"
#include "board/level.hpp"
#include "grid/project_parameters.hpp"
#include "host/node.hpp"
#include "host/resources.hpp"
#include "host/scene.hpp"
#include "services/content_assistant.hpp"
#include "session/session_assistant.hpp"

#include <cctype>
#include <map>
#include <memory>

namespace Zarvo {

namespace {

// The level number a file name begins with ("levels/007-jelly.json" -> 7), or nullopt.
std::optional<long> NumberOf(const std::string& path) {
    // Without a slash rfind gives npos, and npos + 1 wraps to 0, so the whole path is taken as the
    // name.
    const std::string name = path.substr(path.rfind('/') + 1);
    // At most six digits are read, which keeps the number within the range of long, so stol below
    // cannot throw.
    std::size_t digits = 0;
    while (digits < name.size() && digits < 6 &&
           std::isdigit(static_cast<unsigned char>(name[digits])))
        ++digits;
    if (digits == 0) return std::nullopt;
    return std::stol(name.substr(0, digits));
}

// The file a level of `number` would have ("levels/007.json").
std::string LevelPath(long number) {
    // Padded to at least three digits, never cut: 7 gives "007", 1000 stays "1000".
    std::string digits = std::to_string(number);
    if (digits.size() < 3) digits.insert(0, 3 - digits.size(), '0');
    return std::string(BoardContent::kLevelsFolder) + "/" + digits + ".json";
}

}  // namespace

std::vector<BoardContent::LevelEntry> BoardContent::ReadLevels(const host::Resources& resources,
                                                               const LevelCatalogue& catalogue,
                                                               std::vector<ContentFault>& faults) {
    std::vector<LevelEntry> entries;
    // Maps each number to the first file that used it, so a duplicate can name the earlier file.
    std::map<long, std::string> numbers;
    long expected = 1;  // the number the next file should have
    const std::vector<std::string> files = resources.ListFiles(kLevelsFolder, ".json");
    if (files.empty())
        faults.push_back({std::string(kLevelsFolder), 0, "there are no level files"});
    for (const std::string& file : files) {
        // Every file adds an entry, faulty or not, so the entry count plus one is this file's
        // place in the list.
        const long position = static_cast<long>(entries.size()) + 1;
        LevelEntry entry{file, std::nullopt, false};
        // The length of the fault list before this file; any growth by the end of the loop body
        // marks the entry faulty, be it from the name, the reading or the parsing.
        const std::size_t before = faults.size();
        if (const auto number = NumberOf(file); !number) {
            faults.push_back({file, 0,
                              "the file name must begin with its level number, e.g. " +
                                  std::string(kLevelsFolder) + "/007.json"});
        } else if (auto [it, fresh] = numbers.emplace(*number, file); !fresh) {
            faults.push_back({file, 0,
                              "duplicate level number " + std::to_string(*number) + " (also " +
                                  it->second + ")"});
        } else if (*number > expected) {
            // A missing file is named once; the files after it are not each blamed for it.
            for (long missing = expected; missing < *number && missing < expected + 3; ++missing)
                faults.push_back({LevelPath(missing), 0,
                                  "level " + std::to_string(missing) +
                                      " has no file: levels are numbered 1, 2, 3 ... in "
                                      "file-name order, with no gaps"});
            // At most three missing levels are named one by one and the rest are summed up. With 2
            // expected and 9 found, levels 2, 3 and 4 get a fault each, then one fault covers 5 to
            // 8.
            if (*number - expected > 3)
                faults.push_back({file, 0,
                                  "levels " + std::to_string(expected + 3) + " to " +
                                      std::to_string(*number - 1) + " have no files either"});
            // Counting goes on from the number found, so only the first file after a gap is marked
            // faulty. Duplicates, names without a number and numbers below the expected one leave
            // `expected` as it was.
            expected = *number + 1;
        } else if (*number < expected) {
            faults.push_back({file, 0,
                              "is level " + std::to_string(position) +
                                  " in file-name order, but its name says level " +
                                  std::to_string(*number)});
        } else {
            expected = *number + 1;
        }
        // A file with a bad name is still read and parsed, so the faults in its contents show up
        // in the same run.
        if (const auto text = ReadContentFile(resources, file, faults))
            entry.profile = LevelFile::Parse(*text, file, catalogue, faults);
        entry.faulty = faults.size() != before;
        entries.push_back(std::move(entry));
    }
    return entries;
}

std::vector<ContentFault> BoardContent::Load(const host::Resources& resources, host::Scene& scene) {
    std::vector<ContentFault> faults;
    LevelCatalogue catalogue;
    // Has to be set before the chip table is parsed, which uses it too. Without a ContentAssistant
    // it stays unset and ParseChipInfos skips its template check.
    if (ContentAssistant* content = ContentAssistant::main)
        catalogue.hasTemplate = [content](std::string_view name) { return content->HasItem(name); };
    if (auto text = ReadContentFile(resources, DesignerTables::kChipsPath, faults))
        catalogue.chipInfos = DesignerTables::ParseChipInfos(
            *text, std::string(DesignerTables::kChipsPath), faults, catalogue.hasTemplate);
    if (auto text = ReadContentFile(resources, DesignerTables::kBlocksPath, faults))
        catalogue.blockInfos = DesignerTables::ParseBlockInfos(
            *text, std::string(DesignerTables::kBlocksPath), faults);
    // The file is read before ProjectParameters::main is tested, so an unreadable file is reported
    // even when there is nothing to fill.
    if (auto text = ReadContentFile(resources, DesignerTables::kParametersPath, faults);
        text && ProjectParameters::main)
        DesignerTables::ParseProjectParameters(*text, std::string(DesignerTables::kParametersPath),
                                               *ProjectParameters::main, faults);
    if (SessionAssistant* session = SessionAssistant::main) {
        session->chipInfos = catalogue.chipInfos;
        session->blockInfos = catalogue.blockInfos;
    }

    // Needs the finished catalogue, so it must come after the tables.
    const std::vector<LevelEntry> levels = ReadLevels(resources, catalogue, faults);
    host::Node* list = scene.CreateNode("Levels");
    for (const LevelEntry& entry : levels) {
        std::shared_ptr<LevelProfile> profile;
        // A faulty entry may still hold a parsed profile; it is held back here and the Level gets
        // a null pointer instead, while its child node keeps the place in the order.
        if (entry.profile && !entry.faulty)
            profile = std::make_shared<LevelProfile>(*entry.profile);
        list->CreateChild(entry.file)->AddComponent<Level>(std::move(profile));
    }
    // Destroyed only after every Level has been attached; outside authoring, later code must not
    // count on finding these nodes.
    if (!Level::authoring) list->Destroy();
    return faults;
}

}  // namespace Zarvo
