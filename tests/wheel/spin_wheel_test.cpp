/*
 * Covers the spin wheel from its parts to a full game: the weighted choice of a sector, the time
 * of the next free spin, the order of payment, the reward text and the parsing of the wheel's
 * table. The first two are tested as plain functions with a seeded generator and fixed dates.
 * Payment is tested through WheelGame, which presses the real buttons and compares the profile
 * before and after. A spin uses the free spin if one is due, then a spin item, then 30 seeds, and
 * opens the store when none of these is available.
 */
#include "wheel/spin_wheel.hpp"

#include "host/random.hpp"
#include "host/resources.hpp"
#include "host/ui_button.hpp"
#include "host/ui_image.hpp"
#include "localization/localization_assistant.hpp"
#include "store/store_fixture.hpp"
#include "wheel/spin_wheel_table.hpp"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace Zarvo {
namespace {

using host::DateTime;
using test_support::EconomyGame;

// Sector i pays 10 * (i + 1) seeds, so sector 0 gives 10 and sector 7 gives 80, and the amount won
// tells which sector it was.
std::vector<SpinWheelReward> Wheel(const std::array<int, 8>& weights) {
    std::vector<SpinWheelReward> rewards;
    for (int i = 0; i < 8; ++i)
        rewards.push_back({"coin",
                           {"seed:" + std::to_string(10 * (i + 1))},
                           weights[static_cast<std::size_t>(i)]});
    return rewards;
}

TEST(SpinWheel, ManySeededSpinsFollowTheWeights) {
    // The weights add up to 20, so sector 1 with 6 should win 0.30 of the spins and a weight of 1
    // gives 0.05, or 2000 of 40000.
    const std::array<int, 8> weights = {0, 6, 3, 4, 3, 2, 1, 1};
    const auto rewards = Wheel(weights);
    // A fixed seed makes the outcome repeatable, so the tolerance below cannot fail by chance from
    // run to run.
    host::Random random(12345);
    constexpr int kSpins = 40000;
    std::array<int, 8> won{};
    for (int i = 0; i < kSpins; ++i) {
        const int sector = SpinWheel::ChooseSector(rewards, random);
        // Stops before a result of -1 could be used as an array index.
        ASSERT_GE(sector, 0);
        ++won[static_cast<std::size_t>(sector)];
    }
    EXPECT_EQ(won[0], 0) << "a weight of 0 is never won";
    for (std::size_t i = 0; i < 8; ++i) {
        const double expected = weights[i] / 20.0;
        EXPECT_NEAR(static_cast<double>(won[i]) / kSpins, expected, 0.01) << "sector " << i;
    }
    // When the weights add up to 0 no sector can be chosen, and -1 says so.
    EXPECT_EQ(SpinWheel::ChooseSector(Wheel({0, 0, 0, 0, 0, 0, 0, 0}), random), -1);
}

TEST(SpinWheel, TheNextFreeSpinIsTheNextRewardHour) {
    struct Case {
        int hour, minute;
        DateTime expected;
    };
    // The reward hour is 10 in every case. Before it the next free spin is the same day; from
    // 10:30 on it is the following day.
    const Case cases[] = {
        {9, 30, DateTime::FromCivil(2024, 6, 1, 10, 0, 0)},
        {11, 15, DateTime::FromCivil(2024, 6, 2, 10, 0, 0)},
        // Taken within the reward hour, the next is tomorrow's, not the one just begun.
        {10, 30, DateTime::FromCivil(2024, 6, 2, 10, 0, 0)},
        {23, 59, DateTime::FromCivil(2024, 6, 2, 10, 0, 0)},
    };
    for (const Case& c : cases) {
        const DateTime now = DateTime::FromCivil(2024, 6, 1, c.hour, c.minute, 0);
        EXPECT_EQ(SpinWheel::NextFreeSpin(now, 10), c.expected) << c.hour << ":" << c.minute;
    }
}

// A wheel on its page, its buttons pressed the way the player presses them.
struct WheelGame : EconomyGame {
    explicit WheelGame(std::int32_t seeds) : EconomyGame(seeds) {
        // Equal weights let any sector come up, so the tests work out the expected reward from
        // wheel->target.
        ProjectParameters::main->spinWheelRewards = Wheel({1, 1, 1, 1, 1, 1, 1, 1});
        // Sector 3 pays two items, and its seeds are 50 instead of the 40 the pattern would give.
        // Checks on the seed count treat it separately.
        ProjectParameters::main->spinWheelRewards[3].items = {"spoon:3", "seed:50"};
        host::Node* page = scene->CreateNode("WheelPage");
        // The page stays inactive while it is wired, so SpinWheel does not become active before
        // its buttons, counters and wheel node are assigned.
        page->SetActive(false);
        spin = page->CreateChild("Spin")->AddComponent<host::UIButton>();
        stop = page->CreateChild("Stop")->AddComponent<host::UIButton>();
        free = page->CreateChild("Free");
        paid = page->CreateChild("Paid");
        wheelNode = page->CreateChild("Wheel");
        wheelNode->AddComponent<host::UIImage>();
        wheel = page->AddComponent<SpinWheel>();
        wheel->spinButton = spin;
        wheel->stopButton = stop;
        wheel->freeCounter = free;
        wheel->seedCounter = paid;
        wheel->wheel = wheelNode;
        page->SetActive(true);
        Run(1);
    }
    // One spin from the press to the reward page; false when it never got there.
    bool SpinOnce() {
        // Also leaves the reward page of an earlier spin; otherwise the last loop would end at
        // once on the old page name.
        ui->ShowPage("SpinWheel", true);
        spin->onClick.Invoke();
        // The stop button appears only once the wheel is turning. Both loops are bounded, so a
        // spin that was refused or got stuck returns false instead of hanging.
        for (int i = 0; i < 600 && !stop->node().activeSelf(); ++i)
            Run(1);
        if (!stop->node().activeSelf()) return false;
        stop->onClick.Invoke();
        for (int i = 0; i < 1800 && ui->currentPage != "SpinWheelReward"; ++i)
            Run(1);
        return ui->currentPage == "SpinWheelReward";
    }
    host::UIButton* spin = nullptr;
    host::UIButton* stop = nullptr;
    host::Node* free = nullptr;
    host::Node* paid = nullptr;
    host::Node* wheelNode = nullptr;
    SpinWheel* wheel = nullptr;
};

TEST(SpinWheel, OneFreeSpinADayThenSeedsUntilTheDateMovesOn) {
    WheelGame game(100);
    EXPECT_TRUE(game.wheel->FreeSpinDue()) << "a fresh profile has its free spin";
    EXPECT_TRUE(game.free->activeSelf());
    ASSERT_TRUE(game.SpinOnce());
    const std::int32_t target = game.wheel->target;
    // The wheel must come to rest exactly on the chosen angle with no intrigue left over.
    EXPECT_FLOAT_EQ(game.wheel->current_angle, game.wheel->target_angle);
    EXPECT_EQ(game.wheel->intrigue, 0.0f);
    // Nothing is deducted for the free spin: from 100 seeds, sector 0 leads to 110 and sector 3 to
    // 150.
    EXPECT_EQ(game.Profile().Get("seed"), 100 + (target == 3 ? 50 : 10 * (target + 1)))
        << "free, and the sector's seeds added";
    EXPECT_FALSE(game.wheel->FreeSpinDue());
    EXPECT_FALSE(game.free->activeSelf());
    EXPECT_TRUE(game.paid->activeSelf());
    // Lets the save go through before the stored profile is read back.
    game.Run(2);
    EXPECT_EQ(game.Saved().daily_raward, game.Profile().daily_raward) << "saved";

    const std::int32_t before = game.Profile().Get("seed");
    ASSERT_TRUE(game.SpinOnce());
    // Starting from 110 seeds, another win of 10 would leave 110 - 30 + 10 = 90.
    const std::int32_t won = game.wheel->target == 3 ? 50 : 10 * (game.wheel->target + 1);
    EXPECT_EQ(game.Profile().Get("seed"), before - 30 + won) << "the second spin costs seeds";

    // A free spin comes round at the same hour each day, so moving on by 24 hours passes the next
    // one whatever the time of the first spin.
    game.clock.Advance(24 * 3600.0);
    EXPECT_TRUE(game.wheel->FreeSpinDue()) << "a new day, a new free spin";
}

TEST(SpinWheel, WithoutFreeSpinSpinItemOrSeedsTheStoreOpensAndNothingChanges) {
    // One seed short of the price of 30, so the check is made right at the limit.
    WheelGame game(29);
    // A next free spin far in the future rules out the free one, leaving only items and seeds to
    // pay with.
    game.Profile().daily_raward = DateTime::FromCivil(2999, 1, 1, 10, 0, 0);
    // A full copy, so the comparison below covers every field that profile equality looks at, not
    // just the seeds.
    const UserProfile before = game.Profile();
    game.ui->ShowPage("SpinWheel", true);
    game.spin->onClick.Invoke();
    game.Run(3);
    EXPECT_EQ(game.ui->currentPage, "Store");
    EXPECT_EQ(game.Profile(), before);
    EXPECT_TRUE(game.spin->node().activeSelf()) << "the wheel never started";
}

TEST(SpinWheel, ASpinItemPaysBeforeSeeds) {
    WheelGame game(100);
    game.Profile().daily_raward = DateTime::FromCivil(2999, 1, 1, 10, 0, 0);
    game.Profile().Set("spin", 1);
    ASSERT_TRUE(game.SpinOnce());
    EXPECT_EQ(game.Profile().Get("spin"), 0);
    // The sector may add seeds of its own, so the balance is compared with a lower bound instead
    // of an exact figure.
    EXPECT_GE(game.Profile().Get("seed"), 100) << "no seeds paid";
}

TEST(SpinWheel, TheRewardTextNamesEachItemWithItsCount) {
    host::MemoryKeyValueStore store;
    host::MemoryResources content{{{"languages/English.xml",
                                    "<p><phrase key='item_bombs_name' text='Bombs'/>"
                                    "<phrase key='item_seed_name' text='Seeds'/></p>"}}};
    host::Scene scene(1);
    LocalizationAssistant::Settings settings;
    settings.languages = {Language::English};
    // RewardText is called without a wheel; it takes the item names from this component's phrases,
    // under keys such as item_seed_name.
    scene.CreateNode("L")->AddComponent<LocalizationAssistant>(store, content, settings);
    // Items are joined in their listed order, and neither the icon nor the weight appears in the
    // text.
    EXPECT_EQ(SpinWheel::RewardText({"gift", {"bombs:3", "seed:50"}, 1}),
              "Bombs (x3), Seeds (x50)");
    // A count of 1 is left out, so the name stands alone.
    EXPECT_EQ(SpinWheel::RewardText({"gift", {"bombs:1"}, 1}), "Bombs");
}

TEST(SpinWheelTable, FaultsNameTheirLineAndLeaveTheWheelStill) {
    const auto sectors = [](const std::string& eighth) {
        std::string text = "{\"spinCost\": 30, \"rewards\": [\n";
        for (int i = 0; i < 7; ++i)
            text += "{\"icon\": \"coin\", \"items\": [\"seed:5\"], \"probability\": 0},\n";
        return text + eighth + "\n]}";
    };
    struct Case {
        std::string text;
        std::string fault;
    };
    const Case cases[] = {
        {sectors("{\"icon\": \"coin\", \"items\": [\"seed:5\"], \"probability\": 0}"),
         "spin_wheel.json:1: every weight is 0"},
        {sectors("{\"icon\": \"coin\", \"items\": [\"seed:5\"], \"probability\": -2}"),
         "spin_wheel.json:9: a weight of -2"},
        {sectors("{\"icon\": \"coin\", \"items\": [\"gold:5\"], \"probability\": 1}"),
         "spin_wheel.json:9: \"gold\" is not an item of the store"},
        {sectors("{\"icon\": \"coin\", \"items\": [\"seed\"], \"probability\": 1}"),
         "spin_wheel.json:9: \"seed\" is not \"item:count\""},
        {"{\"rewards\": []}", "spin_wheel.json:1: \"rewards\" must list the wheel's 8 sectors"},
    };
    for (const Case& c : cases) {
        std::vector<ContentFault> faults;
        const SpinWheelTable table =
            SpinWheelTable::Parse(c.text, faults, [](std::string_view id) { return id == "seed"; });
        // One bad sector empties the whole list; the seven good ones are not kept.
        EXPECT_TRUE(table.rewards.empty()) << c.fault;
        // The wanted text may be part of any reported fault, so additional faults or a longer
        // message do not fail the case.
        bool found = false;
        for (const ContentFault& f : faults)
            found = found || f.ToString().find(c.fault) != std::string::npos;
        EXPECT_TRUE(found) << "wanted " << c.fault << "; got "
                           << (faults.empty() ? "" : faults[0].ToString());
    }
    std::vector<ContentFault> none;
    // Parsed without an item check. A single weight of 1 beside seven zeros is enough for a valid
    // wheel, and the sectors with weight 0 are kept.
    const SpinWheelTable good = SpinWheelTable::Parse(
        sectors("{\"icon\": \"coin\", \"items\": [\"seed:5\"], \"probability\": 1}"), none);
    EXPECT_TRUE(none.empty());
    EXPECT_EQ(good.rewards.size(), 8u);
}

}  // namespace
}  // namespace Zarvo
