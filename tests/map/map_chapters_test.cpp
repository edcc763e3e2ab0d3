/*
 * Parses small chapter tables held as JSON text and checks both the values read and the faults
 * reported. Table builds the text and lets a test swap its second chapter, while Known supplies
 * the two outside facts that the parser checks against: which sprites exist and how many levels
 * there are. Parse appends its complaints to the caller's vector and returns the table, so the
 * tests look at the two together. The good table comes first, then a list of broken ones, each
 * with its expected message and line.
 */
#include "map/map_chapters.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Zarvo {
namespace {

// Two small chapters of two and one buttons, every picture known.
std::string Table(const std::string& secondChapter = R"({"name": "b", "title": "chapter_b",
      "height": 1024, "ground": "g", "board": "bb", "path": "p",
      "buttons": [[0, 500]]})") {
    return R"({"mapSize": 1024, "friction": 12,
  "faces": {"None": "face_score", "Jelly": "face_jelly"},
  "locked": "face_locked",
  "stars": ["s1", "s2", "s3"],
  "chapters": [
    {"name": "a", "title": "chapter_a", "height": 2048, "ground": "g", "board": "ba", "path": "p",
     "buttons": [[-100, 200], [100, 400]],
     "scenery": [{"sprite": "tree", "x": 300, "y": 900, "width": 200, "height": 240, "flip": true},
                 {"sprite": "sign", "x": -300, "y": 100, "width": 400, "height": 140, "sign": true}]},
    )" + secondChapter +
           R"(
  ]
})";
}

MapChapterChecks Known(int levels) {
    MapChapterChecks checks;
    // Every name except "missing" counts as a sprite, so a case can provoke a picture fault with
    // that one word.
    checks.hasSprite = [](std::string_view name) { return name != "missing"; };
    checks.levelCount = levels;
    return checks;
}

TEST(MapChapters, ReadsTheChaptersTheirButtonsAndScenery) {
    std::vector<ContentFault> faults;
    const MapChapters table = MapChapters::Parse(Table(), faults, Known(3));
    // Stops the test here on a fault, since a faulty table has no chapters and the indexing below
    // would run past the end.
    ASSERT_TRUE(faults.empty()) << faults.front().ToString();
    EXPECT_FLOAT_EQ(table.friction, 12.0f);
    EXPECT_FLOAT_EQ(table.spawnOffset, 0.1f) << "the default";
    ASSERT_EQ(table.faces.size(), 2u);
    // Pins the order of the faces: by alphabet Jelly would come before None, but here it must come
    // second, as in the text.
    EXPECT_EQ(table.faces[1].first, FieldTarget::Jelly);
    EXPECT_EQ(table.faces[1].second, "face_jelly");
    EXPECT_EQ(table.stars[2], "s3");
    ASSERT_EQ(table.chapters.size(), 2u);
    const MapChapter& a = table.chapters[0];
    EXPECT_EQ(a.board, "ba");
    EXPECT_FLOAT_EQ(a.height, 2048.0f);
    ASSERT_EQ(a.buttons.size(), 2u);
    EXPECT_EQ(a.buttons[1], (host::Vector2{100.0f, 400.0f}));
    ASSERT_EQ(a.scenery.size(), 2u);
    EXPECT_TRUE(a.scenery[0].flip);
    EXPECT_FALSE(a.scenery[0].sign);
    EXPECT_TRUE(a.scenery[1].sign);
    EXPECT_EQ(a.scenery[1].size, (host::Vector2{400.0f, 140.0f}));
}

// Each fault is named on its line, and a table with any fault has no chapters: the map then
// shows nothing rather than levels in the wrong places.
TEST(MapChapters, EveryFaultIsNamedOnItsLineAndLeavesNoChapters) {
    struct Case {
        // Shown through SCOPED_TRACE, so a failure tells which case it came from.
        const char* what;
        std::string text;
        // Number of levels handed to the checks. The table's three buttons against 2 levels leave
        // level 3 without a level, and against 5 leave levels 4 and 5 without a button.
        int levels;
        std::string message;
        // Counted from 1 within the text. The button at 1500 in a chapter 1024 high is on the
        // second line of the replaced chapter, so 10 + 1 = 11.
        int line;
    };
    const std::vector<Case> cases = {
        {"malformed", "{\"chapters\": [\n", -1, "", 2},
        {"a picture that does not exist",
         Table(R"({"name": "b", "title": "t", "height": 1024, "ground": "missing", "board": "bb",
      "path": "p", "buttons": [[0, 500]]})"),
         -1, "no sprite \"missing\"", 10},
        {"a chapter of levels that do not exist", Table(), 2,
         "has buttons for levels 3 to 3, but there are only 2 levels", 12},
        {"levels without a button", Table(), 5, "levels 4 to 5 have no button on the map", 5},
        {"a button outside its chapter",
         Table(R"({"name": "b", "title": "t", "height": 1024, "ground": "g", "board": "bb",
      "path": "p", "buttons": [[0, 1500]]})"),
         -1, "a button outside its chapter", 11},
        {"a button that is no pair",
         Table(R"({"name": "b", "title": "t", "height": 1024, "ground": "g", "board": "bb",
      "path": "p", "buttons": [[0]]})"),
         -1, "a button is [x, y], two numbers", 11},
        {"two chapters of one name",
         Table(R"({"name": "a", "title": "t", "height": 1024, "ground": "g", "board": "bb",
      "path": "p", "buttons": [[0, 10]]})"),
         -1, "a second chapter named \"a\"", 10},
        {"an unknown key",
         Table(R"({"name": "b", "title": "t", "height": 1024, "ground": "g", "board": "bb",
      "path": "p", "buttons": [[0, 10]], "music": "x"})"),
         -1, "music", 11},
        {"a face for no kind of target",
         R"({"faces": {"Gold": "x"}, "locked": "l", "stars": ["a", "b", "c"],
  "chapters": [{"name": "a", "title": "t", "height": 1024, "ground": "g", "board": "b",
    "path": "p", "buttons": [[0, 10]]}]})",
         -1, "\"Gold\" is not a kind of target", 1},
        {"no chapters", R"({"faces": {"None": "x"}, "locked": "l", "stars": ["a", "b", "c"],
  "chapters": []})",
         -1, "\"chapters\" must list the map's chapters", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new vector for each case, so the first fault in it belongs to this text.
        std::vector<ContentFault> faults;
        MapChapterChecks checks = Known(c.levels);
        const MapChapters table = MapChapters::Parse(c.text, faults, checks);
        // Must stay an ASSERT: front() on an empty vector is undefined.
        ASSERT_FALSE(faults.empty());
        EXPECT_TRUE(table.chapters.empty());
        EXPECT_EQ(faults.front().file, "map/chapters.json");
        // The message needs only to contain the expected words, and just the first fault is
        // compared, so further faults after it do not fail a case.
        EXPECT_NE(faults.front().message.find(c.message), std::string::npos)
            << faults.front().ToString();
        EXPECT_EQ(faults.front().line, c.line) << faults.front().ToString();
    }
}

}  // namespace
}  // namespace Zarvo
