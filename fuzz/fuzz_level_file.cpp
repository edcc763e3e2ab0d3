// The level file: the reader the game and check-content share, with the designer's review.
#include "board/level_file.hpp"

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace {

Zarvo::LevelCatalogue Catalogue() {
    Zarvo::LevelCatalogue c;
    c.chipInfos = {{"SimpleChip", "SimpleChip", true, ""},
                   {"Stone", "Stone", false, ""},
                   {"Sugar", "Sugar", false, ""},
                   {"Weed", "Weed", false, ""}};
    c.blockInfos = {{"Block", "Block", "", 3, false},
                    {"Branch", "Branch", "", 1, true},
                    {"Jam", "Jam", "", 1, false}};
    // The answer hangs on the name's length alone, so inputs can reach both outcomes and a given
    // input repeats exactly: "Stone" (5) has a template, "Branch" (6) and an empty name have none.
    c.hasTemplate = [](std::string_view name) { return name.size() % 3 != 0; };
    return c;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Built on the first input and const from then on, so every input is parsed against the same
    // catalogue.
    static const Zarvo::LevelCatalogue catalogue = Catalogue();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<Zarvo::ContentFault> faults;
    Zarvo::LevelReview review;
    Zarvo::LevelFile::Parse(text, "levels/001.json", catalogue, faults, &review);
    return 0;
}
