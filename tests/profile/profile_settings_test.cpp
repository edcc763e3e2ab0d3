/*
 * Checks how the start-up settings are parsed from JSON and loaded from resources. Parse turns the
 * inventory object into the "id:count;id:count" text and collects faults in a list, while Load
 * reads profile.json and logs those faults. A fault costs just the value it concerns: readable
 * entries stay and the rest falls back to defaults.
 */
#include "profile/profile_settings.hpp"

#include "host/log.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Zarvo {
namespace {

ProfileSettings Parse(const std::string& text, std::vector<std::string>& faults) {
    // Fixes the file name that the expected fault texts begin with.
    return ProfileSettings::Parse(text, "profile.json", faults);
}

TEST(ProfileSettings, ReadsTheInventoryInFileOrderAndTheSkipFlag) {
    std::vector<std::string> faults;
    const ProfileSettings s = Parse(R"({"firstStartInventory": {"seed": 500, "life": 5, "spoon": 0},
                  "firstStartMenuSkiping": false})",
                                    faults);
    EXPECT_TRUE(faults.empty());
    EXPECT_EQ(s.firstStartInventory, "seed:500;life:5;spoon:0");
    EXPECT_FALSE(s.firstStartMenuSkiping);

    // Absent keys are not faults: the inventory defaults to empty text and the flag to true.
    const ProfileSettings empty = Parse("{}", faults);
    EXPECT_TRUE(faults.empty());
    EXPECT_EQ(empty.firstStartInventory, "");
    EXPECT_TRUE(empty.firstStartMenuSkiping);
}

TEST(ProfileSettings, FaultsNameFileLineAndWhatIsWrongAndKeepTheRest) {
    struct Case {
        const char* text;
        const char* fault;
        const char* inventory;
        bool skipping;
    };
    const std::vector<Case> cases = {
        {"{\"firstStartInventory\": {\"life\": 5,\n", "profile.json:2: not valid JSON", "", true},
        {"[1, 2]", "profile.json:1: expected an object", "", true},
        {"{\"firstStartInventory\": {\"life\":\n 1e400}}", "profile.json:2: not valid JSON", "",
         true},
        {"{\"x\":\n "
         "[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[",
         "profile.json:2: nested deeper than 64 levels", "", true},
        {"{\"firstStartInventory\": {\"life\": 5,\n \"seed\": \"lots\", \"a;b\": 1}}",
         "profile.json:2: firstStartInventory.seed: the count must be a 32-bit integer, found "
         "\"lots\"",
         "life:5", true},
        {"{\"firstStartInventory\": {\"life\": 5, \"seed\": 3000000000}}",
         "firstStartInventory.seed: the count must be a 32-bit integer", "life:5", true},
        {"{\"firstStartInventory\": {\"life\": 2.5}}", "firstStartInventory.life", "", true},
        {"{\"firstStartInventory\": \"life:5\"}", "must be an object", "", true},
        {"{\"firstStartMenuSkiping\": \"no\",\n\"firstStartInventory\": {\"life\": 1}}",
         "profile.json:1: firstStartMenuSkiping must be true or false", "life:1", true},
        {"{\n\"firstStartMenuSkipping\": false}",
         "profile.json:2: unknown key "
         "'firstStartMenuSkipping'",
         "", true},
    };
    for (const Case& c : cases) {
        std::vector<std::string> faults;
        const ProfileSettings s = Parse(c.text, faults);
        ASSERT_FALSE(faults.empty()) << c.text;
        // Just the first fault is compared, as a text may hold several: "lots" is followed by the
        // id "a;b".
        EXPECT_NE(faults[0].find(c.fault), std::string::npos) << faults[0];
        EXPECT_EQ(s.firstStartInventory, c.inventory) << c.text;
        EXPECT_EQ(s.firstStartMenuSkiping, c.skipping) << c.text;
    }
}

TEST(ProfileSettings, LoadLogsEachFaultAndAMissingFile) {
    host::MemoryResources resources;
    // The id "x:y" is refused because ':' separates id from count in the inventory text; the entry
    // before it is kept.
    resources.Set("profile.json", "{\"firstStartInventory\": {\"life\": 5, \"x:y\": 1}}");
    host::ScopedMemoryLog log;
    EXPECT_EQ(ProfileSettings::Load(resources).firstStartInventory, "life:5");
    ASSERT_EQ(log.entries.size(), 1u);
    EXPECT_TRUE(log.Contains("profile.json:1: firstStartInventory.x:y"));

    // An absent file gives the defaults and a log line, not a failure.
    host::MemoryResources none;
    EXPECT_TRUE(ProfileSettings::Load(none).firstStartMenuSkiping);
    EXPECT_TRUE(log.Contains("profile.json: missing"));
}

TEST(ProfileSettings, TheShippedFileIsClean) {
    host::FolderResources content(MATCH3_SOURCE_CONTENT);
    host::ScopedMemoryLog log;
    const ProfileSettings s = ProfileSettings::Load(content);
    // The message after << is evaluated only when the check fails, so entries[0] is not touched
    // while the list is empty.
    EXPECT_TRUE(log.entries.empty()) << log.entries[0].message;
    EXPECT_NE(s.firstStartInventory.find("life:"), std::string::npos);
}

}  // namespace
}  // namespace Zarvo
