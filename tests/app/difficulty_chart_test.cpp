/*
 * Draws difficulty charts from made-up level results, parses the SVG back and checks counts,
 * positions and texts, so the tests depend on class names and attributes and not on the exact
 * markup. Other tests cover the win-rate bands, the chapters read from the map content and the XML
 * escaping by themselves. The last one runs the built executable through the shell and reads the
 * chart and the printed output from a scratch folder.
 */
#include "app/difficulty_chart.hpp"

#include "host/resources.hpp"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

namespace app {
namespace {

namespace fs = std::filesystem;

// A scratch folder of this process's own, as other builds may run these tests at once.
fs::path Scratch(const std::string& name) {
    return fs::temp_directory_path() / ("match3-" + name + "-" + std::to_string(getpid()));
}

// With the default of 100 runs, the number of wins reads directly as a percentage: Row(7, 50) is a
// level won 50 % of the time.
LevelSummary Row(int level, int wins, double stars = 1.0, int runs = 100) {
    LevelSummary row;
    row.level = level;
    row.runs = runs;
    row.wins = wins;
    row.meanStars = stars;
    return row;
}

// The chart parsed back, with what it drew of each kind, by the class it gave them.
struct Drawn {
    // The nodes kept in byClass are handles into this document, so it has to live as long as they
    // do.
    pugi::xml_document doc;
    bool parsed = false;
    std::map<std::string, std::vector<pugi::xml_node>> byClass;
    std::string text;  // every text element, one per line

    // select_nodes walks the document from top to bottom, so the nodes of one class keep the order
    // in which they were drawn. The tests rely on this when they use a row's index as a node's
    // index.
    explicit Drawn(const std::string& svg) {
        parsed = doc.load_string(svg.c_str());
        for (const pugi::xpath_node& n : doc.select_nodes("//*[@class]"))
            byClass[n.node().attribute("class").value()].push_back(n.node());
        // The parser has already turned entities back into characters here, so finding a title
        // with its raw & and quotes shows that it was escaped correctly on the way out.
        for (const pugi::xpath_node& n : doc.select_nodes("//text"))
            text += std::string(n.node().child_value()) + "\n";
    }
    std::size_t Count(const std::string& kind) const {
        const auto it = byClass.find(kind);
        return it == byClass.end() ? 0 : it->second.size();
    }
    // Reads cy, the centre of a circle, so it suits the win-rate points; the star marks carry y
    // and are read separately. An unknown kind or index throws from at() and fails the test.
    double Y(const std::string& kind, std::size_t i) const {
        return byClass.at(kind).at(i).attribute("cy").as_double();
    }
};

TEST(DifficultyChart, DrawsEachLevelAlongTheMapWithItsChapterAndItsBand) {
    const std::vector<ChartChapter> chapters = {
        {"Spring Meadow", 1, 4}, {"Sea & \"Sand\"", 5, 4}, {"Not played", 20, 4}};
    // Level 1 opens a chapter below 90 %, 5 opens one at 95 %; 3 is one of the first five, so
    // any rate is fine; 6 and 7 are past them, at 100 % (too sure) and 50 %; 10 lies beyond
    // the map's chapters; 8 and 9 were not played.
    const std::vector<LevelSummary> rows = {Row(1, 80),  Row(3, 100),     Row(5, 95),
                                            Row(6, 100), Row(7, 50, 2.5), Row(10, 5, 0.0)};
    const Drawn chart(DrawDifficultyChart(rows, chapters, "greedy <bot> & seeds 1-100"));
    ASSERT_TRUE(chart.parsed) << "the picture is well-formed XML, its texts escaped";
    EXPECT_EQ(chart.Count("win-rate"), rows.size());
    EXPECT_EQ(chart.Count("stars"), rows.size());
    EXPECT_NE(chart.text.find("greedy <bot> & seeds 1-100"), std::string::npos) << chart.text;
    EXPECT_NE(chart.text.find("Chapter 1: Spring Meadow"), std::string::npos) << chart.text;
    EXPECT_NE(chart.text.find("Chapter 2: Sea & \"Sand\""), std::string::npos) << chart.text;
    EXPECT_EQ(chart.text.find("Not played"), std::string::npos) << "outside the levels drawn";
    EXPECT_EQ(chart.Count("chapter"), 2u);
    // Levels 1, 6 and 10 (5 % past the first five) are ringed.
    EXPECT_EQ(chart.Count("outside-band"), 3u);

    // Higher rates and more stars stand higher (smaller y): 100 % at the top, 5 % near the
    // bottom, 2.5 stars above 1.
    const double full = chart.Y("win-rate", 1), half = chart.Y("win-rate", 4);
    const double low = chart.Y("win-rate", 5);
    EXPECT_LT(full, half);
    EXPECT_LT(half, low);
    // From 100 % down to 5 % is 95 points, and 50 % lies 50 points below the top, so its mark
    // belongs 0.5 / 0.95, about 53 %, of the way down. The tolerance of 0.2 leaves room for
    // rounded coordinates.
    EXPECT_NEAR(half, full + (low - full) * 0.5 / 0.95, 0.2) << "in proportion";
    const auto starTop = [&chart](std::size_t i) {
        return chart.byClass.at("stars").at(i).attribute("y").as_double();
    };
    // Row 4 has 2.5 stars, row 3 has the default 1 and row 5 has none, so their tops must stand in
    // that order from the top down.
    EXPECT_LT(starTop(4), starTop(3));
    EXPECT_GT(starTop(5), starTop(3));
}

TEST(DifficultyChart, BandsHoldOpenersHighAndLaterLevelsOffBothEnds) {
    const DifficultyBands bands;
    struct Case {
        int level, wins;
        bool opener, holds;
    };
    // Cases come in pairs on both sides of an edge. An opener holds at 90 and fails at 89; past
    // level five, 10 and 98 still hold while 9 and 99 do not. Level 5 at 2 % holds because the
    // first five have no such floor, and level 9 at 99 % shows that being an opener does not lift
    // the upper limit there.
    for (const Case& c : std::vector<Case>{{1, 90, true, true},
                                           {1, 89, true, false},
                                           {2, 20, false, true},
                                           {5, 2, false, true},
                                           {6, 10, false, true},
                                           {6, 9, false, false},
                                           {7, 98, false, true},
                                           {7, 99, false, false},
                                           {9, 99, true, false},
                                           {9, 95, true, true}}) {
        EXPECT_EQ(bands.Holds(Row(c.level, c.wins), c.opener), c.holds)
            << "level " << c.level << " won " << c.wins << " of 100";
    }
}

TEST(DifficultyChart, NoPlaysAndNoChaptersStillMakeAPicture) {
    // With no rows there is no first or last level to take a range from, so this input has to be
    // handled apart from the scaling of the axes.
    const Drawn empty(DrawDifficultyChart({}, {}, ""));
    ASSERT_TRUE(empty.parsed);
    EXPECT_EQ(empty.Count("win-rate"), 0u);
    EXPECT_NE(empty.text.find("no plays"), std::string::npos);
    // A chapter without buttons, and levels with no map at all.
    const Drawn bare(DrawDifficultyChart({Row(30, 50), Row(31, 60)}, {{"Empty", 1, 0}}, "x"));
    ASSERT_TRUE(bare.parsed);
    EXPECT_EQ(bare.Count("chapter"), 0u);
    EXPECT_EQ(bare.Count("win-rate"), 2u);
}

TEST(DifficultyChart, ChaptersComeFromTheMapNamedInEnglish) {
    std::vector<Zarvo::ContentFault> faults;
    const std::vector<ChartChapter> chapters =
        ReadChartChapters(host::FolderResources(MATCH3_SOURCE_CONTENT), faults);
    EXPECT_TRUE(faults.empty());
    ASSERT_EQ(chapters.size(), 3u);
    EXPECT_EQ(chapters[0].title, "Spring Meadow");
    EXPECT_EQ(chapters[0].firstLevel, 1);
    // Chapters follow each other without a gap: the next one starts right after the last level of
    // the one before, whatever the counts in the content are.
    EXPECT_EQ(chapters[1].firstLevel, 1 + chapters[0].levelCount);
    EXPECT_EQ(chapters[2].firstLevel, chapters[1].firstLevel + chapters[1].levelCount);

    const fs::path broken = Scratch("chart-broken-map");
    fs::create_directories(broken / "map");
    // The array and the object are left open, so parsing fails. The reader must then return no
    // chapters and report a fault, not throw.
    std::ofstream(broken / "map/chapters.json") << "{\"chapters\": [\n";
    std::vector<Zarvo::ContentFault> mapFaults;
    EXPECT_TRUE(ReadChartChapters(host::FolderResources(broken), mapFaults).empty());
    EXPECT_FALSE(mapFaults.empty());
    fs::remove_all(broken);
}

TEST(DifficultyChart, EscapesWhatXmlGivesAMeaning) {
    EXPECT_EQ(EscapeXml("a<b>&\"c\"'d'"), "a&lt;b&gt;&amp;&quot;c&quot;&apos;d&apos;");
    // Characters outside ASCII pass through unchanged.
    EXPECT_EQ(EscapeXml("Snowy Peaks \u2026"), "Snowy Peaks \u2026");
}

// The command draws the chart of the levels it played into the file it was given.
TEST(DifficultyChart, TheReportCommandWritesTheChart) {
    const fs::path dir = Scratch("chart-report");
    fs::create_directories(dir);
    const fs::path svg = dir / "chart.svg";
    // A file left by an earlier process with the same id would otherwise let the checks below pass
    // without the command having written anything.
    fs::remove(svg);
    const std::string command = std::string(MATCH3_EXECUTABLE) +
                                " report --levels 4-5 --seeds 1-2 --jobs 2 --content " +
                                MATCH3_SOURCE_CONTENT + " --chart " + svg.string() + " > " +
                                (dir / "table.txt").string() + " 2>&1";
    // The command runs to its end before system returns, so the chart is complete when it is
    // opened below.
    EXPECT_EQ(std::system(command.c_str()), 0);
    // If the chart was not written, the stream yields an empty string, which the parser refuses,
    // so the assertion on parsed also covers an absent file.
    std::ifstream in(svg, std::ios::binary);
    const Drawn chart(std::string(std::istreambuf_iterator<char>(in), {}));
    ASSERT_TRUE(chart.parsed);
    EXPECT_EQ(chart.Count("win-rate"), 2u);
    EXPECT_NE(chart.text.find("levels 4 to 5, greedy bot, seeds 1 to 2"), std::string::npos)
        << chart.text;
    EXPECT_NE(chart.text.find("Spring Meadow"), std::string::npos) << chart.text;

    // A chart that cannot be written is said before any level is played.
    const std::string unwritable = std::string(MATCH3_EXECUTABLE) +
                                   " report --levels 1 --seeds 1 --chart /no/such/folder/c.svg > " +
                                   (dir / "table.txt").string() + " 2>&1";
    EXPECT_NE(std::system(unwritable.c_str()), 0);
    // The second command wrote over table.txt, so this reads its output alone, with the error text
    // included through 2>&1.
    std::ifstream said(dir / "table.txt");
    const std::string text(std::istreambuf_iterator<char>(said), {});
    EXPECT_NE(text.find("cannot write the chart to /no/such/folder/c.svg"), std::string::npos)
        << text;
    EXPECT_EQ(text.find("level  runs"), std::string::npos) << "no table: nothing was played";
    fs::remove_all(dir);
}

}  // namespace
}  // namespace app
