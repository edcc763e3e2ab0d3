/*
 * Runs the content check on scratch copies of the real content, damaged in known ways, and looks
 * for the expected path, line and message in its error text. ContentCopy supplies the folder,
 * Check runs the checker inside this process, and RunGame starts the built executable to see that
 * the same damage stops the game; both hand back an Outcome. A test makes its copy, edits the
 * files and only then runs, because a run sees what is on disk at that moment. The last tests
 * cover how the content folder is chosen and how a passed check is remembered.
 */
#include "app/check_content.hpp"

#include "app/content_dir.hpp"
#include "app/content_version.hpp"
#include "app/headless_play.hpp"
#include "host/resources.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace app {
namespace {

namespace fs = std::filesystem;

// A copy of the shipped content in a scratch folder, to break on purpose.
class ContentCopy {
  public:
    // The folder's name comes from the run's seed and the test's name, so two copies alive at once
    // in one test would be the same folder and the second would wipe the first. Keep one alive at
    // a time, as the loops below do by declaring it inside the body.
    ContentCopy() {
        root_ = fs::temp_directory_path() /
                ("match3-check-content-" +
                 std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Leftovers of a run that ended before its destructor go first: stray files would be
        // checked along with the rest, and the copy below, which is not told to overwrite, would
        // fail on files already there.
        fs::remove_all(root_);
        fs::copy(MATCH3_SOURCE_CONTENT, root_, fs::copy_options::recursive);
    }
    ~ContentCopy() { fs::remove_all(root_); }
    // A second owner would delete the same folder, and the first to go would leave the other
    // without its files.
    ContentCopy(const ContentCopy&) = delete;
    ContentCopy& operator=(const ContentCopy&) = delete;

    void Write(const std::string& file, const std::string& text) const {
        // The stream is a temporary, closed at the end of this statement, so a check on the next
        // line reads the whole text. It replaces a file that exists but makes no missing folder,
        // and binary mode keeps the newlines exactly as the expected line numbers count them.
        std::ofstream(root_ / file, std::ios::binary) << text;
    }
    // Gives the path in the form a fault begins with, so a test can append ":line: message" to it.
    // An empty name yields the root with a closing slash, ready for a file name to follow.
    std::string Path(const std::string& file) const { return (root_ / file).generic_string(); }
    const fs::path& root() const { return root_; }

  private:
    fs::path root_;
};

// The exit status is 0 for content without faults, 1 when there are faults and 2 when the folder
// does not exist; RunGame adds -1 for a game it could not start.
struct Outcome {
    int code;
    std::string out;
    std::string err;
};

// Faults begin with paths under the folder given here, so pass the same root that the expected
// messages are built from.
Outcome Check(const std::string& dir) {
    std::ostringstream out;
    std::ostringstream err;
    const int code = RunCheckContent(dir, out, err);
    return {code, out.str(), err.str()};
}

TEST(CheckContent, TheShippedContentIsClean) {
    const Outcome run = Check(MATCH3_SOURCE_CONTENT);
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_NE(run.out.find("no faults"), std::string::npos) << run.out;
    // A single newline means the summary is all there is: content without faults adds no line per
    // file.
    EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 1);
}

TEST(CheckContent, NamesFileAndLineOfEachFault) {
    const ContentCopy content;
    content.Write("levels/008.json",
                  "{\n"
                  "  \"colorCount\": 4,\n"
                  "  \"board\": [\n"
                  "    \"+ + +\",\n"
                  "    \"5 . .\"\n"
                  "  ],\n"
                  "  \"cells\": [\n"
                  "    {\"at\": [1, 0], \"chip\": \"MegaBomb\"},\n"
                  "    {\"at\": [2, 0], \"teleport\": [7, 7]}\n"
                  "  ]\n"
                  "}\n");
    content.Write("levels/009.json", "{\"board\": [\n\"+ + + + + + + + + + + + + +\"\n]}\n");
    // The number is what counts, not the spelling of the name: 09 and 009 are both level 9, so the
    // two files clash.
    content.Write("levels/09.json", "{\"board\": [\"+\"]}\n");
    content.Write("levels/010.json", "{\n  \"board\": [\"+\"],\n  \"limit\": 20,\n}\n");
    content.Write("profile.json", "{\"firstStartInventory\": [}\n");
    const Outcome run = Check(content.root().string());
    EXPECT_EQ(run.code, 1);
    EXPECT_EQ(run.out, "");
    for (const std::string& expected : {
             content.Path("levels/008.json") + ":5: cell (0, 0): colour 5 is out of range",
             content.Path("levels/008.json") + ":8: cell (1, 0): unknown chip kind \"MegaBomb\"",
             content.Path("levels/008.json") + ":9: cell (2, 0): teleports to cell (7, 7)",
             content.Path("levels/009.json") + ":1: the board is 14 x 1 cells, larger than 12 x 12",
             content.Path("levels/09.json") + ": duplicate level number 9",
             content.Path("levels/010.json") + ":4: malformed JSON",
             content.Path("profile.json") + ":1:",
         }) {
        EXPECT_NE(run.err.find(expected), std::string::npos) << "missing: " << expected << "\nin:\n"
                                                             << run.err;
    }
    // Five files were written and each has a fault, including both spellings of level 9. The
    // number of faults in front is left open, so a further message about one of these files does
    // not break the test.
    EXPECT_NE(run.err.find(" faults in 5 files\n"), std::string::npos) << run.err;
}

TEST(CheckContent, ABrokenTableAndAMissingTemplateAreFaults) {
    const ContentCopy content;
    // This table replaces the whole list of chips, so kinds that the untouched levels use
    // disappear with it; Glitter is added without a template to go with it.
    content.Write("chips.json",
                  "{\"chipInfos\": [\n"
                  "  {\"name\": \"SimpleChip\", \"contentName\": \"SimpleChip\"},\n"
                  "  {\"name\": \"Glitter\", \"contentName\": \"Glitter\", \"color\": false}\n"
                  "]}\n");
    content.Write("project_parameters.json", "{\"slot_offset\": -1}\n");
    content.Write("sprites/cell.svg", "<svg><g></svg>\n");
    const Outcome run = Check(content.root().string());
    EXPECT_EQ(run.code, 1);
    // Levels naming stones and sugar now name unknown kinds too.
    EXPECT_NE(run.err.find(content.Path("chips.json") + ":3: chip kind \"Glitter\": no template"),
              std::string::npos)
        << run.err;
    EXPECT_NE(run.err.find("unknown chip kind \"Stone\""), std::string::npos) << run.err;
    EXPECT_NE(run.err.find(content.Path("project_parameters.json") + ":1: \"slot_offset\""),
              std::string::npos)
        << run.err;
    EXPECT_NE(run.err.find(content.Path("sprites/cell.svg") + ":1: malformed XML"),
              std::string::npos)
        << run.err;
}

// The map names pictures and holds a button for every level: a picture gone and a level
// added without a button are faults, on the lines that name them.
TEST(CheckContent, TheMapIsCheckedAgainstTheSpritesAndTheLevels) {
    const ContentCopy content;
    fs::remove(content.root() / "sprites/board_seaside.svg");
    // Level 46 is a plain copy of level 45, sound in itself, so the only thing wrong with it is
    // that the map has no button for it.
    fs::copy_file(content.root() / "levels/045.json", content.root() / "levels/046.json");
    const Outcome run = Check(content.root().string());
    EXPECT_EQ(run.code, 1);
    std::ifstream in(content.root() / "map/chapters.json", std::ios::binary);
    const std::string map(std::istreambuf_iterator<char>(in), {});
    // Line numbers are worked out from the file itself, as one more than the newlines before the
    // fragment, so the map can be laid out anew without touching the test. The fragment has to
    // occur in the text, since the position found is used unchecked.
    const auto lineOf = [&map](const std::string& fragment) {
        return std::to_string(1 + std::count(map.begin(), map.begin() + map.find(fragment), '\n'));
    };
    for (const std::string& expected : {
             content.Path("map/chapters.json") + ":" + lineOf("\"board_seaside\"") +
                 ": no sprite \"board_seaside\"",
         }) {
        EXPECT_NE(run.err.find(expected), std::string::npos) << "missing: " << expected << "\nin:\n"
                                                             << run.err;
    }
    // With the picture back, the level without a button is named.
    std::ofstream(content.root() / "sprites/board_seaside.svg")
        << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"9\" height=\"16\" "
           "viewBox=\"0 0 9 16\"/>\n";
    // The copy is checked a second time after a small valid picture has taken the place of the
    // removed one; the extra level is still there from before.
    const Outcome again = Check(content.root().string());
    EXPECT_NE(again.err.find(content.Path("map/chapters.json") + ":" + lineOf("\"chapters\"") +
                             ": levels 46 to 46 have no button on the map"),
              std::string::npos)
        << again.err;
}

// The shipped phrase files, broken the ways a translator might break them.
TEST(CheckContent, LanguageFilesAreCheckedAgainstEnglishAndTheGame) {
    const ContentCopy content;
    const auto read = [&content](const std::string& file) {
        std::ifstream in(content.root() / file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const auto lineOf = [](const std::string& text, const std::string& fragment) {
        return std::to_string(1 +
                              std::count(text.begin(), text.begin() + text.find(fragment), '\n'));
    };
    std::string german = read("languages/German.xml");
    const std::size_t quit = german.find("<phrase key=\"button_quit\"");
    // Stops the test if the phrase has gone from the file, because the erase below would throw on
    // a position of npos.
    ASSERT_NE(quit, std::string::npos);
    // The newline goes with the phrase, so the phrases after it move up one line. That is why the
    // expected line is looked up further down in the edited text and not in the file as it was
    // read.
    german.erase(quit, german.find('\n', quit) + 1 - quit);
    content.Write("languages/German.xml", german);

    std::string french = read("languages/French.xml");
    const std::string level = "key=\"level_title\" text=\"";
    // The search for the placeholder starts at the level_title phrase, so a {level} in an earlier
    // phrase is left alone. The 7 is the length of "{level}".
    french.replace(french.find("{level}", french.find(level)), 7, "{niveau}");
    content.Write("languages/French.xml", french);

    std::string english = read("languages/English.xml");
    const std::string play = "<phrase key=\"button_play\" text=\"Play\"/>";
    // Only the phrase goes and its newline stays, unlike in the German file, so the other lines of
    // the English file keep their numbers.
    english.replace(english.find(play), play.size(), "");
    content.Write("languages/English.xml", english);
    content.Write("languages/Spanish.xml", "<phrases>\n  <phrase key=\"a\" text=\"b\">\n");

    const Outcome run = Check(content.root().string());
    EXPECT_EQ(run.code, 1);
    const std::string germanLine = lineOf(german, "<phrase key=\"button_restart\"");
    for (const std::string& expected : {
             content.Path("languages/German.xml") + ":" + germanLine +
                 ": the key \"button_quit\" is missing (languages/English.xml:",
             content.Path("languages/French.xml") + ":" + lineOf(french, level) +
                 ": the phrase of \"level_title\" has the placeholders {niveau}",
             content.Path("languages/English.xml") +
                 ":5: the key \"button_play\" is missing: the game shows it",
             content.Path("languages/Spanish.xml") + ":2: malformed XML",
         }) {
        EXPECT_NE(run.err.find(expected), std::string::npos) << "missing: " << expected << "\nin:\n"
                                                             << run.err;
    }
}

TEST(CheckContent, TheStoreAndTheWheelAreCheckedAgainstEachOther) {
    const ContentCopy content;
    content.Write("store.json",
                  "{\"items\": [\n"
                  "  {\"id\": \"seed\", \"name\": \"Seeds\", \"icon\": \"coin\"},\n"
                  "  {\"id\": \"gem\", \"name\": \"Gem\", \"icon\": \"no_such_sprite\"}\n"
                  "],\n"
                  "\"offers\": [{\"good\": \"spoon\", \"count\": 3, \"seeds\": 90}],\n"
                  "\"iaps\": [\n"
                  "  {\"id\": \"a\", \"sku\": \"not.in.the.sandbox\", \"good\": \"seed\", "
                  "\"count\": 5}\n"
                  "]}\n");
    content.Write(
        "billing/sandbox.json",
        "{\"products\": [\n  {\"id\": \"x\", \"price\": \"$1\", \"outcome\": \"maybe\"}\n]}\n");
    const Outcome run = Check(content.root().string());
    EXPECT_EQ(run.code, 1);
    for (const std::string& expected : {
             content.Path("store.json") + ":3: no sprite \"no_such_sprite\"",
             content.Path("store.json") + ":5: \"spoon\" is not an item of the catalogue",
             content.Path("store.json") +
                 ":7: the sandbox store (billing/sandbox.json) does not sell",
             content.Path("billing/sandbox.json") + ":2: \"maybe\" is no outcome",
             // The wheel's sectors name items the catalogue no longer has.
             content.Path("spin_wheel.json") + ":5: \"spoon\" is not an item of the store",
         }) {
        EXPECT_NE(run.err.find(expected), std::string::npos) << "missing: " << expected << "\nin:\n"
                                                             << run.err;
    }
}

// Levels the game would build and play, where the player would meet the mistake: each file
// has one, named on its line, and a file without one is not named at all.
TEST(CheckContent, LevelMistakesThatPlayWithoutAWordAreFaults) {
    const ContentCopy content;
    struct Case {
        const char* file;
        std::string text;
        int line;  // 0: the file must not be named
        const char* message;
    };
    // In level 2 a chip sent from (3, 0) to (3, 2) falls through (3, 1) back to (3, 0): 3 cells.
    // In level 4 the bottom row falls left, so a chip sent to (3, 0) slides over (2, 0) and (1, 0)
    // to (0, 0): 4 cells. Level 8 has three usable cells in an L, neither a line nor a square.
    // Level 12 asks for 5 + 5 = 10 coloured chips, but its 3 x 3 board starts with 8, the centre
    // being taken by S.
    const std::vector<Case> cases = {
        {"levels/002.json",
         "{\"colorCount\": 4,\n"
         "\"board\": [\"+ + + +\", \". . . .\", \". . . .\", \". . . .\"],\n"
         "\"cells\": [\n"
         "  {\"at\": [3, 0], \"teleport\": [3, 2]}\n"
         "]}\n",
         4,
         "cell (3, 0): teleport loop: a chip it sends to cell (3, 2) comes back to it (a round of "
         "3 cells)"},
        // The same, with a wall that stops the way back down.
        {"levels/003.json",
         "{\"colorCount\": 4,\n"
         "\"board\": [\"+ + + +\", \". . . .\", \". . . .\", \". . . .\"],\n"
         "\"cells\": [{\"at\": [3, 0], \"teleport\": [3, 2]}],\n"
         "\"wall_horizontal\": [[3, 1]]}\n",
         0, ""},
        // Two teleports sending to each other, on a board that falls sideways.
        {"levels/004.json",
         "{\"colorCount\": 4,\n"
         "\"board\": [\"+ + + +\", \". . . .\", \". . . .\"],\n"
         "\"gravity\": [\". . . .\", \". . . .\", \"< < < <\"],\n"
         "\"cells\": [\n"
         "  {\"at\": [0, 0], \"teleport\": [3, 0]}\n"
         "]}\n",
         5,
         "cell (0, 0): teleport loop: a chip it sends to cell (3, 0) comes back to it (a round of "
         "4"},
        {"levels/005.json", "{\"colorCount\": 4,\n\"board\": [\n\"+ +\"\n]}\n", 2,
         "the board can never hold a move: only 2 cells can take a chip"},
        {"levels/006.json",
         "{\"colorCount\": 4,\n\"target\": \"Block\",\n\"board\": [\n\"+ X X\",\n\"X X .\"\n]}\n",
         3, "the board can never hold a move: only 2 cells can take a chip"},
        {"levels/008.json", "{\"colorCount\": 4,\n\"board\": [\n\"+ +\",\n\"# .\"\n]}\n", 2,
         "the board can never hold a move: no three cells in a row or column (nor a 2 x 2 square)"},
        {"levels/009.json",
         "{\"colorCount\": 4,\n\"board\": [\n\"+ + +\",\n\". D .\",\n\". . .\"\n]}\n", 4,
         "cell (1, 1): a sugar drop on a level whose target is not SugarDrop"},
        {"levels/010.json",
         "{\"colorCount\": 4,\n"
         "\"legend\": {\"T\": {\"chip\": \"Stone\",\n"
         "                  \"at\": [0, 1]}},\n"
         "\"board\": [\"+ + +\", \"T . .\", \". . .\"]}\n",
         3, "a legend entry takes no \"at\""},
        {"levels/011.json",
         "{\"colorCount\": 4,\n\"target\": \"Color\",\n\"countOfEachTargetCount\": [5, 5, 0],\n"
         "\"board\": [\"+ + +\", \". . .\", \". . .\"]}\n",
         3, "\"countOfEachTargetCount\" lists 3 numbers; it takes six"},
        {"levels/012.json",
         "{\"colorCount\": 4,\n\"target\": \"Color\",\n\"countOfEachTargetCount\": [5, 5, 0, 0, 0, "
         "0],\n"
         "\"board\": [\". . .\", \". S .\", \". . .\"]}\n",
         4,
         "the board has no generator (+ or *), so it could never refill: the target asks for 10 "
         "coloured chips, the board starts with 8"},
        {"blocks.json",
         "{\"blockInfos\": [\n"
         "  {\"name\": \"Block\", \"contentName\": \"Block\", \"levelCount\": 3},\n"
         "  {\"name\": \"Branch\", \"contentName\": \"Cage\", \"levelCount\": 1, \"chip\": true},\n"
         "  {\"name\": \"Weed\", \"contentName\": \"Weed\"}\n"
         "]}\n",
         3, "blocker \"Branch\": its contentName \"Cage\" differs from its name"},
    };
    // All the files go into one copy and a single run must name them all, so a fault in one file
    // may not end the check of the others. Each case therefore needs a file name of its own.
    for (const Case& c : cases)
        content.Write(c.file, c.text);
    const Outcome run = Check(content.root().string());
    EXPECT_EQ(run.code, 1);
    for (const Case& c : cases) {
        if (c.line == 0) {
            // The colon after the path keeps this to faults reported on the file itself; a message
            // that merely mentions the level in other words would not count.
            EXPECT_EQ(run.err.find(content.Path(c.file) + ":"), std::string::npos)
                << c.file << " has no fault, but:\n"
                << run.err;
            continue;
        }
        const std::string expected =
            content.Path(c.file) + ":" + std::to_string(c.line) + ": " + c.message;
        EXPECT_NE(run.err.find(expected), std::string::npos) << "missing: " << expected << "\nin:\n"
                                                             << run.err;
    }
}

// A board with no generator is a puzzle of the chips it starts with: allowed, said as a
// warning, and the game plays it to an end.
TEST(CheckContent, ABoardWithoutGeneratorsThatCanBePlayedIsAWarning) {
    const ContentCopy content;
    content.Write("levels/012.json",
                  "{\"colorCount\": 4,\n"
                  "\"limit\": 8,\n"
                  "\"firstStarScore\": 60, \"secondStarScore\": 120, \"thirdStarScore\": 180,\n"
                  "\"board\": [\n"
                  "  \". . . . .\",\n"
                  "  \". . . . .\",\n"
                  "  \". . . . .\",\n"
                  "  \". . . . .\",\n"
                  "  \". . . . .\"\n"
                  "]}\n");
    const Outcome run = Check(content.root().string());
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.err, content.Path("levels/012.json") +
                           ":4: warning: the board has no generator (+ or *): it never refills, "
                           "so it plays as a fixed-chip puzzle\n");
    EXPECT_NE(run.out.find("no faults, 1 warning\n"), std::string::npos) << run.out;

    HeadlessPlayOptions options;
    // Level 12 is the file just written: 25 cells and 8 moves at most. The fixed seed keeps the
    // play repeatable, and the result may be any of the three endings because only reaching one of
    // them matters here.
    options.level = 12;
    options.seed = 3;
    options.checkInvariants = true;
    std::string error;
    const HeadlessPlayResult played =
        PlayHeadless(options, host::FolderResources(content.root()), error);
    EXPECT_EQ(error, "");
    EXPECT_TRUE(played.end == "won" || played.end == "lost" || played.end == "stuck")
        << played.ToJson();
    EXPECT_GT(played.score, 0) << "the chips it started with were matched";
}

// The game as a player starts it, on `dir`: its exit status and what it wrote to stderr.
Outcome RunGame(const std::string& dir) {
    // The order of the redirections matters: stderr is first pointed at the pipe, then stdout
    // alone is dropped. The other way round both would go to /dev/null. The folder stands in
    // single quotes for the shell, so its path must not contain one.
    const std::string command = std::string(MATCH3_EXECUTABLE) +
                                " play --level 1 --headless --content '" + dir +
                                "' 2>&1 >/dev/null";
    Outcome run{0, "", ""};
    FILE* pipe = ::popen(command.c_str(), "r");
    char buffer[4096];
    // Reads until the game closes its end, before pclose waits for it; a game blocked on a full
    // pipe would otherwise never exit. With no pipe the loop does not run at all.
    for (std::size_t n; pipe && (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        run.err.append(buffer, n);
    // pclose returns a wait status, not the exit code itself, so the code has to be taken out of
    // it before it can be compared with 1.
    run.code = pipe ? WEXITSTATUS(::pclose(pipe)) : -1;
    return run;
}

TEST(CheckContent, ADamagedFileOfEveryKindStopsTheCheckAndTheGameOnItsLine) {
    const std::string broken = "{\n  \"a\": 1,\n}\n";  // malformed on line 3
    const std::string huge = "{\n\n  \"a\": 1e400\n}\n";
    // 30000 open brackets would go as many levels deep in a parser that recurses, so the limit of
    // 64 has to stop it long before the missing closing brackets are noticed.
    const std::string deep = "{\n\n  \"a\": " + std::string(30000, '[') + "\n}\n";
    struct Case {
        const char* file;
        std::string text;
        const char* where;  // what follows the file's path in the fault
    };
    const std::vector<Case> cases = {
        {"levels/003.json", huge, ":3: the number '1e400' is too large"},
        {"levels/004.json", deep, ":3: nested deeper than 64"},
        {"chips.json", broken, ":3: malformed JSON"},
        {"blocks.json", huge, ":3:"},
        {"combinations.json", broken, ":3: malformed JSON"},
        {"mixes.json", deep, ":3: nested deeper than 64"},
        {"project_parameters.json", broken, ":3: malformed JSON"},
        {"profile.json", huge, ":3: not valid JSON"},
        {"store.json", broken, ":3: malformed JSON"},
        {"billing/sandbox.json", broken, ":3: malformed JSON"},
        {"spin_wheel.json", huge, ":3:"},
        {"map/chapters.json", broken, ":3: malformed JSON"},
        {"app_services.json", broken, ":3: malformed JSON"},
        {"sounds/recipes.json", huge, ":3:"},
        {"languages/languages.json", broken, ":3: malformed JSON"},
        {"languages/German.xml", "<phrases>\n<phrase key=\"a\" text=\"b\"/>\n<phrase key=\n",
         ":3: malformed XML"},
        {"sprites/cell.svg", "<svg width=\"8\" height=\"8\">\n<g>\n</svg>\n", ":3: malformed XML"},
    };
    for (const Case& c : cases) {
        // A fresh copy for each case keeps the damage to one file, so a fault left by an earlier
        // case cannot be what stops the game.
        const ContentCopy content;
        content.Write(c.file, c.text);
        const std::string fault = content.Path(c.file) + c.where;
        const Outcome check = Check(content.root().string());
        EXPECT_EQ(check.code, 1) << c.file;
        EXPECT_NE(check.err.find(fault), std::string::npos) << "check-content, " << fault << ":\n"
                                                            << check.err;
        // The game is asked for level 1, yet damage to levels 3 and 4, to the store or to a
        // language must stop it as well: the content is judged as a whole before play, with the
        // same path and line as the check gives.
        const Outcome game = RunGame(content.root().string());
        EXPECT_EQ(game.code, 1) << c.file;
        EXPECT_NE(game.err.find(fault), std::string::npos) << "the game, " << fault << ":\n"
                                                           << game.err;
        EXPECT_NE(game.err.find("the game does not start"), std::string::npos) << game.err;
    }
}

TEST(CheckContent, WhatTheGameLoadsButTheCheckOnceLetThrough) {
    struct Case {
        const char* what;
        std::function<void(const ContentCopy&)> damage;
        const char* fault;
    };
    // Each case pairs a change to the copy with the fault it must cause, written without the root
    // folder. Missing files and folders have no line to name, so their faults go straight from the
    // path to the message. The entity case would expand to only 8 x 10 = 80 characters and is
    // refused all the same, so its size is not what decides.
    const std::vector<Case> cases = {
        {"no mixes", [](const ContentCopy& c) { fs::remove(c.root() / "mixes.json"); },
         "mixes.json: the file is missing"},
        {"empty combinations", [](const ContentCopy& c) { c.Write("combinations.json", "{}"); },
         "combinations.json:1: the file needs a list \"combinations\""},
        {"an unknown key in a mix",
         [](const ContentCopy& c) {
             c.Write("mixes.json",
                     "{\"mixes\": [\n{\"pair\": [\"SimpleBomb\", \"SimpleBomb\"], "
                     "\"function\": \"SimpleMix\", \"speed\": 2}]}");
         },
         "mixes.json:2: unknown key \"speed\""},
        {"no sound recipes",
         [](const ContentCopy& c) { fs::remove(c.root() / "sounds/recipes.json"); },
         "sounds/recipes.json: the file is missing"},
        {"a sprite the game draws",
         [](const ContentCopy& c) { fs::remove(c.root() / "sprites/cell.svg"); },
         "sprites/cell.svg: the game draws sprite 'cell', but there is no such file"},
        {"no sprites at all", [](const ContentCopy& c) { fs::remove_all(c.root() / "sprites"); },
         "sprites: the folder is missing or holds no pictures"},
        {"an entity bomb",
         [](const ContentCopy& c) {
             c.Write("sprites/cell.svg",
                     "<?xml version=\"1.0\"?>\n<!DOCTYPE svg [\n<!ENTITY a \"aaaaaaaaaa\">\n"
                     "<!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;\">\n]>\n<svg>&b;</svg>\n");
         },
         "sprites/cell.svg: not a readable SVG"},
        {"a file too large",
         [](const ContentCopy& c) {
             // One byte over the limit, 1048576 + 1 = 1048577, is the smallest file that must be
             // refused. It holds nothing but spaces, and the message expected is the one about
             // size, not one about JSON.
             c.Write("levels/002.json", std::string(host::Resources::kMaxFileBytes + 1, ' '));
         },
         "levels/002.json: is 1048577 bytes, more than the 1048576 a content file may hold"},
    };
    for (const Case& c : cases) {
        const ContentCopy content;
        c.damage(content);
        // The empty name gives the root with its closing slash, so the relative path at the start
        // of the fault can follow directly.
        const std::string fault = content.Path("") + c.fault;
        const Outcome check = Check(content.root().string());
        EXPECT_EQ(check.code, 1) << c.what;
        EXPECT_NE(check.err.find(fault), std::string::npos) << c.what << ": " << fault << "\n"
                                                            << check.err;
        const Outcome game = RunGame(content.root().string());
        EXPECT_EQ(game.code, 1) << c.what;
        EXPECT_NE(game.err.find(fault), std::string::npos) << c.what << ", the game:\n" << game.err;
    }
}

TEST(CheckContent, AMissingFolderIsSaidInOneLine) {
    const Outcome run = Check("/nonexistent/match3-content");
    // Status 2 sets a folder that is not there apart from content with faults, which gives 1.
    EXPECT_EQ(run.code, 2);
    EXPECT_EQ(run.err,
              "match3 check-content: content folder /nonexistent/match3-content does not exist\n");
}

TEST(ContentDir, OptionThenBesideTheExecutableThenTheSourceTree) {
    const ContentCopy beside;
    const fs::path exe = beside.root() / "bin";
    fs::create_directories(exe / "content");
    // The option wins even though a content folder stands beside the executable, and it comes back
    // as given although the test never makes such a folder.
    EXPECT_EQ(ResolveContentDir("/given", exe, "/source"), fs::path("/given"));
    EXPECT_EQ(ResolveContentDir("", exe, "/source"), exe / "content");
    // The executable's folder has no content folder here, so the choice falls through to the
    // source tree, as it does below when no executable folder is known.
    EXPECT_EQ(ResolveContentDir("", beside.root() / "nothing", "/source"), fs::path("/source"));
    EXPECT_EQ(ResolveContentDir("", "", "/source"), fs::path("/source"));
}

}  // namespace
}  // namespace app

namespace app {
namespace {

// The window's gate remembers content it found sound, so the check is paid once; changed
// content is checked again and refused.
TEST(CheckContent, TheWindowsGatePassesSoundContentOnceAndChecksAChangeAgain) {
    const ContentCopy content;
    // Beside the content, not in it: the fingerprint covers every file there.
    const fs::path passed = content.root().string() + ".passed";
    // The copy's destructor deletes only its own folder, so a record left by an earlier run may
    // still lie here. It has to go, or the first call might not be the one that writes it.
    fs::remove(passed);
    std::ostringstream err;
    // The version is computed anew for every call, since it is what ties the record to the content
    // as it stands now. This first call finds no record, so it has to check, pass and write one.
    EXPECT_EQ(
        RefuseBrokenContent(content.root().string(), err, passed, ContentVersion(content.root())),
        0)
        << err.str();
    std::ifstream first(passed);
    std::string key;
    std::getline(first, key);
    EXPECT_TRUE(key.starts_with("match3-content-check 1 ")) << key;
    EXPECT_EQ(
        RefuseBrokenContent(content.root().string(), err, passed, ContentVersion(content.root())),
        0);

    // An unclosed list is malformed, and writing it also changes the fingerprint, so the record
    // from the sound content no longer applies and the check must run again.
    content.Write("mixes.json", "[");
    EXPECT_EQ(
        RefuseBrokenContent(content.root().string(), err, passed, ContentVersion(content.root())),
        1);
    EXPECT_NE(err.str().find("mixes.json"), std::string::npos) << err.str();
    std::ifstream after(passed);
    std::string kept;
    std::getline(after, kept);
    // The first line must still be the key of the sound content. Were the refused version
    // recorded, the next start would let the broken content through.
    EXPECT_EQ(kept, key) << "a refusal remembers nothing";
    // The record lies outside the copy's folder, so the test has to remove it itself.
    fs::remove(passed);
}

}  // namespace
}  // namespace app
