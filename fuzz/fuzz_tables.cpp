// Every designer table: the first byte picks the table, the rest is its text.
#include "board/designer_tables.hpp"
#include "grid/project_parameters.hpp"
#include "map/map_chapters.hpp"
#include "match/match_tables.hpp"
#include "profile/profile_settings.hpp"
#include "services/app_services_settings.hpp"
#include "services/sound_recipes.hpp"
#include "store/store_catalogue.hpp"
#include "wheel/spin_wheel_table.hpp"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

// The list the combinations and mixes are parsed against. It is built on the first call and
// returned by reference, so later inputs share it.
const std::vector<Zarvo::SessionAssistant::ChipInfo>& Chips() {
    static const std::vector<Zarvo::SessionAssistant::ChipInfo> chips = {
        {"SimpleChip", "SimpleChip", true, ""}, {"Stone", "Stone", false, ""}};
    return chips;
}

// Accepts names of even length: "Weed" (4) and the empty name pass, "Jam" (3) does not. Both
// outcomes stay reachable without any content on disk, and an input gives the same result on every
// run.
bool Known(std::string_view name) {
    return name.size() % 2 == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // An empty input has no byte to pick a table with, and size - 1 would wrap round to a huge
    // length. A single byte is fine: its table gets empty text.
    if (size == 0) return 0;
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    std::vector<Zarvo::ContentFault> faults;
    std::vector<std::string> lines;
    // The divisor must match the number of cases, or a new case would never be reached. Bytes 0,
    // 12 and 24 all pick the chips; 256 values over 12 leave cases 0 to 3 with 22 bytes each and
    // the others with 21.
    switch (data[0] % 12) {
        case 0:
            Zarvo::DesignerTables::ParseChipInfos(text, "chips.json", faults, Known);
            break;
        case 1:
            Zarvo::DesignerTables::ParseBlockInfos(text, "blocks.json", faults);
            break;
        case 2: {
            // Made anew for each input, so nothing written by an earlier parse can affect this
            // one.
            Zarvo::ProjectParameters parameters;
            Zarvo::DesignerTables::ParseProjectParameters(text, "project_parameters.json",
                                                          parameters, faults);
            break;
        }
        case 3:
            Zarvo::MatchTables::ParseCombinations(text, "combinations.json", Chips(), faults);
            break;
        case 4:
            Zarvo::MatchTables::ParseMixes(text, "mixes.json", Chips(), faults);
            break;
        case 5:
            Zarvo::StoreCatalogue::Parse(text, faults, Known);
            break;
        case 6:
            Zarvo::SandboxSettings::Parse(text, faults);
            break;
        case 7:
            Zarvo::SpinWheelTable::Parse(text, faults, Known, Known);
            break;
        case 8: {
            Zarvo::MapChapterChecks checks;
            checks.hasSprite = Known;
            checks.levelCount = 45;
            Zarvo::MapChapters::Parse(text, faults, checks);
            break;
        }
        case 9:
            Zarvo::AppServicesSettings::Parse(text, faults);
            break;
        case 10:
            Zarvo::ProfileSettings::Parse(text, "profile.json", lines);
            break;
        case 11:
            Zarvo::SoundRecipes::Parse(text, "sounds/recipes.json", lines);
            break;
    }
    return 0;
}
