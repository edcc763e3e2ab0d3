/*
 * Turns the JSON text of a level into a LevelProfile and collects faults along the way, so one run
 * can report many of them. Single values and the legend are read first; the board rows then create
 * the cells, and gravity rows, cell overrides and walls refer to cells that already exist. The
 * finished cells are checked one by one and copied into the profile, and the level is checked as a
 * whole after that. A caller that passes a review gets further findings in it. A profile can come
 * back together with faults, so a result alone doesn't mean the level is in order.
 */
#include "board/level_file.hpp"

#include "board/json_reader.hpp"
#include "grid/utils.hpp"

#include <algorithm>
#include <array>
#include <deque>
#include <map>
#include <string>
#include <unordered_map>
#include <unordered_set>

namespace Zarvo {

namespace {

using nlohmann::json;
using Utils::int2;
using Utils::Side;

// Not in kGlyphs, because a hole makes no cell at all: ReadBoard skips it before looking anything
// up. Gravity rows accept it as filler, so a gravity row can repeat the board's holes.
constexpr std::string_view kHole = "#";

// The built-in board characters. Colours are authored logical colours 1..6.
struct Glyph {
    char symbol;
    const char* chip;
    // 0 names no colour and lets the game choose one.
    std::int32_t color;
    bool generator;
    const char* tag;
    std::int32_t jelly;
    // Empty for no blocker. FromGlyph gives a named one a single layer.
    const char* block;
    const char* jam;
};

// '_' is a cell that starts without a chip, while '#' is no cell. The legend can't redefine a
// character listed here, so adding one makes level files fail that already use it as a legend key.
constexpr Glyph kGlyphs[] = {
    {'.', "SimpleChip", 0, false, "", 0, "", ""},
    {'_', "", 0, false, "", 0, "", ""},
    {'1', "SimpleChip", 1, false, "", 0, "", ""},
    {'2', "SimpleChip", 2, false, "", 0, "", ""},
    {'3', "SimpleChip", 3, false, "", 0, "", ""},
    {'4', "SimpleChip", 4, false, "", 0, "", ""},
    {'5', "SimpleChip", 5, false, "", 0, "", ""},
    {'6', "SimpleChip", 6, false, "", 0, "", ""},
    {'S', "Stone", 0, false, "", 0, "", ""},
    {'D', "Sugar", 0, false, "", 0, "", ""},
    {'+', "SimpleChip", 0, true, "", 0, "", ""},
    {'*', "", 0, true, "", 0, "", ""},
    {'E', "SimpleChip", 0, false, "SugarDrop", 0, "", ""},
    {'j', "SimpleChip", 0, false, "", 1, "", ""},
    {'J', "SimpleChip", 0, false, "", 2, "", ""},
    {'X', "", 0, false, "", 0, "Block", ""},
    {'K', "SimpleChip", 0, false, "", 0, "Branch", ""},
    {'W', "", 0, false, "", 0, "Weed", ""},
    {'M', "SimpleChip", 0, false, "", 0, "", "Jam A"},
};

// ReadLegend uses this to refuse taken characters and ReadBoard to translate rows. The pointer
// refers to the constant table, so it stays valid for the whole run; null means the character
// isn't built in.
const Glyph* FindGlyph(char c) {
    for (const Glyph& g : kGlyphs) {
        if (g.symbol == c) return &g;
    }
    return nullptr;
}

SlotSettings FromGlyph(const Glyph& g, int2 at) {
    SlotSettings s(at);
    s.chip = g.chip;
    s.color_id = g.color;
    s.generator = g.generator;
    // The text fields are tested by their first character, so they must be "" when unused and
    // never null.
    if (*g.tag) s.tags.push_back(g.tag);
    s.jelly_level = g.jelly;
    s.block_type = g.block;
    if (*g.block) s.block_level = 1;
    s.jam = g.jam;
    return s;
}

// Covers the four straight directions. A diagonal can't be written in the gravity rows and needs
// the "gravity" key of a cell override or legend entry. '.' and '#' would give nullopt too, so the
// caller skips them first.
std::optional<Side> GravityGlyph(char c) {
    switch (c) {
        case 'v':
            return Side::Bottom;
        case '^':
            return Side::Top;
        case '<':
            return Side::Left;
        case '>':
            return Side::Right;
        default:
            return std::nullopt;
    }
}

// ReadGravityRows cuts the first five characters, "cell ", off this text to get "(2, 0)", so a
// change to the wording here must be matched there.
std::string Where(int2 c) {
    return "cell (" + std::to_string(c.x) + ", " + std::to_string(c.y) + ")";
}

// Lets authors space out their rows: "1 2 #" becomes "12#". Row widths and the column numbers in
// messages count the characters left after this.
std::string Strip(const std::string& row) {
    std::string out;
    for (char c : row) {
        if (c != ' ' && c != '\t') out += c;
    }
    return out;
}

// One cell while the file is read: its settings and the place that last defined it.
struct Cell {
    SlotSettings settings;
    // Starts as the pointer of the board row and becomes that of the override once one is applied.
    // Gravity rows leave it alone.
    std::string pointer;
};

// Serves a single Read: rows and slots are appended to members that are not cleared, so a second
// call would add them again. The reader and the catalogue are held by reference and must outlive
// this object; the review may be null.
class LevelReader {
  public:
    LevelReader(JsonReader& reader, const LevelCatalogue& catalogue, LevelReview* review)
        : r_(reader), catalogue_(catalogue), review_(review) {}

    std::optional<LevelProfile> Read();

  private:
    void ReadScalars();
    bool ReadBoard();
    void ReadLegend();
    void ReadGravityRows();
    void ReadOverrides();
    void ReadWalls(const char* key, std::vector<int2>& into);
    void ApplyCellKeys(const json& object, const std::string& pointer, SlotSettings& s);
    void CheckCell(const Cell& cell);
    void CheckLevel();
    std::string WhyNotPlayableWithoutGenerators() const;
    void Review();
    void ReviewTeleportLoops();
    void Note(std::vector<ContentFault>& into, std::string_view pointer, std::string message);
    const SessionAssistant::BlockInfo* FindBlock(const std::string& name) const;
    bool CanTakeChip(const SlotSettings& s) const;
    bool CanMatch(const SlotSettings& s) const;
    bool IsCell(int2 c) const { return cells_.contains(c); }

    JsonReader& r_;
    const LevelCatalogue& catalogue_;
    LevelReview* review_;
    LevelProfile profile_;
    // How many numbers a well-formed "countOfEachTargetCount" lists; -1 when it is absent.
    int targetCounts_ = -1;
    bool starsUnread_ = false;  // a star score was given but could not be read
    // Board rows after Strip, top row first. ReadGravityRows compares its own rows with their
    // count and lengths.
    std::vector<std::string> rows_;
    std::map<char, SlotSettings> legend_;
    // Runs from the top row down, so y falls from height - 1 to 0, whereas cells_ sorts by rising
    // y. Slots, faults and loop reports follow this order. It holds the same cells as cells_.
    std::vector<int2> order_;  // reading order
    // The comparator is a function pointer and must be passed in here, since a default-constructed
    // map would hold a null one. Holes have no entry, which is how IsCell tells them from cells.
    std::map<int2, Cell, bool (*)(const int2&, const int2&)> cells_{
        [](const int2& a, const int2& b) { return a.y != b.y ? a.y < b.y : a.x < b.x; }};
};

std::optional<LevelProfile> LevelReader::Read() {
    const json& root = r_.root();
    if (!r_.ExpectObject(root, "", "a level file")) return std::nullopt;
    r_.UnknownKeys(root, "",
                   {"name",
                    "notes",
                    "levelID",
                    "width",
                    "height",
                    "colorCount",
                    "targetColorCount",
                    "targetSugarDropsCount",
                    "firstStarScore",
                    "secondStarScore",
                    "thirdStarScore",
                    "stonePortion",
                    "target",
                    "limitation",
                    "limit",
                    "ai_difficult",
                    "countOfEachTargetCount",
                    "board",
                    "legend",
                    "gravity",
                    "cells",
                    "wall_vertical",
                    "wall_horizontal"});
    ReadScalars();
    // The legend has to be there before the board, because ReadBoard looks up its characters while
    // creating cells.
    ReadLegend();
    // Without a usable board there are no cells for the later steps to work on, so reading ends
    // here. Faults found so far are kept.
    if (!ReadBoard()) return std::nullopt;
    // Gravity rows come before the overrides, so a "gravity" key in "cells" replaces the direction
    // the row gave that cell.
    ReadGravityRows();
    ReadOverrides();
    ReadWalls("wall_vertical", profile_.wall_vertical);
    ReadWalls("wall_horizontal", profile_.wall_horizontal);
    // Settings are copied into the profile only now, as later changes in cells_ would not reach
    // the copies. CheckCell also needs the whole board present to judge teleport targets, and the
    // target and colour count from ReadScalars.
    for (int2 c : order_) {
        const Cell& cell = cells_.at(c);
        CheckCell(cell);
        profile_.slots.push_back(cell.settings);
    }
    // Works on profile_.slots, so it has to follow the loop that fills them.
    CheckLevel();
    if (review_) Review();
    return profile_;
}

// A key that is missing or can't be read leaves the profile's default in place and reading goes
// on. The later checks therefore see a usable value in each field, even when a fault was added.
void LevelReader::ReadScalars() {
    const json& root = r_.root();
    LevelProfile& p = profile_;
    constexpr std::int32_t kMaxInt = 1000000000;
    // The name and the notes are read for the type fault alone; their text is not kept in the
    // profile.
    if (auto v = r_.String(root, "", "name")) (void)v;
    if (auto v = r_.String(root, "", "notes")) (void)v;
    if (auto v = r_.Int(root, "", "levelID", -kMaxInt, kMaxInt)) p.levelID = *v;
    if (auto v = r_.Int(root, "", "colorCount", 2, 6)) p.colorCount = *v;
    if (auto v = r_.Int(root, "", "targetColorCount", 0, kMaxInt)) p.targetColorCount = *v;
    if (auto v = r_.Int(root, "", "targetSugarDropsCount", 0, 1000)) p.targetSugarDropsCount = *v;
    for (auto [key, score] : {std::pair{"firstStarScore", &p.firstStarScore},
                              std::pair{"secondStarScore", &p.secondStarScore},
                              std::pair{"thirdStarScore", &p.thirdStarScore}}) {
        // Int gives nullopt both for a missing key and for a bad value. Looking for the key tells
        // them apart: only a bad value sets starsUnread_, which switches off the order check in
        // CheckLevel.
        if (auto v = r_.Int(root, "", key, 0, kMaxInt)) {
            *score = *v;
        } else if (root.contains(key)) {
            starsUnread_ = true;
        }
    }
    if (auto v = r_.Number(root, "", "stonePortion", 0.0f, 1.0f)) p.stonePortion = *v;
    if (auto v = r_.Number(root, "", "ai_difficult", -1e6f, 1e6f)) p.ai_difficult = *v;
    if (auto v = r_.Int(root, "", "limit", 1, 100000)) p.limit = *v;
    if (auto v = r_.String(root, "", "target")) {
        if (auto t = ParseFieldTarget(*v)) {
            p.target = *t;
        } else {
            r_.Fault("/target", "unknown target \"" + *v +
                                    "\"; use None, Jelly, Block, Color, SugarDrop or Jam");
        }
    }
    if (auto v = r_.String(root, "", "limitation")) {
        if (auto l = ParseLimitation(*v)) {
            p.limitation = *l;
        } else {
            r_.Fault("/limitation", "unknown limitation \"" + *v + "\"; use Moves or Time");
        }
    }
    if (const auto it = root.find("countOfEachTargetCount"); it != root.end()) {
        // A list shorter than six passes here. With [5, 5, 0, 3] the first four counts are filled,
        // the other two keep their defaults, and targetCounts_ becomes 4, which Review then
        // reports. Seven numbers are refused at once.
        const bool list = it->is_array() && it->size() <= 6 &&
                          std::all_of(it->begin(), it->end(), [](const json& n) {
                              // The type is tested first because get throws on a value that isn't
                              // a number. Comparing as long long keeps a number too big for 32
                              // bits from being cut down before its range is checked.
                              return n.is_number_integer() && n.get<long long>() >= 0 &&
                                     n.get<long long>() <= 100000;
                          });
        if (!list) {
            r_.Fault("/countOfEachTargetCount",
                     "\"countOfEachTargetCount\" must list six whole numbers, 0 or more: one "
                     "per authored colour 1 to 6");
        } else {
            targetCounts_ = static_cast<int>(it->size());
            for (std::size_t i = 0; i < it->size(); ++i)
                p.countOfEachTargetCount[i] = (*it)[i].get<std::int32_t>();
        }
    }
}

// A bad entry is skipped and the rest are still read. If the board uses the skipped character,
// ReadBoard reports it once more as unknown.
void LevelReader::ReadLegend() {
    const json& root = r_.root();
    const auto it = root.find("legend");
    if (it == root.end() || !r_.ExpectObject(*it, "/legend", "\"legend\"")) return;
    for (const auto& [key, value] : it->items()) {
        const std::string pointer = JsonReader::Child("/legend", key);
        // size() counts bytes, so a letter outside ASCII, which takes two or more in UTF-8, is
        // refused as well. That fits the board, which is read one byte per cell.
        if (key.size() != 1 || key[0] == ' ' || key[0] == '\t') {
            r_.Fault(pointer, "legend key \"" + key + "\" must be a single visible character");
            continue;
        }
        // The hole needs its own test, as FindGlyph doesn't know it.
        if (std::string_view(kHole) == key || FindGlyph(key[0])) {
            r_.Fault(pointer, "legend character '" + key + "' is already a built-in character");
            continue;
        }
        if (!r_.ExpectObject(value, pointer, "a legend entry")) continue;
        // A cell override's "at" would be silently dropped here: the character's places on
        // the board say where it goes.
        if (value.contains("at"))
            r_.Fault(JsonReader::Child(pointer, "at"),
                     "a legend entry takes no \"at\": its character stands wherever the board "
                     "writes it (use \"cells\" to change one cell)");
        // Starts from default settings, not from a built-in character, and has no position yet;
        // ReadBoard sets that for each place the character stands. ApplyCellKeys counts "at" as a
        // known key, which is why it is reported separately above.
        SlotSettings s;
        ApplyCellKeys(value, pointer, s);
        legend_[key[0]] = s;
    }
}

// False means no board could be built. Unknown characters or a wrong "width" add faults but still
// give true, so the rest of the level can be checked in the same run.
bool LevelReader::ReadBoard() {
    const json& root = r_.root();
    const auto it = root.find("board");
    if (it == root.end()) {
        r_.Fault("", "the level has no \"board\"");
        return false;
    }
    // The order matters: only a list that isn't empty may be walked, and each row must be text
    // before the loop below can take it as a string.
    if (!it->is_array() || it->empty() ||
        !std::all_of(it->begin(), it->end(), [](const json& v) { return v.is_string(); })) {
        r_.Fault("/board", "\"board\" must be a list of text rows, top row first");
        return false;
    }
    // A board past the largest size is refused before anything else is read of it, so a
    // huge file costs no more than its parse.
    const auto tooLarge = [this](std::size_t width, std::size_t height) {
        r_.Fault("/board", "the board is " + std::to_string(width) + " x " +
                               std::to_string(height) + " cells, larger than " +
                               std::to_string(LevelProfile::maxSize) + " x " +
                               std::to_string(LevelProfile::maxSize));
        return false;
    };
    const auto maxSize = static_cast<std::size_t>(LevelProfile::maxSize);
    for (const json& row : *it) {
        rows_.push_back(Strip(row.get<std::string>()));
        // Checked row by row, so reading stops at the first row that is too long. The message then
        // gives that row's width, not the first one's.
        if (rows_.back().size() > maxSize) return tooLarge(rows_.back().size(), it->size());
    }
    if (rows_.size() > maxSize) return tooLarge(rows_.front().size(), rows_.size());
    const auto width = rows_.front().size();
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        // The first row sets the width for the others. A single uneven row ends the reading,
        // because its columns could no longer be matched to cells.
        if (rows_[i].size() != width) {
            r_.Fault(JsonReader::Child("/board", i), "board row " + std::to_string(i + 1) +
                                                         " has " + std::to_string(rows_[i].size()) +
                                                         " cells, the first row has " +
                                                         std::to_string(width));
            return false;
        }
    }
    profile_.width = static_cast<std::int32_t>(width);
    profile_.height = static_cast<std::int32_t>(rows_.size());
    // Happens when the rows hold nothing but blanks: they are all equally long after Strip, so the
    // check above lets them through.
    if (width == 0) {
        r_.Fault("/board", "the board rows are empty");
        return false;
    }
    // The rows decide the size. "width" and "height" are optional and only compared with them, so
    // a wrong number is reported but never used.
    if (auto w = r_.Int(root, "", "width", 0, 1000); w && *w != profile_.width)
        r_.Fault("/width", "\"width\" is " + std::to_string(*w) + " but the board rows have " +
                               std::to_string(profile_.width) + " cells");
    if (auto h = r_.Int(root, "", "height", 0, 1000); h && *h != profile_.height)
        r_.Fault("/height", "\"height\" is " + std::to_string(*h) + " but the board has " +
                                std::to_string(profile_.height) + " rows");

    for (std::size_t row = 0; row < rows_.size(); ++row) {
        const std::string pointer = JsonReader::Child("/board", row);
        for (std::size_t col = 0; col < width; ++col) {
            const char ch = rows_[row][col];
            // Rows are written from the top but y counts from the bottom, so the row index is
            // turned round. On a board of 9 rows, row 0 gets y = 8 and row 8 gets y = 0.
            // ReadGravityRows must use the same formula.
            const int2 at(static_cast<std::int32_t>(col),
                          profile_.height - 1 - static_cast<std::int32_t>(row));
            if (ch == kHole[0]) continue;
            SlotSettings s(at);
            if (const Glyph* g = FindGlyph(ch)) {
                s = FromGlyph(*g, at);
            } else if (auto l = legend_.find(ch); l != legend_.end()) {
                // Replaces the whole of s, position included, so the position has to be set again
                // afterwards.
                s = l->second;
                s.position = at;
            } else {
                // No cell is made for an unknown character, so the place acts as a hole from here
                // on. An override or teleport aimed at it gets a fault of its own.
                r_.Fault(pointer, "unknown board character '" + std::string(1, ch) + "' in row " +
                                      std::to_string(row + 1) + ", column " +
                                      std::to_string(col + 1) + " (add it to \"legend\")");
                continue;
            }
            order_.push_back(at);
            cells_.emplace(at, Cell{s, pointer});
        }
    }
    return true;
}

// Gravity rows must match the board in number and in length. A row of the wrong length is skipped
// while the others still apply; a wrong number of rows drops them all.
void LevelReader::ReadGravityRows() {
    const json& root = r_.root();
    const auto it = root.find("gravity");
    if (it == root.end()) return;
    if (!it->is_array() || it->size() != rows_.size() ||
        !std::all_of(it->begin(), it->end(), [](const json& v) { return v.is_string(); })) {
        r_.Fault("/gravity", "\"gravity\" must be text rows of the board's shape (" +
                                 std::to_string(rows_.size()) + " rows)");
        return;
    }
    for (std::size_t row = 0; row < rows_.size(); ++row) {
        const std::string pointer = JsonReader::Child("/gravity", row);
        const std::string line = Strip((*it)[row].get<std::string>());
        if (line.size() != rows_[row].size()) {
            r_.Fault(pointer, "gravity row " + std::to_string(row + 1) + " has " +
                                  std::to_string(line.size()) + " cells, the board row has " +
                                  std::to_string(rows_[row].size()));
            continue;
        }
        for (std::size_t col = 0; col < line.size(); ++col) {
            const char ch = line[col];
            const int2 at(static_cast<std::int32_t>(col),
                          profile_.height - 1 - static_cast<std::int32_t>(row));
            // '.' leaves the cell as it is and doesn't reset it. A legend entry with gravity Left
            // keeps Left under '.', but 'v' turns it to Bottom.
            if (ch == '.' || ch == kHole[0]) continue;
            const auto side = GravityGlyph(ch);
            if (!side) {
                r_.Fault(pointer, "unknown gravity character '" + std::string(1, ch) +
                                      "' (use v ^ < > or . for the default)");
                continue;
            }
            auto cell = cells_.find(at);
            if (cell == cells_.end()) {
                r_.Fault(pointer, "gravity '" + std::string(1, ch) + "' on a hole at " +
                                      Where(at).substr(5));
                continue;
            }
            cell->second.settings.gravity = *side;
        }
    }
}

// Changes cells that the board has already made and can't add one in a hole. An entry that can't
// be used is reported and skipped, and the following ones are still read.
void LevelReader::ReadOverrides() {
    const json& root = r_.root();
    const auto it = root.find("cells");
    if (it == root.end()) return;
    if (!it->is_array()) {
        r_.Fault("/cells", "\"cells\" must be a list of cell overrides");
        return;
    }
    // Maps each overridden cell to the pointer of its first entry, so that a second one can name
    // the first one's line.
    std::map<int2, std::string, bool (*)(const int2&, const int2&)> seen{
        [](const int2& a, const int2& b) { return a.y != b.y ? a.y < b.y : a.x < b.x; }};
    for (std::size_t i = 0; i < it->size(); ++i) {
        const std::string pointer = JsonReader::Child("/cells", i);
        const json& entry = (*it)[i];
        if (!r_.ExpectObject(entry, pointer, "a cell override")) continue;
        const auto at = entry.find("at");
        if (at == entry.end()) {
            r_.Fault(pointer, "a cell override needs \"at\": [x, y]");
            continue;
        }
        const auto c = r_.Coord(*at, JsonReader::Child(pointer, "at"));
        if (!c) continue;
        auto cell = cells_.find(*c);
        if (cell == cells_.end()) {
            r_.Fault(JsonReader::Child(pointer, "at"),
                     Where(*c) + " is not on the board (a hole or outside it)");
            continue;
        }
        // The second entry is dropped whole and the first stays in force; the two are not merged.
        if (auto [prev, fresh] = seen.emplace(*c, pointer); !fresh) {
            r_.Fault(pointer, Where(*c) + " is overridden twice (also on line " +
                                  std::to_string(r_.Line(prev->second)) + ")");
            continue;
        }
        ApplyCellKeys(entry, pointer, cell->second.settings);
        // Faults found later in this cell now point to the override's line, even when the value at
        // fault came from the board row.
        cell->second.pointer = pointer;
    }
}

// Shared by legend entries and cell overrides. Keys that are absent or can't be read leave s as it
// was, so an override changes just what it names: {"at": [0, 0], "color_id": 2} on a 'j' cell
// keeps the jelly and the chip.
void LevelReader::ApplyCellKeys(const json& o, const std::string& p, SlotSettings& s) {
    r_.UnknownKeys(o, p,
                   {"at", "gravity", "generator", "teleport", "chip", "color_id", "jelly_level",
                    "jam", "block_type", "block_level", "tags"});
    if (auto v = r_.String(o, p, "gravity")) {
        const auto side = ParseSide(*v);
        // Side::Null is turned down too, so a file can't use this key to leave a cell without a
        // direction.
        if (!side || *side == Side::Null) {
            r_.Fault(JsonReader::Child(p, "gravity"),
                     "unknown gravity \"" + *v +
                         "\"; use Top, Bottom, Left, Right or a diagonal such as BottomLeft");
        } else {
            s.gravity = *side;
        }
    }
    if (auto v = r_.Bool(o, p, "generator")) s.generator = *v;
    if (const auto t = o.find("teleport"); t != o.end()) {
        // null takes away a teleport that a legend entry gave the cell, whereas leaving the key
        // out keeps it.
        if (t->is_null()) {
            s.teleport = int2::Null;
        } else if (auto c = r_.Coord(*t, JsonReader::Child(p, "teleport"))) {
            s.teleport = *c;
        }
    }
    if (auto v = r_.String(o, p, "chip")) s.chip = *v;
    // A wide range, only to stop absurd numbers. The real limit is the level's colour count, which
    // CheckCell applies; block_level below is handled the same way with the blocker's own level
    // count.
    if (auto v = r_.Int(o, p, "color_id", 0, 100)) s.color_id = *v;
    if (auto v = r_.Int(o, p, "jelly_level", 0, 2)) s.jelly_level = *v;
    if (auto v = r_.String(o, p, "jam")) s.jam = *v;
    if (auto v = r_.String(o, p, "block_type")) s.block_type = *v;
    if (auto v = r_.Int(o, p, "block_level", 0, 100)) s.block_level = *v;
    // Naming a blocker on a bare cell means one layer of it, as its letter would.
    if (!s.block_type.empty() && s.block_level == 0 && !o.contains("block_level"))
        s.block_level = 1;
    // The list replaces the old one. An override that gives tags to an 'E' cell must repeat
    // "SugarDrop", or the cell is no longer an exit.
    if (auto v = r_.Strings(o, p, "tags")) s.tags = *v;
}

// CheckLevel asks this only for a board without generators. It returns the first reason found, as
// the end of a sentence, or an empty string when the chips on the board are enough.
std::string LevelReader::WhyNotPlayableWithoutGenerators() const {
    const LevelProfile& p = profile_;
    const auto count = [&p](auto pred) {
        return static_cast<std::int32_t>(std::count_if(p.slots.begin(), p.slots.end(), pred));
    };
    const std::int32_t matchable = count([this](const SlotSettings& s) { return CanMatch(s); });
    if (matchable < 3)
        return "it starts with " + std::to_string(matchable) +
               (matchable == 1 ? " chip" : " chips") + " that can match, too few for a move";
    if (p.target == FieldTarget::Color) {
        // The sum can't overflow: ReadScalars allows at most six counts of up to 100000, 600000 in
        // all. Counts of 20 and 15 ask for 35 chips, so a board that starts with 30 fails.
        std::int32_t asked = 0;
        for (std::int32_t n : p.countOfEachTargetCount)
            asked += n;
        if (asked > matchable)
            return "the target asks for " + std::to_string(asked) +
                   " coloured chips, the board starts with " + std::to_string(matchable);
    }
    if (p.target == FieldTarget::SugarDrop) {
        const std::int32_t drops = count([](const SlotSettings& s) { return s.chip == "Sugar"; });
        if (drops < p.targetSugarDropsCount)
            return "the target asks for " + std::to_string(p.targetSugarDropsCount) +
                   " sugar drops, the board places " + std::to_string(drops) +
                   " and no generator releases more";
    }
    return "";
}

// Writes to the review's lists, while r_.Fault writes to the faults that Parse was given. Both use
// the same pointers to find the line.
void LevelReader::Note(std::vector<ContentFault>& into, std::string_view pointer,
                       std::string message) {
    into.push_back({r_.file(), r_.Line(pointer), std::move(message)});
}

// Uses review_ without a test, so it may run only when there is one. It needs the final cells and
// walls and therefore comes last in Read.
void LevelReader::Review() {
    if (profile_.target != FieldTarget::SugarDrop) {
        for (int2 c : order_) {
            const Cell& cell = cells_.at(c);
            if (cell.settings.chip == "Sugar")
                Note(review_->faults, cell.pointer,
                     Where(c) +
                         ": a sugar drop on a level whose target is not SugarDrop: no "
                         "match, blast or exit removes it, so it stays for good");
        }
    }
    // -1 stands for a list that is absent or was refused in ReadScalars, so a refused one isn't
    // reported a second time.
    if (targetCounts_ >= 0 && targetCounts_ != 6)
        Note(review_->faults, "/countOfEachTargetCount",
             "\"countOfEachTargetCount\" lists " + std::to_string(targetCounts_) +
                 " numbers; it takes six, one per authored colour 1 to 6");

    // A move needs three chips in a line (or a 2 x 2 square) to swap into.
    std::unordered_set<int2> open;
    for (int2 c : order_) {
        if (CanTakeChip(cells_.at(c).settings)) open.insert(c);
    }
    const bool line = std::any_of(open.begin(), open.end(), [&open](int2 c) {
        // Looking only right and up from c is enough, since each line or square is found from its
        // lowest or leftmost cell. Cells (2, 0), (3, 0) and (4, 0) are found with c = (2, 0):
        // has(1, 0) and has(2, 0) are both true.
        const auto has = [&open, c](int x, int y) { return open.contains(c + int2(x, y)); };
        return (has(1, 0) && has(2, 0)) || (has(0, 1) && has(0, 2)) ||
               (has(1, 0) && has(0, 1) && has(1, 1));
    });
    if (order_.empty()) {
        // The board without cells is a fault of its own.
    } else if (open.size() < 3) {
        Note(review_->faults, "/board",
             "the board can never hold a move: only " + std::to_string(open.size()) +
                 (open.size() == 1 ? " cell" : " cells") + " can take a chip");
    } else if (!line) {
        Note(review_->faults, "/board",
             "the board can never hold a move: no three cells in a row or column (nor a 2 x 2 "
             "square) can take a chip");
    }
    ReviewTeleportLoops();
}

// Chips follow each cell's gravity and teleport; a path of those that comes back to where it
// started keeps its chips moving for as long as it has a gap, so the board never settles.
void LevelReader::ReviewTeleportLoops() {
    using Utils::Side;
    // Nine flags for each cell, indexed by the value of Side, so those values must stay below 9. A
    // new entry starts with all flags false.
    std::unordered_map<int2, std::array<bool, 9>> walls;
    const auto wall = [&walls](int2 c, Side side) {
        walls[c][static_cast<std::size_t>(side)] = true;
    };
    // A vertical wall stands on the left edge of its cell. It is marked from both sides: [3, 2]
    // sets Left on (3, 2) and Right on (2, 2). Horizontal walls do the same with the bottom edge.
    for (int2 c : profile_.wall_vertical) {
        wall(c, Side::Left);
        wall(c + Side::Left, Side::Right);
    }
    for (int2 c : profile_.wall_horizontal) {
        wall(c, Side::Bottom);
        wall(c + Side::Bottom, Side::Top);
    }
    const auto walled = [&walls](int2 c, Side side) {
        const auto it = walls.find(c);
        return it != walls.end() && it->second[static_cast<std::size_t>(side)];
    };
    // As the board builder cuts links: a wall on either side of a straight link, or two walls
    // meeting at the corner of a diagonal one.
    const auto cut = [&walled](int2 c, Side side) {
        const int2 n = c + side;
        const Side h = Utils::SideHorizontal(side);
        const Side v = Utils::SideVertical(side);
        // A straight side has only one of the two parts. A diagonal such as BottomLeft splits into
        // Left and Bottom, and a single wall beside it doesn't cut it: c needs walls on both, or
        // the neighbour needs them on Right and Top.
        if (h == Side::Null || v == Side::Null)
            return walled(c, side) || walled(n, Utils::MirrorSide(side));
        return (walled(c, h) && walled(c, v)) ||
               (walled(n, Utils::MirrorSide(h)) && walled(n, Utils::MirrorSide(v)));
    };
    // The cells a chip can go to from c, at most two: the teleport's target and the neighbour
    // along gravity. Targets off the board and a teleport to itself are left out, as CheckCell
    // reports those, and this keeps cells_.at from being asked for a missing cell.
    const auto next = [&](int2 c) {
        std::vector<int2> out;
        const SlotSettings& s = cells_.at(c).settings;
        if (s.teleport != int2::Null && s.teleport != c && IsCell(s.teleport))
            out.push_back(s.teleport);
        if (s.gravity != Side::Null && IsCell(c + s.gravity) && !cut(c, s.gravity))
            out.push_back(c + s.gravity);
        return out;
    };
    // Cells of loops already reported. A loop with two teleports would otherwise be noted twice;
    // this way it is noted at the one that comes first in reading order.
    std::unordered_set<int2> reported;
    for (int2 from : order_) {
        const SlotSettings& s = cells_.at(from).settings;
        if (s.teleport == int2::Null || s.teleport == from || !IsCell(s.teleport)) continue;
        if (reported.contains(from)) continue;
        // Breadth first from the receiving cell, to find the shortest way back.
        std::unordered_map<int2, int2> cameFrom{{s.teleport, s.teleport}};
        std::deque<int2> queue{s.teleport};
        // Ends when the way back to the start is found or no cell is left. emplace accepts a cell
        // only once, so none is queued twice and the search ends even when it runs into some other
        // loop.
        while (!queue.empty() && !cameFrom.contains(from)) {
            const int2 c = queue.front();
            queue.pop_front();
            for (int2 n : next(c)) {
                if (cameFrom.emplace(n, c).second) queue.push_back(n);
            }
        }
        if (!cameFrom.contains(from)) continue;
        // Starts at 1 for the receiving cell, where the walk back stops without counting it. If
        // (0, 0) teleports to (0, 2) and gravity points down, the walk counts (0, 0) and (0, 1),
        // which makes a round of 3 cells.
        int length = 1;
        reported.insert(s.teleport);
        for (int2 c = from; c != s.teleport; c = cameFrom.at(c)) {
            reported.insert(c);
            ++length;
        }
        Note(review_->faults, cells_.at(from).pointer,
             Where(from) + ": teleport loop: a chip it sends to " + Where(s.teleport) +
                 " comes back to it (a round of " + std::to_string(length) +
                 " cells), so chips would circle for ever and the board never settles");
    }
}

// Asks whether the cell could hold a chip, not whether it has one now. Review uses it to find room
// for a move and CanMatch builds on it.
bool LevelReader::CanTakeChip(const SlotSettings& s) const {
    if (s.block_type.empty()) return true;
    // An unknown blocker is a fault of its own; the cell is not held against the board.
    const SessionAssistant::BlockInfo* info = FindBlock(s.block_type);
    return !info || info->chip;
}

// Needs a chip whose kind the catalogue marks as coloured, in a cell that can hold one. An unknown
// kind counts as unable to match, so it also lowers the count in WhyNotPlayableWithoutGenerators.
bool LevelReader::CanMatch(const SlotSettings& s) const {
    if (s.chip.empty() || !CanTakeChip(s)) return false;
    for (const auto& info : catalogue_.chipInfos) {
        if (info.name == s.chip) return info.color;
    }
    return false;
}

// The result points into the catalogue and is not owned by the caller. Null means the name is
// unknown, which callers have to test.
const SessionAssistant::BlockInfo* LevelReader::FindBlock(const std::string& name) const {
    for (const auto& info : catalogue_.blockInfos) {
        if (info.name == name) return &info;
    }
    return nullptr;
}

// Adds faults and changes nothing; one cell can get several. Each message carries the coordinates,
// because a fault from a board row has only the row's line to go by.
void LevelReader::CheckCell(const Cell& cell) {
    const SlotSettings& s = cell.settings;
    const std::string& at = cell.pointer;
    const std::string where = Where(s.position);
    if (!s.chip.empty()) {
        const bool known = std::any_of(catalogue_.chipInfos.begin(), catalogue_.chipInfos.end(),
                                       [&](const auto& info) { return info.name == s.chip; });
        if (!known) {
            std::string names;
            for (const auto& info : catalogue_.chipInfos)
                names += (names.empty() ? "" : ", ") + info.name;
            r_.Fault(at, where + ": unknown chip kind \"" + s.chip + "\" (known: " + names + ")");
        }
    }
    // With a colorCount of 4, colours 0 to 4 pass and a '5' or '6' on the board is reported here.
    if (s.color_id < 0 || s.color_id > profile_.colorCount)
        r_.Fault(at, where + ": colour " + std::to_string(s.color_id) +
                         " is out of range: the level has " + std::to_string(profile_.colorCount) +
                         " colours (1.." + std::to_string(profile_.colorCount) +
                         ", or 0 to let the game choose)");
    if (!s.block_type.empty()) {
        const SessionAssistant::BlockInfo* info = FindBlock(s.block_type);
        if (!info) {
            r_.Fault(at, where + ": unknown blocker \"" + s.block_type + "\"");
        } else {
            // The template is looked for only when the catalogue brings a function for it; without
            // one the question is left open.
            if (catalogue_.hasTemplate && !catalogue_.hasTemplate(info->contentName))
                r_.Fault(at, where + ": the blocker \"" + s.block_type +
                                 "\" has no template in the content pool, so it would not appear");
            // A levelCount of 0 sets no upper limit. With 3, level 4 is refused, and so is 0. The
            // max in the message keeps its range from reading "1..0".
            if (s.block_level < 1 || (info->levelCount > 0 && s.block_level > info->levelCount))
                r_.Fault(at, where + ": block_level " + std::to_string(s.block_level) +
                                 " is outside 1.." + std::to_string(std::max(info->levelCount, 1)) +
                                 " for \"" + s.block_type + "\"");
            if (!s.chip.empty() && !info->chip)
                r_.Fault(at, where + ": a \"" + s.block_type +
                                 "\" cannot hold a chip, so its chip would not appear");
        }
    }
    if (s.teleport != int2::Null) {
        if (s.teleport == s.position) {
            // Kept apart from the test below, which a cell pointing to itself would pass because
            // it is on the board.
            r_.Fault(at, where + ": teleports to itself");
        } else if (!IsCell(s.teleport)) {
            r_.Fault(at,
                     where + ": teleports to " + Where(s.teleport) + ", which is not on the board");
        }
    }
    const FieldTarget target = profile_.target;
    // This and the next two tests report features that belong to another target. CheckLevel covers
    // the reverse, a target whose feature is on no cell.
    if (s.jelly_level > 0 && target != FieldTarget::Jelly)
        r_.Fault(at, where + ": jelly is only shown on levels with target Jelly");
    if (s.HasTag("SugarDrop") && target != FieldTarget::SugarDrop)
        r_.Fault(at, where + ": a sugar-drop exit is only shown on levels with target SugarDrop");
    if (!s.jam.empty() && target != FieldTarget::Jam)
        r_.Fault(at, where + ": jam is only placed on levels with target Jam");
}

// Looks at what no single cell can show: star order, refilling, and whether the target can be
// found on the board. It reads the slots, not cells_, and returns nothing, so its faults don't
// keep Read from returning the profile.
void LevelReader::CheckLevel() {
    const LevelProfile& p = profile_;
    // Against a default standing in for an unreadable score the order would say nothing true.
    if (!starsUnread_ &&
        (p.secondStarScore < p.firstStarScore || p.thirdStarScore < p.secondStarScore))
        r_.Fault("/firstStarScore",
                 "star scores must not go down: " + std::to_string(p.firstStarScore) + ", " +
                     std::to_string(p.secondStarScore) + ", " + std::to_string(p.thirdStarScore));
    auto any = [&](auto pred) { return std::any_of(p.slots.begin(), p.slots.end(), pred); };
    // Reached when the rows hold nothing but holes or unknown characters. The generator test below
    // leaves such a board out, so it isn't blamed for that as well.
    if (p.slots.empty()) r_.Fault("/board", "the board has no cells");
    if (!p.slots.empty() && !any([](const SlotSettings& s) { return s.generator; })) {
        // A fixed-chip puzzle is fine as long as what the board starts with can be played.
        const std::string why = WhyNotPlayableWithoutGenerators();
        // Having no generator is a fault only together with a reason. Otherwise it is a warning,
        // which goes into the review and is lost when none was asked for.
        if (!why.empty()) {
            r_.Fault("/board",
                     "the board has no generator (+ or *), so it could never refill: " + why);
        } else if (review_) {
            Note(review_->warnings, "/board",
                 "the board has no generator (+ or *): it never refills, so it plays as a "
                 "fixed-chip puzzle");
        }
    }
    switch (p.target) {
        case FieldTarget::Jelly:
            if (!any([](const SlotSettings& s) { return s.jelly_level > 0; }))
                r_.Fault("/target", "target Jelly, but no cell has jelly");
            break;
        case FieldTarget::Block:
            // Only the blocker named "Block" counts for this target; a board with just "Branch" or
            // "Weed" cells gets the fault.
            if (!any([](const SlotSettings& s) { return s.block_type == "Block"; }))
                r_.Fault("/target", "target Block, but no cell has a Block");
            break;
        case FieldTarget::Color: {
            const auto& counts = p.countOfEachTargetCount;
            if (std::all_of(counts.begin(), counts.end(), [](std::int32_t n) { return n == 0; }))
                r_.Fault("/target",
                         "target Color, but \"countOfEachTargetCount\" asks for nothing");
            // Index i stands for colour i + 1, so the loop begins at the first colour the level
            // lacks. With a colorCount of 4 it looks at i = 4 and 5, which are colours 5 and 6.
            for (std::int32_t i = p.colorCount; i < 6; ++i) {
                if (counts[static_cast<std::size_t>(i)] > 0)
                    r_.Fault("/countOfEachTargetCount", "colour " + std::to_string(i + 1) +
                                                            " is asked for, but the level has " +
                                                            std::to_string(p.colorCount) +
                                                            " colours");
            }
            break;
        }
        case FieldTarget::SugarDrop:
            if (p.targetSugarDropsCount < 1)
                r_.Fault("/target",
                         "target SugarDrop needs \"targetSugarDropsCount\" of 1 or more");
            // Looks at the tag alone, so an 'E' on the board and an override with that tag count
            // alike.
            if (!any([](const SlotSettings& s) { return s.HasTag("SugarDrop"); }))
                r_.Fault("/target",
                         "target SugarDrop, but no cell is an exit (E or tag SugarDrop)");
            break;
        case FieldTarget::Jam:
            if (!any([](const SlotSettings& s) { return !s.jam.empty(); }))
                r_.Fault("/target", "target Jam, but no cell has jam");
            break;
        case FieldTarget::None:
            break;
    }
}

// Read calls this once for each direction with the list to fill. The cell named must exist, but
// the one across the wall may be a hole or off the board. Bad entries are skipped and the others
// kept.
void LevelReader::ReadWalls(const char* key, std::vector<int2>& into) {
    const json& root = r_.root();
    const auto it = root.find(key);
    if (it == root.end()) return;
    const std::string pointer = std::string("/") + key;
    if (!it->is_array()) {
        r_.Fault(pointer, std::string("\"") + key + "\" must be a list of [x, y] cells");
        return;
    }
    for (std::size_t i = 0; i < it->size(); ++i) {
        const std::string at = JsonReader::Child(pointer, i);
        const auto c = r_.Coord((*it)[i], at);
        if (!c) continue;
        if (!IsCell(*c)) {
            r_.Fault(at, "wall at " + Where(*c) + ", which is not on the board");
            continue;
        }
        into.push_back(*c);
    }
}

}  // namespace

// Gives nullopt when the JSON is malformed, the root isn't an object or no board can be built. In
// other cases the profile is returned by value, with or without faults, and holds no reference to
// the reader.
std::optional<LevelProfile> LevelFile::Parse(std::string_view text, const std::string& file,
                                             const LevelCatalogue& catalogue,
                                             std::vector<ContentFault>& faults,
                                             LevelReview* review) {
    JsonReader reader(text, file, faults);
    // The reader has already added the fault for malformed JSON, so nothing is reported here.
    if (!reader.ok()) return std::nullopt;
    return LevelReader(reader, catalogue, review).Read();
}

}  // namespace Zarvo
