/*
 * Plays levels to their end with a bot and no window, then checks the result record, its JSON line
 * and the profile saved in a data folder. PlayHeadless reports a play it refuses through the error
 * string, while a failed save goes into the result, so tests check both separately. The shipped
 * levels are spread over seeds as test parameters; the other tests pick one level and read the
 * store back as a later run would.
 */
#include "app/headless_play.hpp"

#include "app/game_scene.hpp"
#include "host/key_value_store.hpp"
#include "host/log.hpp"
#include "host/resources.hpp"
#include "profile/profile_assistant.hpp"
#include "profile/user_profile_utils.hpp"
#include "support/temp_dir.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <string>

namespace app {
namespace {

// Counts the level files, and the caller plays levels 1 to that count, so the files have to be
// numbered without gaps.
int ShippedLevelCount() {
    const host::FolderResources content(MATCH3_SOURCE_CONTENT);
    return static_cast<int>(content.ListFiles("levels", ".json").size());
}

class EveryShippedLevel : public ::testing::TestWithParam<std::uint64_t> {};

TEST_P(EveryShippedLevel, PlaysToTheWinOrLosePage) {
    const host::FolderResources content(MATCH3_SOURCE_CONTENT);
    const int levels = ShippedLevelCount();
    ASSERT_GT(levels, 0);
    // A level is played when level plus seed divides by four. Level 1 gets seeds 3, 7, 11, 15 and
    // 19, and level 2 gets 2, 6, 10, 14 and 18.
    for (int level = 1; level <= levels; ++level) {
        // Each level gets every fourth seed, so each still plays five boards however long
        // the road grows, and the run's length grows with the levels only.
        if ((static_cast<std::uint64_t>(level) + GetParam()) % 4 != 0) continue;
        // Random play stops after seed 8, which leaves two random games for a level: seeds 3 and 7
        // for level 1.
        for (const char* bot : {"greedy", "random"}) {
            // The greedy bot finds the power-ups and their mixes; a few random games suffice.
            if (std::string(bot) == "random" && GetParam() > 8) continue;
            SCOPED_TRACE("level " + std::to_string(level) + " " + bot);
            HeadlessPlayOptions options;
            options.level = level;
            options.seed = GetParam();
            options.bot = bot;
            options.checkInvariants = true;
            std::string error;
            const HeadlessPlayResult result = PlayHeadless(options, content, error);
            ASSERT_EQ(error, "");
            // Other ends count as failures, such as a play that stops without reaching a result;
            // the JSON line then shows how far it got.
            EXPECT_TRUE(result.end == "won" || result.end == "lost" || result.end == "stuck")
                << result.ToJson();
            EXPECT_EQ(result.invariantFault, "");
            EXPECT_EQ(result.won, result.end == "won");
            if (result.won) {
                EXPECT_GE(result.stars, 1);
                // Every move left went into the bonus phase.
                EXPECT_EQ(result.movesLeft, 0);
                EXPECT_EQ(result.timeLeft, 0.0f);
            } else {
                // The bonus phase belongs to a win, so a game that was not won must show neither
                // stars nor bonus bombs.
                EXPECT_EQ(result.stars, 0);
                EXPECT_EQ(result.bonusBombs, 0);
            }
        }
    }
}

// The end of Range is exclusive, so the seeds are 1 to 20. Four does not leave a remainder in 20,
// which gives each level the same number of seeds.
INSTANTIATE_TEST_SUITE_P(Seeds, EveryShippedLevel, ::testing::Range<std::uint64_t>(1, 21));

TEST(HeadlessPlay, TheSummaryLineCountsPowerupsAndBlockers) {
    const host::FolderResources content(MATCH3_SOURCE_CONTENT);
    HeadlessPlayOptions options;
    options.level = 6;  // crates, and room for every shape
    options.seed = 3;
    std::string error;
    const HeadlessPlayResult result = PlayHeadless(options, content, error);
    ASSERT_EQ(error, "");
    // Parsing the line back shows that it is valid JSON before its fields are read; at() throws if
    // a key is absent.
    const nlohmann::json line = nlohmann::json::parse(result.ToJson());
    const nlohmann::json& powerups = line.at("powerups");
    ASSERT_TRUE(powerups.is_object());
    int created = 0;
    for (const auto& [kind, count] : powerups.items()) {
        ASSERT_TRUE(count.is_number_integer()) << kind;
        // Mixes are combinations of power-ups, not newly created ones, so they stay out of the
        // sum.
        if (kind != "mixes") created += count.get<int>();
    }
    EXPECT_TRUE(powerups.contains("mixes"));
    EXPECT_GT(created, 0);
    const nlohmann::json& crates = line.at("blockers").at("Block");
    EXPECT_GT(crates.at("start").get<int>(), 0);
    EXPECT_LE(crates.at("cleared").get<int>(), crates.at("start").get<int>());
}

TEST(HeadlessPlay, AWonLevelIsStoredInTheProfileOfTheDataFolder) {
    const host::FolderResources content(MATCH3_SOURCE_CONTENT);
    test::TempDir data;
    HeadlessPlayOptions options;
    options.dataDir = data.path().string();
    // Seeds until one wins level 1; the same seed always plays the same game.
    HeadlessPlayResult result;
    // The seed is increased once more after a win, before the condition ends the loop, so the
    // winning game is described by result and not by options.seed. Attempts share one data folder,
    // so a profile from a lost game carries over to the next.
    for (options.seed = 1; options.seed <= 10 && !result.won; ++options.seed) {
        std::string error;
        result = PlayHeadless(options, content, error);
        ASSERT_EQ(error, "");
    }
    ASSERT_TRUE(result.won);
    host::FileKeyValueStore store(data.path() / kSaveFileName);
    EXPECT_EQ(store.GetInt(Zarvo::ProfileAssistant::kFirstPassKey), 1);
    // Reads the file through the game's own reader, as a later start would, so this covers the
    // saved form and not just the values in memory.
    const Zarvo::UserProfile profile = Zarvo::UserProfileUtils::ReadProfileFromDevice(
        store, host::SystemClock(), Zarvo::UserProfileUtils::kDefaultDailyRewardHour);
    EXPECT_EQ(profile.current_level, 2);
    EXPECT_EQ(profile.GetScore(1), result.score);
    // FirstPass is set, so a window on this folder never grants them: they must be here.
    EXPECT_EQ(profile.Get("seed"), 500);
    EXPECT_EQ(profile.Get("bombs"), 1);
    const std::string line = result.ToJson();
    EXPECT_NE(line.find("\"won\": true"), std::string::npos);
    EXPECT_NE(line.find("\"bonus_bombs\": "), std::string::npos);
}

TEST(HeadlessPlay, AProfileThatCannotBeSavedIsAFault) {
    const host::FolderResources content(MATCH3_SOURCE_CONTENT);
    test::TempDir data;
    // A file where the folder should be: no save can be written below it.
    std::ofstream(data.path() / "file") << "in the way";
    HeadlessPlayOptions options;
    options.seed = 1;
    options.dataDir = (data.path() / "file").string();
    std::string error;
    // Captures the log while it is in scope, so the save message can be checked below.
    host::ScopedMemoryLog log;
    const HeadlessPlayResult result = PlayHeadless(options, content, error);
    // The game itself was played, so the error stays empty; the lost save is reported in saveFault
    // alone.
    ASSERT_EQ(error, "");
    EXPECT_NE(result.saveFault.find("could not be saved"), std::string::npos) << result.saveFault;
    EXPECT_TRUE(log.Contains("cannot save"));

    // This folder does not exist yet, so an empty saveFault also shows that saving creates it.
    options.dataDir = (data.path() / "folder").string();
    EXPECT_EQ(PlayHeadless(options, content, error).saveFault, "");
}

TEST(HeadlessPlay, TheBotSpendsEveryBoosterOnceAndTheProfileHoldsOneLessOfEach) {
    const host::FolderResources content(MATCH3_SOURCE_CONTENT);
    test::TempDir data;
    HeadlessPlayOptions options;
    // A score level against the clock: it runs long enough for every booster's turn.
    options.level = 19;
    options.dataDir = data.path().string();
    options.startupBoosters = {"bombs", "rainbow", "ladybird"};
    options.useBoosters = true;
    std::string error;
    const HeadlessPlayResult result = PlayHeadless(options, content, error);
    ASSERT_EQ(error, "");
    // The comparison is exact, so the keys have to come in alphabetical order with a count of one
    // for each booster.
    EXPECT_EQ(result.boosters,
              "{\"bombs\": 1, \"finger\": 1, \"hand\": 1, \"ladybird\": 1, \"rainbow\": 1, "
              "\"shaker\": 1, \"spoon\": 1}");
    EXPECT_NE(result.ToJson().find("\"boosters\": {\"bombs\": 1"), std::string::npos);
    host::FileKeyValueStore store(data.path() / kSaveFileName);
    const Zarvo::UserProfile profile = Zarvo::UserProfileUtils::ReadProfileFromDevice(
        store, host::SystemClock(), Zarvo::UserProfileUtils::kDefaultDailyRewardHour);
    for (const char* item : {"bombs", "rainbow", "ladybird", "spoon", "finger", "hand", "shaker"})
        EXPECT_EQ(profile.Get(item), 0) << item << ": a first run holds one of each";

    // Below the level they unlock from, or without any left, the play refuses.
    options.level = 4;
    // The boosters are already spent at this point, yet the message is about the level, so the
    // unlock level is checked before the stock.
    PlayHeadless(options, content, error);
    EXPECT_NE(error.find("start-up boosters unlock from level 5"), std::string::npos) << error;
    // Back on a level that allows them, with the same data folder, the play now fails on the
    // stock. Bombs are named because they are the first booster asked for.
    options.level = 19;
    PlayHeadless(options, content, error);
    EXPECT_NE(error.find("holds no \"bombs\""), std::string::npos) << error;
}

}  // namespace
}  // namespace app
