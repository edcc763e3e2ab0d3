/*
 * Checks what the boosters do to the board and when they use up an item. BoosterBoard stores a
 * profile holding one of each item, and the tests then build a board, let it settle, start a logic
 * and hand it a cell with Pick. The item count tells an accepted pick, which lowers it to zero,
 * from a refused one, which leaves it at one. Session, profile, level and the shaker's busy flag
 * are reached through static members, so a test depends on the objects it has just set up.
 */
#include "boosters/booster_logics.hpp"

#include "board/board_fixture.hpp"
#include "boosters/booster_button.hpp"
#include "boosters/booster_list.hpp"
#include "boosters/booster_shake.hpp"
#include "chips/block.hpp"
#include "chips/jelly.hpp"
#include "host/clock.hpp"
#include "host/key_value_store.hpp"
#include "profile/profile_assistant.hpp"
#include "profile/user_profile_utils.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace Zarvo {
namespace {

using testing::BoardFixture;
using testing::BoardSpec;

// A jelly cell between two crates, and a move (the G at the right end of the middle row
// swapped left makes a column of B): a board without moves would be shuffled under the test.
const std::vector<std::string> kWithAMove = {
    "+ + + + +",
    "R G Y B G",
    "Y X J X B",
    "G R G R B",
};

// A board with a player who holds one of each booster, and a booster logic on it the way its
// button makes one.
struct BoosterBoard {
    // The profile is written to the store before the ProfileAssistant is created, so that the
    // items are there for it to load. This runs before the test calls Build.
    BoosterBoard() {
        UserProfile profile;
        for (const char* item : {"spoon", "finger", "hand", "shaker"})
            profile.Set(item, 1);
        UserProfileUtils::WriteProfileOnDevice(profile, store, clock);
        store.SetInt("FirstPass", 1);
        auto* profiles =
            board.scene().CreateNode("Profile")->AddComponent<ProfileAssistant>(store, clock);
        profiles->firstStartMenuSkiping = false;
    }
    // Needs a built and settled board, since the logic joins the scene at once and the half second
    // is spent on that board.
    template <class Logic>
    Logic* Start() {
        Logic* logic = board.scene().CreateNode("Logic")->AddComponent<Logic>();
        board.StepSeconds(0.5f);  // at rest, waiting for the pick
        return logic;
    }
    // Reads the live profile, not the store, so a spent item shows here at once.
    std::int32_t Count(const char* item) const {
        return ProfileAssistant::main->local_profile->Get(item);
    }

    // Members are destroyed in reverse order: the board goes first, while the store and clock
    // given to its ProfileAssistant still exist.
    host::MemoryKeyValueStore store;
    host::FakeClock clock;
    BoardFixture board;
};

TEST(BoosterCut, TheSpoonTakesTheChipAndOneJellyLayerButSparesTheNeighbours) {
    BoosterBoard b;
    ASSERT_TRUE(b.board.Build(BoardSpec{kWithAMove, {{"target", "Jelly"}}}));
    ASSERT_TRUE(b.board.Settle());
    // Weak references turn empty when their object is destroyed, so the test can ask about the
    // chip after the spoon has removed it.
    host::Weak<Chip> chip = b.board.ChipAt(2, 1);
    host::Weak<Jelly> jelly = b.board.SlotAt(2, 1)->jelly;
    ASSERT_TRUE(chip && jelly);
    const std::int32_t events = SessionAssistant::main->eventCount;
    auto* spoon = b.Start<BoosterCut>();
    spoon->Pick(b.board.SlotAt(2, 1));
    b.board.StepSeconds(1.0f);
    EXPECT_EQ(jelly->level, 1) << "one layer off";
    // The booster must report its change to the session through eventCount, just as it changes the
    // board.
    EXPECT_GT(SessionAssistant::main->eventCount, events);
    EXPECT_EQ(b.Count("spoon"), 0);
    for (int x : {1, 3}) {
        // The cell holds its blocker through a base type; the cast gives null if the crate is gone
        // or is something else.
        const auto* crate = dynamic_cast<const Block*>(b.board.SlotAt(x, 1)->block.get());
        ASSERT_NE(crate, nullptr);
        EXPECT_EQ(crate->level, 1) << "the crate next to it is not hit";
    }
    // (The chip falling in may match and take the last layer: the level can end here.)
    b.board.StepSeconds(1.0f);
    EXPECT_FALSE(chip);
}

TEST(BoosterCut, ASugarDropIsNoPickAndAnEmptyCellWithACrateIs) {
    BoosterBoard b;
    ASSERT_TRUE(b.board.Build(BoardSpec{{"D X ."}}));
    ASSERT_TRUE(b.board.Settle());
    auto* spoon = b.Start<BoosterCut>();
    // A refused pick must not end the booster: the same spoon object takes the second pick below.
    spoon->Pick(b.board.SlotAt(0, 0));
    b.board.StepSeconds(1.5f);
    EXPECT_EQ(b.Count("spoon"), 1) << "still waiting";
    ASSERT_NE(b.board.ChipAt(0, 0), nullptr);
    spoon->Pick(b.board.SlotAt(1, 0));
    b.board.StepSeconds(1.5f);
    EXPECT_EQ(b.Count("spoon"), 0);
    // A crate made from X starts at level 1, so a single hit removes it.
    EXPECT_EQ(b.board.SlotAt(1, 0)->block.get(), nullptr) << "the crate took the hit";
}

TEST(BoosterFinger, OnlyAnOrdinaryChipBecomesAPowerupOfItsColour) {
    BoosterBoard b;
    ASSERT_TRUE(b.board.Build(BoardSpec{kWithAMove, {{"target", "Jelly"}}}));
    ASSERT_TRUE(b.board.Settle());
    // Puts a chip that is already a powerup on the board, to be offered to the finger first.
    ASSERT_NE(b.board.field->AddPowerup({0, 0}, "ColorBomb"), nullptr);
    ASSERT_TRUE(b.board.Settle());
    ASSERT_EQ(b.board.ChipAt(0, 0)->chipType, "ColorBomb");
    auto* finger = b.Start<BoosterFinger>();
    finger->Pick(b.board.SlotAt(0, 0));
    b.board.StepSeconds(2.5f);
    EXPECT_EQ(b.Count("finger"), 1) << "a colour bomb is no pick";
    // Read before the pick, because the chip standing here afterwards may be a different object.
    const std::int32_t colour = b.board.ChipAt(1, 0)->id;
    finger->Pick(b.board.SlotAt(1, 0));
    b.board.StepSeconds(2.5f);
    EXPECT_EQ(b.Count("finger"), 0);
    const Chip* made = b.board.ChipAt(1, 0);
    ASSERT_NE(made, nullptr);
    // The kind is drawn at random, so any of the four is accepted; the draw itself is tested
    // separately below.
    EXPECT_TRUE((std::set<std::string>{"SimpleBomb", "CrossBomb", "ColorBomb", "RainbowHeart"})
                    .count(made->chipType))
        << made->chipType;
    // Only the two bombs tied to a colour must keep that of the chip they replace.
    if (made->chipType != "ColorBomb" && made->chipType != "RainbowHeart") {
        EXPECT_EQ(made->id, colour);
    }
}

TEST(BoosterFinger, TheDrawGivesThePowerupsInTheirShares) {
    // The steps lie at 0.35, 0.7 and 0.9, giving shares of 35, 35, 20 and 10 percent. Each bound
    // belongs to the next kind: 0.3499 is still a SimpleBomb, 0.35 a CrossBomb. The value 1.0 is
    // covered too, so a draw that includes its upper end still yields a kind.
    const std::pair<float, const char*> cases[] = {
        {0.0f, "SimpleBomb"},   {0.3499f, "SimpleBomb"}, {0.35f, "CrossBomb"},
        {0.6999f, "CrossBomb"}, {0.7f, "ColorBomb"},     {0.8999f, "ColorBomb"},
        {0.9f, "RainbowHeart"}, {1.0f, "RainbowHeart"},
    };
    for (const auto& [r, kind] : cases)
        EXPECT_STREQ(BoosterFinger::PowerupFor(r), kind) << r;
}

TEST(BoosterButton, APressWhileTheBoardMovesOrTheLevelIsOverDoesNothing) {
    BoosterBoard b;
    ASSERT_TRUE(b.board.Build(BoardSpec{kWithAMove, {{"target", "Jelly"}}}));
    ASSERT_TRUE(b.board.Settle());
    host::Node* node = b.board.scene().CreateNode("Shaker");
    auto* button =
        node->AddComponent<BoosterButton>("shaker", BoosterButton::BoosterButtonType::Message, "",
                                          "BoosterActivate", std::vector<Limitation>{});
    // The logic sits on the button's own node, where the click reaches it by the message name
    // given above.
    node->AddComponent<BoosterShake>();
    // Something moves: no shake.
    b.board.field->AddPowerup({0, 0}, "SimpleBomb");
    // One busy chip is enough to count as a moving board.
    b.board.ChipAt(0, 0)->SetBusy(true);
    button->OnClick();
    EXPECT_FALSE(BoosterShake::busy);
    b.board.ChipAt(0, 0)->SetBusy(false);
    // The level is over: no shake either.
    SessionAssistant::main->isPlaying = false;
    button->OnClick();
    EXPECT_FALSE(BoosterShake::busy);
    SessionAssistant::main->isPlaying = true;
    // The same button now works, which shows that the two earlier presses were refused because of
    // the board and the session, not a faulty setup.
    button->OnClick();
    EXPECT_TRUE(BoosterShake::busy);
    b.board.StepSeconds(3.0f);
    EXPECT_FALSE(BoosterShake::busy);
    EXPECT_EQ(b.Count("shaker"), 0);
}

TEST(BoosterList, ShowsOnlyTheButtonsMeantForTheLevelsLimit) {
    host::Scene scene(1);
    host::Node* bar = scene.CreateNode("Bar");
    // Kept inactive while the buttons and the level are put in place, so that activating it below
    // is what first applies the filter.
    bar->SetActive(false);
    using Type = BoosterButton::BoosterButtonType;
    bar->CreateChild("Both")->AddComponent<BoosterButton>(
        "spoon", Type::Page, "BoosterCut", "",
        std::vector<Limitation>{Limitation::Moves, Limitation::Time});
    bar->CreateChild("MovesOnly")
        ->AddComponent<BoosterButton>("hand", Type::Page, "BoosterSwitch", "",
                                      std::vector<Limitation>{Limitation::Moves});
    auto* list = bar->AddComponent<BoosterList>();
    auto level = std::make_shared<LevelProfile>();
    level->limitation = Limitation::Time;
    LevelProfile::main = level;
    bar->SetActive(true);
    // One entry per button and limit: two for Both and one for MovesOnly.
    EXPECT_EQ(list->limitationPairs.size(), 3u);
    EXPECT_TRUE(bar->FindChild("Both")->activeSelf());
    EXPECT_FALSE(bar->FindChild("MovesOnly")->activeSelf());
    level->limitation = Limitation::Moves;
    // The bar is already active, so a changed limit is applied by calling Refresh.
    list->Refresh();
    EXPECT_TRUE(bar->FindChild("MovesOnly")->activeSelf());
    // The level is static and would outlive this test. The checks above are EXPECTs, which carry
    // on after a failure, so this line is still reached.
    LevelProfile::main.reset();
}

}  // namespace
}  // namespace Zarvo
