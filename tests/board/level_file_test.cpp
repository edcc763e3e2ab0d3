/*
 * Parses level texts held in the test itself and checks both results of the parser: the profile
 * and the list of faults. Well-formed texts must give every field without a fault, while broken
 * ones must give a fault with the right message, file and line. The two results are independent,
 * as a text with faults can still yield a profile. Every parse goes through one helper with a
 * small catalogue, which decides the chip and block names that count as known.
 */
#include "board/level_file.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Zarvo {
namespace {

using Utils::int2;
using Utils::Side;

// The tests depend on these entries: "Bomb" is unknown because it is missing here, and the last
// value of the two blocks differs because a Block refuses a chip while a Branch keeps the one in
// its cell.
LevelCatalogue Catalogue() {
    LevelCatalogue c;
    c.chipInfos = {{"SimpleChip", "SimpleChip", true, ""},
                   {"Stone", "Stone", false, ""},
                   {"Sugar", "Sugar", false, ""}};
    c.blockInfos = {{"Block", "Block", "", 3, false}, {"Branch", "Branch", "", 1, true}};
    return c;
}

// Keeps both results together, since a profile that is present does not mean that the list of
// faults is empty.
struct Parsed {
    std::optional<LevelProfile> profile;
    std::vector<ContentFault> faults;
};

// The path is only a label here, as the text is passed in directly; the faults carry it back as
// their file.
Parsed Parse(const std::string& text, LevelCatalogue catalogue = Catalogue()) {
    Parsed p;
    p.profile = LevelFile::Parse(text, "levels/007.json", catalogue, p.faults);
    return p;
}

// Returns null for a hole or a position off the board. The pointer leads into the profile's own
// slots, so the profile must outlive it, and tests that follow it directly must name a cell that
// exists.
const SlotSettings* Cell(const LevelProfile& p, int x, int y) {
    for (const SlotSettings& s : p.slots) {
        if (s.position == int2(x, y)) return &s;
    }
    return nullptr;
}

TEST(LevelFile, ReadsEveryFieldOfTheProfileAndItsCells) {
    const Parsed p = Parse(R"({
  "name": "Stepping stones",
  "levelID": 31,
  "colorCount": 5,
  "target": "SugarDrop",
  "limitation": "Time",
  "limit": 90,
  "firstStarScore": 500, "secondStarScore": 900, "thirdStarScore": 1400,
  "stonePortion": 0.25,
  "targetSugarDropsCount": 2,
  "targetColorCount": 12,
  "ai_difficult": 0.4,
  "countOfEachTargetCount": [1, 2, 3],
  "legend": {"T": {"chip": "Stone", "generator": true}},
  "board": [
    "+ * T",
    "3 # S",
    "D _ E"
  ],
  "gravity": [
    ". . .",
    "> # v",
    ". . ."
  ],
  "cells": [
    {"at": [0, 1], "teleport": [1, 0], "tags": ["SugarDrop", "Lane"], "color_id": 2},
    {"at": [2, 0], "gravity": "BottomLeft"}
  ],
  "wall_vertical": [[2, 2]],
  "wall_horizontal": [[0, 1]]
})");
    // Printed one by one before the assertion below can end the test, so a failure shows what the
    // parser objected to.
    for (const ContentFault& f : p.faults)
        ADD_FAILURE() << f.ToString();
    ASSERT_TRUE(p.profile);
    const LevelProfile& l = *p.profile;
    EXPECT_EQ(l.levelID, 31);
    EXPECT_EQ(l.width, 3);
    EXPECT_EQ(l.height, 3);
    EXPECT_EQ(l.colorCount, 5);
    EXPECT_EQ(l.target, FieldTarget::SugarDrop);
    EXPECT_EQ(l.limitation, Limitation::Time);
    EXPECT_EQ(l.limit, 90);
    EXPECT_EQ(l.thirdStarScore, 1400);
    EXPECT_FLOAT_EQ(l.stonePortion, 0.25f);
    EXPECT_EQ(l.targetSugarDropsCount, 2);
    EXPECT_EQ(l.targetColorCount, 12);
    EXPECT_FLOAT_EQ(l.ai_difficult, 0.4f);
    // The text gives three numbers; the remaining three of the six stay 0.
    EXPECT_EQ(l.countOfEachTargetCount, (std::array<std::int32_t, 6>{1, 2, 3, 0, 0, 0}));
    EXPECT_EQ(l.wall_vertical, std::vector<int2>{int2(2, 2)});
    EXPECT_EQ(l.wall_horizontal, std::vector<int2>{int2(0, 1)});
    // Reading order: top row first, left to right; the hole is no cell.
    ASSERT_EQ(l.slots.size(), 8u);
    // Nine positions less the hole leave eight cells. The top row takes indices 0 to 2, the middle
    // row only 3 and 4 because of its hole, and the bottom row 5 to 7, so index 7 is (2, 0).
    EXPECT_EQ(l.slots[0].position, int2(0, 2));
    EXPECT_EQ(l.slots[3].position, int2(0, 1));
    EXPECT_EQ(l.slots[7].position, int2(2, 0));

    EXPECT_TRUE(Cell(l, 0, 2)->generator);
    EXPECT_EQ(Cell(l, 0, 2)->chip, "SimpleChip");
    // Both '+' and '*' make a generator, but '*' leaves the chip name empty where '+' sets
    // "SimpleChip".
    EXPECT_TRUE(Cell(l, 1, 2)->generator);
    EXPECT_EQ(Cell(l, 1, 2)->chip, "");
    EXPECT_EQ(Cell(l, 2, 2)->chip, "Stone");  // from the legend
    EXPECT_TRUE(Cell(l, 2, 2)->generator);
    const SlotSettings* lane = Cell(l, 0, 1);
    EXPECT_EQ(lane->color_id, 2);  // the override wins over the board's 3
    // This direction comes from the '>' in the gravity picture: an entry under "cells" replaces
    // only the keys it names, and this one does not name gravity.
    EXPECT_EQ(lane->gravity, Side::Right);
    EXPECT_EQ(lane->teleport, int2(1, 0));
    EXPECT_EQ(lane->tags, (std::vector<std::string>{"SugarDrop", "Lane"}));
    EXPECT_EQ(Cell(l, 2, 1)->gravity, Side::Bottom);
    EXPECT_EQ(Cell(l, 0, 0)->chip, "Sugar");
    EXPECT_EQ(Cell(l, 1, 0)->chip, "");
    // The tag comes from the board character 'E' alone, as the entry for this cell sets nothing
    // but its gravity.
    EXPECT_TRUE(Cell(l, 2, 0)->HasTag("SugarDrop"));
    EXPECT_EQ(Cell(l, 2, 0)->gravity, Side::BottomLeft);
    EXPECT_EQ(Cell(l, 1, 1), nullptr);
}

TEST(LevelFile, BuiltInCharactersForBlockersAndJelly) {
    const Parsed p = Parse(R"({"target": "Jelly", "board": ["+ j J", "X K 1"],
                              "cells": [{"at": [0, 0], "block_level": 3},
                                        {"at": [2, 0], "block_type": "Branch"}]})");
    for (const ContentFault& f : p.faults)
        ADD_FAILURE() << f.ToString();
    ASSERT_TRUE(p.profile);
    EXPECT_EQ(Cell(*p.profile, 1, 1)->jelly_level, 1);
    EXPECT_EQ(Cell(*p.profile, 2, 1)->jelly_level, 2);
    EXPECT_EQ(Cell(*p.profile, 0, 0)->block_type, "Block");
    // The character 'X' picks the block and the entry under "cells" sets its level, so the two
    // sources are combined in one cell.
    EXPECT_EQ(Cell(*p.profile, 0, 0)->block_level, 3);
    EXPECT_EQ(Cell(*p.profile, 0, 0)->chip, "");
    EXPECT_EQ(Cell(*p.profile, 1, 0)->block_type, "Branch");
    EXPECT_EQ(Cell(*p.profile, 1, 0)->chip, "SimpleChip");
    // A cage named without a level over a colour chip: one layer, the chip kept.
    EXPECT_EQ(Cell(*p.profile, 2, 0)->block_type, "Branch");
    EXPECT_EQ(Cell(*p.profile, 2, 0)->block_level, 1);
    EXPECT_EQ(Cell(*p.profile, 2, 0)->color_id, 1);
}

TEST(LevelFile, EachFaultNamesItsLine) {
    struct Case {
        const char* what;
        std::string text;
        int line;
        const char* message;
    };
    const std::vector<Case> cases = {
        {"malformed", "{\n  \"board\": [\"+ +\"],\n  \"limit\": 20,\n}\n", 4, "malformed JSON"},
        {"unknown chip",
         "{\n\"board\": [\"+ +\"],\n\"cells\": [\n  {\"at\": [1, 0], \"chip\": \"Bomb\"}\n]}", 4,
         "unknown chip kind \"Bomb\""},
        {"too large", "{\"board\": [\n\"+ + + + + + + + + + + + +\"\n]}", 1, "larger than 12 x 12"},
        {"colour out of range", "{\"colorCount\": 4,\n\"board\": [\n\"+ +\",\n\"5 .\"]}", 4,
         "colour 5 is out of range"},
        {"teleport to a hole",
         "{\"board\": [\"+ +\", \"_ #\"],\n\"cells\": [\n{\"at\": [0, 0], \"teleport\": [1, 0]}]}",
         3, "not on the board"},
        {"unknown character", "{\"board\": [\n\"+ +\",\n\"? .\"]}", 3,
         "unknown board character '?'"},
        {"ragged rows", "{\"board\": [\n\"+ +\",\n\". . .\"]}", 3, "has 3 cells"},
        {"unknown key", "{\"board\": [\"+\"],\n\"stonePortio\": 0.2}", 2,
         "unknown key \"stonePortio\""},
        {"key twice", "{\"board\": [\"+\"],\n\"limit\": 5,\n\"limit\": 6}", 3, "given twice"},
        {"bad target", "{\"board\": [\"+\"],\n\"target\": \"Jellies\"}", 2, "unknown target"},
        {"no generator", "{\"board\": [\". .\"]}", 1, "no generator"},
        {"override on a hole",
         "{\"board\": [\"+ #\"],\n\"cells\": [{\"at\": [1, 0], \"generator\": true}]}", 2,
         "is not on the board"},
        {"wall off the board", "{\"board\": [\"+ +\"],\n\"wall_vertical\": [[5, 0]]}", 2,
         "wall at cell (5, 0)"},
        {"stars go down",
         "{\"board\": [\"+\"],\n\"firstStarScore\": 900, \"secondStarScore\": 800}", 2,
         "must not go down"},
        {"sugar target without exits",
         "{\"board\": [\"+\"],\n\"target\": \"SugarDrop\",\n\"targetSugarDropsCount\": 2}", 2,
         "no cell is an exit"},
        {"block holding a chip",
         "{\"board\": [\"+\", \"X\"],\n\"cells\": [{\"at\": [0, 0], \"chip\": \"Stone\"}]}", 2,
         "cannot hold a chip"},
        {"jelly on the wrong target", "{\"board\": [\"+\",\n\"j\"]}", 2,
         "only shown on levels with target Jelly"},
        {"bad gravity text",
         "{\"board\": [\"+\"],\n\"cells\": [{\"at\": [0, 0], \"gravity\": \"Down\"}]}", 2,
         "unknown gravity \"Down\""},
        {"gravity on a hole", "{\"board\": [\"+ #\"],\n\"gravity\": [\n\". <\"]}", 3, "on a hole"},
        {"number where text", "{\"board\": [\"+\"],\n\"limit\": \"twenty\"}", 2,
         "must be a whole number"},
        {"number too large for a double", "{\"board\": [\"+\"],\n\"limit\": 1e400}", 2,
         "the number '1e400' is too large to read"},
        {"nested past any sense",
         "{\"board\": [\"+\"],\n\"x\": " + std::string(50000, '[') + std::string(50000, ']') + "}",
         2, "nested deeper than 64 levels"},
    };
    for (const Case& c : cases) {
        const Parsed p = Parse(c.text);
        bool found = false;
        // A text may cause other faults as well; these are skipped. Every fault that does match
        // has to carry the expected file and line, not just the first.
        for (const ContentFault& f : p.faults) {
            if (f.message.find(c.message) == std::string::npos) continue;
            found = true;
            EXPECT_EQ(f.file, "levels/007.json") << c.what;
            EXPECT_EQ(f.line, c.line) << c.what << ": " << f.ToString();
        }
        EXPECT_TRUE(found) << c.what << ": no fault mentions \"" << c.message << "\"";
    }
}

TEST(LevelFile, AnUnreadableStarScoreIsNotComparedThroughItsDefault) {
    for (const char* key : {"firstStarScore", "secondStarScore", "thirdStarScore"}) {
        std::string text = R"({"board": ["+"], "firstStarScore": 500, "secondStarScore": 900,
                               "thirdStarScore": 1400})";
        // Finds the colon after the key. The value starts two characters later, past the space,
        // and runs to the next comma or brace, so for the first key the three characters of 500
        // are replaced. The number 1e300 still fits a double, so it is refused for not being a
        // usable whole number, not for being unreadable.
        const std::size_t at = text.find(':', text.find(key));
        text.replace(at + 2, text.find_first_of(",}", at) - at - 2, "1e300");
        const Parsed p = Parse(text);
        // Exactly one fault: a second one about the order of the scores would mean that a default
        // had been compared in place of the unread value.
        ASSERT_EQ(p.faults.size(), 1u) << key << ": " << p.faults.back().ToString();
        EXPECT_EQ(p.faults[0].message, "\"" + std::string(key) + "\" must be a whole number");
    }
}

TEST(LevelFile, ABoardPastTheLargestSizeIsRefusedBeforeItsCellsAreRead) {
    // Rows of unknown characters: read cell by cell they would each be a fault.
    for (const auto& [rows, row] :
         {std::pair{13, std::string(12, '?')}, std::pair{3, std::string(3000, '?')}}) {
        // The first pair is one row too many at the full width of 12, the second has few rows that
        // are far too wide, so each limit is tested by itself.
        std::string text = "{\"board\": [";
        for (int i = 0; i < rows; ++i)
            text += (i ? ",\"" : "\"") + row + "\"";
        const Parsed p = Parse(text + "]}");
        // One fault in total shows that the size was checked first; reading the 13 rows of 12
        // would have added up to 156 more.
        ASSERT_EQ(p.faults.size(), 1u) << p.faults.back().ToString();
        EXPECT_NE(p.faults[0].message.find("larger than 12 x 12"), std::string::npos)
            << p.faults[0].ToString();
        EXPECT_FALSE(p.profile);
    }
}

TEST(LevelFile, AFaultyFileStillGivesWhatCouldBeRead) {
    const Parsed p = Parse("{\"board\": [\"+ +\"], \"limit\": -3, \"colorCount\": 9}");
    // One fault for each bad value: the parser goes on after the first instead of stopping there.
    EXPECT_EQ(p.faults.size(), 2u);
    ASSERT_TRUE(p.profile);
    EXPECT_EQ(p.profile->limit, 30);  // the default stays
    EXPECT_EQ(p.profile->colorCount, 6);
    // No profile comes back when there is nothing to build on: here the outermost value is a list,
    // and in the next line the object has no board.
    EXPECT_FALSE(Parse("[1, 2]").profile);
    EXPECT_FALSE(Parse("{\"limit\": 3}").profile);  // no board
}

}  // namespace
}  // namespace Zarvo
