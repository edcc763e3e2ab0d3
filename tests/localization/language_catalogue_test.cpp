/*
 * Pins the exact wording, file, line and order of the faults that LanguageCatalogue::Check finds
 * in a set of language files. The fixture holds an in-memory tree with a list and two matching
 * languages. A test overwrites or adds files in that tree, then calls the fixture's Check, which
 * turns the faults into strings for comparison. A change to a message or to the reporting order
 * therefore shows up here.
 */
#include "localization/language_catalogue.hpp"

#include "host/resources.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Zarvo {
namespace {

constexpr const char* kEnglish =
    "<phrases>\n"                                     // 1
    "  <phrase key=\"play\" text=\"Play\"/>\n"        // 2
    "  <phrase key=\"level\" text=\"Level {n}\"/>\n"  // 3
    "  <phrase key=\"quit\" text=\"Quit\"/>\n"        // 4
    "</phrases>\n";

std::vector<std::string> Lines(const std::vector<ContentFault>& faults) {
    std::vector<std::string> out;
    for (const ContentFault& f : faults)
        out.push_back(f.ToString());
    return out;
}

struct LanguageCatalogueTest : ::testing::Test {
    host::MemoryResources content{{
        {"languages/languages.json", R"({"languages": ["English", "German"]})"},
        {"languages/English.xml", kEnglish},
        {"languages/German.xml",
         "<phrases>\n"
         "  <phrase key=\"play\" text=\"Spielen\"/>\n"
         "  <phrase key=\"level\" text=\"Level {n}\"/>\n"
         "  <phrase key=\"quit\" text=\"Beenden\"/>\n"
         "</phrases>\n"},
    }};
    // The default required key is in both fixture files, so it adds no fault of its own.
    std::vector<std::string> Check(std::vector<std::string> required = {"play"}) {
        return Lines(LanguageCatalogue::Check(content, required));
    }
};

TEST_F(LanguageCatalogueTest, CompleteFilesHaveNoFaults) {
    EXPECT_EQ(Check(), std::vector<std::string>{});
    std::vector<ContentFault> faults;
    const LanguageCatalogue c =
        LanguageCatalogue::Parse(*content.LoadText(LanguageCatalogue::kPath), faults);
    EXPECT_EQ(c.languages, (std::vector<Language>{Language::English, Language::German}));
    EXPECT_TRUE(faults.empty());
}

TEST_F(LanguageCatalogueTest, AKeyRemovedFromOneLanguageIsReportedWhereItBelongs) {
    content.Set("languages/German.xml",
                "<phrases>\n"
                "  <phrase key=\"play\" text=\"Spielen\"/>\n"
                "  <phrase key=\"quit\" text=\"Beenden\"/>\n"
                "</phrases>\n");
    EXPECT_EQ(Check(),
              std::vector<std::string>{"languages/German.xml:2: the key \"level\" is missing "
                                       "(languages/English.xml:3 has it)"});
}

TEST_F(LanguageCatalogueTest, PlaceholdersExtraKeysAndRequiredKeys) {
    content.Set("languages/German.xml",
                "<phrases>\n"
                "  <phrase key=\"play\" text=\"Spielen\"/>\n"
                "  <phrase key=\"level\" text=\"Stufe {m}\"/>\n"
                "  <phrase key=\"quit\" text=\"Beenden\"/>\n"
                "  <phrase key=\"qiut\" text=\"Beenden\"/>\n"
                "</phrases>\n");
    EXPECT_EQ(Check({"play", "shop"}),
              (std::vector<std::string>{
                  "languages/English.xml:1: the key \"shop\" is missing: the game shows it",
                  "languages/German.xml:3: the phrase of \"level\" has the placeholders {m}, but "
                  "languages/English.xml:3 has {n}",
                  "languages/German.xml:5: the key \"qiut\" is not in languages/English.xml (a "
                  "typo, or a text the game never shows)"}));
}

TEST_F(LanguageCatalogueTest, FilesAndTheListMustAgree) {
    // French is a valid name without a file, while Frisian is no language name. The bad entry gets
    // one fault and does not stop French from being checked.
    content.Set("languages/languages.json",
                "{\n  \"languages\": [\"English\", \"German\", \"French\", \"Frisian\"]\n}");
    // Both extra files carry the full English text, so their only faults concern their names and
    // the list.
    content.Set("languages/Spanish.xml", kEnglish);
    content.Set("languages/Elvish.xml", kEnglish);
    EXPECT_EQ(Check(),
              (std::vector<std::string>{
                  "languages/languages.json:2: \"Frisian\" is not a language name (e.g. "
                  "\"German\")",
                  "languages/Elvish.xml: \"Elvish\" is not a language name (e.g. German.xml)",
                  "languages/Spanish.xml: the language is not listed in "
                  "languages/languages.json, so the game never offers it",
                  "languages/languages.json: French is shipped but languages/French.xml "
                  "is missing"}));
}

TEST_F(LanguageCatalogueTest, AMalformedFileIsReportedOnceWithItsLine) {
    content.Set("languages/German.xml", "<phrases>\n  <phrase key=\"play\" text=\"Spielen\">\n");
    const std::vector<std::string> lines = Check();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(lines[0].starts_with("languages/German.xml:2: malformed XML")) << lines[0];
}

}  // namespace
}  // namespace Zarvo
