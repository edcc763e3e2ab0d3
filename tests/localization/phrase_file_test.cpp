/*
 * Feeds short XML texts to PhraseFile::Parse and checks the entries and faults it returns, then
 * tries the placeholder functions on plain strings. Parse records problems as faults with a file
 * and line, while the placeholder functions answer nullopt for a phrase they cannot use.
 */
#include "localization/phrase_file.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace Zarvo {
namespace {

// Only phrase elements directly under the root count; other elements and nested phrases are
// skipped without a fault.
TEST(PhraseFileTest, TheFirstAttributeIsTheKeyWhateverItsName) {
    const PhraseFile file = PhraseFile::Parse(
        "<root>\n"
        "  <phrase k=\"a\" v=\"x\"/>\n"
        "  <phrase v=\"x\" k=\"b\"/>\n"
        "  <!-- a comment -->\n"
        "  <other key=\"c\" text=\"ignored\"/>\n"
        "  <group><phrase key=\"d\" text=\"nested, ignored\"/></group>\n"
        "</root>\n",
        "languages/Test.xml");
    ASSERT_TRUE(file.wellFormed);
    ASSERT_EQ(file.entries.size(), 2u);
    EXPECT_EQ(file.entries[0].key, "a");
    EXPECT_EQ(file.entries[0].text, "x");
    EXPECT_EQ(file.entries[0].line, 2);
    // The second phrase is v="x" k="b", so its key is "x" and its text "b".
    EXPECT_EQ(file.entries[1].key, "x") << "swapped attributes swap key and text";
    EXPECT_EQ(file.entries[1].text, "b");
    EXPECT_TRUE(file.faults.empty());
}

TEST(PhraseFileTest, FaultsNameTheLine) {
    struct Case {
        const char* text;
        int line;
        const char* fragment;
    };
    const Case cases[] = {
        {"<p>\n<phrase key=\"a\" text=\"x\">\n</p>", 3, "malformed XML"},
        {"<p>\n<phrase key=\"a\"/>\n</p>", 2, "two attributes"},
        {"<p>\n<phrase key=\"a\" text=\"x\"/>\n<phrase key=\"a\" text=\"y\"/>\n</p>", 3,
         "given twice (first on line 2)"},
        {"<p>\n\n<phrase key=\"a\" text=\"{oops\"/>\n</p>", 3, "not a placeholder"},
        {"", 1, "malformed XML"},
    };
    for (const Case& c : cases) {
        const PhraseFile file = PhraseFile::Parse(c.text, "languages/Test.xml");
        ASSERT_EQ(file.faults.size(), 1u) << c.text;
        EXPECT_EQ(file.faults[0].line, c.line) << c.text;
        EXPECT_NE(file.faults[0].ToString().find(c.fragment), std::string::npos)
            << file.faults[0].ToString();
        EXPECT_EQ(file.faults[0].file, "languages/Test.xml");
    }
}

TEST(PhraseFileTest, PlaceholdersAndFormatting) {
    using Names = std::optional<std::vector<std::string>>;
    EXPECT_EQ(PhrasePlaceholders("Level {level} of {count}"), Names({"level", "count"}));
    // A phrase without placeholders gives an empty list, which is distinct from the nullopt of a
    // broken one.
    EXPECT_EQ(PhrasePlaceholders("no braces"), Names(std::vector<std::string>{}));
    // A lone brace, an empty name and a name with a space each spoil the whole phrase.
    for (const char* bad : {"{", "}", "{}", "{a b}", "a {b", "x } y"})
        EXPECT_EQ(PhrasePlaceholders(bad), std::nullopt) << bad;

    EXPECT_EQ(FormatPhrase("{n} of {n}, {m}", {{"n", "3"}, {"m", "x"}}), "3 of 3, x");
    // Values that the phrase does not use are ignored.
    EXPECT_EQ(FormatPhrase("Ходы: {moves}", {{"moves", "25"}, {"unused", "1"}}), "Ходы: 25");
    // A placeholder without a value fails the whole phrase instead of leaving its braces in the
    // text.
    EXPECT_EQ(FormatPhrase("{missing}", {{"n", "3"}}), std::nullopt);
    EXPECT_EQ(FormatPhrase("{broken", {}), std::nullopt);
}

}  // namespace
}  // namespace Zarvo
