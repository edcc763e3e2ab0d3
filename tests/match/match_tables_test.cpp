/*
 * Checks the reading of two JSON tables: the combinations, which tell what power-up a match makes,
 * and the mixes, which tell what two power-ups do together. The parsers get the text, a file name
 * for their messages and the known chip kinds, and they append faults to the caller's vector.
 * MatchTables::Load reads both files into a session, whose chip kinds must be filled in first.
 * Most tests feed in short texts, one loads the real content folder, and one looks up mixes
 * through the session's static functions.
 */
#include "match/match_tables.hpp"

#include "board/designer_tables.hpp"
#include "host/resources.hpp"

#include <gtest/gtest.h>

namespace Zarvo {
namespace {

using ChipInfo = SessionAssistant::ChipInfo;

// The kinds that the short tables may name. "Unknown" and "Ladybird" are left out on purpose, as
// the cases below need kinds that are not listed.
const std::vector<ChipInfo> kChips{{"SimpleChip", "SimpleChip", true, ""},
                                   {"SimpleBomb", "SimpleBomb", true, ""},
                                   {"CrossBomb", "CrossBomb", true, ""}};

// Puts all faults into one text for the failure messages, one on each line.
std::string Faults(const std::vector<ContentFault>& faults) {
    std::string out;
    for (const ContentFault& f : faults)
        out += f.ToString() + "\n";
    return out;
}

TEST(MatchTables, ShippedTablesLoadAgainstTheShippedCatalogue) {
    host::FolderResources content(MATCH3_SOURCE_CONTENT);
    SessionAssistant session;
    std::vector<ContentFault> faults;
    // Has to come before Load, which is handed no other list of kinds to check the rows against.
    session.chipInfos = DesignerTables::ParseChipInfos(
        content.LoadText(DesignerTables::kChipsPath).value_or(""), "chips.json", faults);
    for (const ContentFault& f : MatchTables::Load(content, session))
        faults.push_back(f);
    EXPECT_TRUE(faults.empty()) << Faults(faults);
    ASSERT_FALSE(session.combinations.empty());
    // A lower number comes first, and equal priorities are allowed, since the comparison is
    // strict.
    EXPECT_TRUE(
        std::is_sorted(session.combinations.begin(), session.combinations.end(),
                       [](const auto& a, const auto& b) { return a.priority < b.priority; }));
    // Every unordered pair of power-ups has exactly one row.
    for (std::size_t i = 0; i < session.mixes.size(); ++i) {
        // Compares each row with the later ones only, so a row is never held against itself and
        // each two rows meet once.
        for (std::size_t j = i + 1; j < session.mixes.size(); ++j)
            EXPECT_FALSE(session.mixes[j].Compare(session.mixes[i].pair.a, session.mixes[i].pair.b))
                << session.mixes[i].pair.a << "+" << session.mixes[i].pair.b;
    }
}

TEST(MatchTables, CombinationRowsAreReadAndSorted) {
    std::vector<ContentFault> faults;
    // The rows are given with priority 5 before 1, so the result shows the sorting. The "note" key
    // is accepted without a fault.
    const auto rows = MatchTables::ParseCombinations(R"({"combinations": [
        {"priority": 5, "chip": "CrossBomb", "vertical": false, "note": "line"},
        {"priority": 1, "chip": "SimpleBomb", "square": true, "minCount": 4}
    ]})",
                                                     "combinations.json", kChips, faults);
    EXPECT_TRUE(faults.empty()) << Faults(faults);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].chip, "SimpleBomb");
    EXPECT_TRUE(rows[0].square);
    EXPECT_EQ(rows[1].chip, "CrossBomb");
    // Neither "horizontal" nor "minCount" is in this row, so true and 4 are the defaults.
    EXPECT_TRUE(rows[1].horizontal);
    EXPECT_FALSE(rows[1].vertical);
    EXPECT_EQ(rows[1].minCount, 4);
}

TEST(MatchTables, BadRowsAreFaultsOnTheirLine) {
    struct Case {
        const char* text;
        const char* fault;
    };
    const std::vector<Case> cases{
        {"{\"combinations\": [\n{\"chip\": \"Unknown\"}\n]}",
         "combinations.json:2: chip kind \"Unknown\" is not in chips.json"},
        {"{\"combinations\": [\n{\"chip\": \"CrossBomb\",\n \"minCount\": 2}]}",
         "combinations.json:3:"},
        {"{\"combinations\": [\n{\"chip\": \"CrossBomb\", \"minCont\": 4}]}",
         "combinations.json:2:"},
        {"{\"combinations\": [\n{\"priority\": 1}]}", "combinations.json:2: the row names no"},
        {"{\"combinations\": [\n{\"chip\": \"CrossBomb\",\n", "combinations.json:"},
        {"{\"rows\": []}", "combinations.json"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<ContentFault> faults;
        const auto rows =
            MatchTables::ParseCombinations(c.text, "combinations.json", kChips, faults);
        // A bad row is not returned beside its fault.
        EXPECT_TRUE(rows.empty());
        ASSERT_FALSE(faults.empty());
        // rfind with position 0 can match only at the start, so this tests for a prefix.
        EXPECT_EQ(faults[0].ToString().rfind(c.fault, 0), 0u) << Faults(faults);
    }
}

TEST(MatchTables, PendingRowsWaitForTheirKind) {
    std::vector<ContentFault> faults;
    const auto rows = MatchTables::ParseCombinations(
        R"({"combinations": [{"chip": "Ladybird", "square": true, "pending": true}]})",
        "combinations.json", kChips, faults);
    EXPECT_TRUE(faults.empty()) << Faults(faults);
    // "pending" waives the check for a known kind, but the row is still returned.
    EXPECT_EQ(rows.size(), 1u);
}

TEST(MatchTables, MixRowsNeedAKnownOperationItsOwnerCanRun) {
    struct Case {
        const char* row;
        const char* fault;  // "" for a good row
    };
    // The first of the pair owns the operation and must be able to run it. CrossBomb can run
    // "CrossSimpleMix", so the same two kinds in the other order are a fault.
    const std::vector<Case> cases{
        {R"({"pair": ["CrossBomb", "SimpleBomb"], "function": "CrossSimpleMix"})", ""},
        {R"({"pair": ["SimpleBomb", "SimpleBomb"], "function": "SimpleMix"})", ""},
        {R"({"pair": ["SimpleBomb", "CrossBomb"], "function": "CrossSimpleMix"})",
         "mixes.json:2: \"SimpleBomb\" cannot run \"CrossSimpleMix\""},
        {R"({"pair": ["CrossBomb", "SimpleBomb"], "function": "SimpleMix"})",
         "mixes.json:2: \"CrossBomb\" cannot run \"SimpleMix\""},
        {R"({"pair": ["CrossBomb", "SimpleBomb"], "function": "Boom"})",
         "mixes.json:2: \"Boom\" is not a combination operation"},
        {R"({"pair": ["CrossBomb"], "function": "CrossMix"})", "mixes.json:2: the row needs"},
        {R"({"pair": ["Ladybird", "CrossBomb"], "function": "LadybirdsMix"})",
         "mixes.json:2: chip kind \"Ladybird\""},
        {R"({"pair": ["Ladybird", "CrossBomb"], "function": "LadybirdsMix", "pending": true})", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        std::vector<ContentFault> faults;
        const std::string text = std::string("{\"mixes\": [\n") + c.row + "\n]}";
        const auto rows = MatchTables::ParseMixes(text, "mixes.json", kChips, faults);
        if (std::string(c.fault).empty()) {
            EXPECT_TRUE(faults.empty()) << Faults(faults);
            EXPECT_EQ(rows.size(), 1u);
        } else {
            EXPECT_TRUE(rows.empty());
            ASSERT_FALSE(faults.empty());
            EXPECT_EQ(faults[0].ToString().rfind(c.fault, 0), 0u) << Faults(faults);
        }
    }
}

TEST(MatchTables, FirstMixRowForAPairWinsInEitherOrder) {
    SessionAssistant session;
    // FindMix and ContainsThisMix are static and take no session, so they search the one set here.
    SessionAssistant::main = &session;
    // Both rows are for the same two kinds in opposite orders. The lookup asks in the order of the
    // second row and must still get the first.
    session.mixes = {{Utils::Pair<>("CrossBomb", "SimpleBomb"), "CrossSimpleMix"},
                     {Utils::Pair<>("SimpleBomb", "CrossBomb"), "Other"}};
    ASSERT_NE(SessionAssistant::Mix::FindMix("SimpleBomb", "CrossBomb"), nullptr);
    EXPECT_EQ(SessionAssistant::Mix::FindMix("SimpleBomb", "CrossBomb")->function,
              "CrossSimpleMix");
    EXPECT_TRUE(SessionAssistant::Mix::ContainsThisMix("CrossBomb", "SimpleBomb"));
    EXPECT_FALSE(SessionAssistant::Mix::ContainsThisMix("CrossBomb", "CrossBomb"));
    // Cleared before the local session goes out of scope, so no dangling pointer is left for later
    // tests. The last check shows that a lookup without a session finds nothing.
    SessionAssistant::main = nullptr;
    EXPECT_FALSE(SessionAssistant::Mix::ContainsThisMix("CrossBomb", "SimpleBomb"));
}

TEST(MatchTables, MissingFilesAreFaults) {
    host::MemoryResources empty;
    SessionAssistant session;
    const auto faults = MatchTables::Load(empty, session);
    // A missing first file does not stop the loading: each of the two tables gives its own fault,
    // combinations first.
    ASSERT_EQ(faults.size(), 2u);
    EXPECT_EQ(faults[0].ToString(), "combinations.json: the file is missing");
}

}  // namespace
}  // namespace Zarvo
