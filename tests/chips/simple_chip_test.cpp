/*
 * Checks the two ways an ordinary chip leaves the board, flying to its counter when its colour is
 * wanted and being crushed in place when it is not, and then how a stone breaks. Chips are
 * destroyed directly and looked at after set delays, while they are still on their way out and
 * again once they should be gone.
 */
#include "chips/simple_chip.hpp"

#include "board/board_fixture.hpp"
#include "chips/particle_effect.hpp"
#include "chips/stone_chip.hpp"
#include "host/render.hpp"
#include "host/ui_rect.hpp"

#include <gtest/gtest.h>

namespace Zarvo {
namespace {

using testing::BoardFixture;

TEST(SimpleChip, AWantedColourFliesToItsTargetWidget) {
    BoardFixture board;
    ASSERT_TRUE(board.Build({"R G"}));
    // The counter on the head-up display, high on the screen, seen by the board's camera.
    host::Node* view = board.scene().CreateNode("Camera");
    view->localPosition = {0.0f, 0.0f, -10.0f};
    view->AddComponent<host::Camera>();
    host::Node* widget = board.scene().CreateNode("ColorTargetItemRed");
    widget->AddComponent<host::UIRect>()->screenRect = {340.0f, 1180.0f, 40.0f, 40.0f};
    // Two chips of the first colour are wanted and none of the others, so red should fly and green
    // should not.
    board.session->countOfEachTargetCount = {2, 0, 0, 0, 0, 0};
    host::Weak<Chip> red = board.ChipAt(0, 0);
    host::Weak<Chip> green = board.ChipAt(1, 0);
    // Kept from before the hit, since green must still be at this height while its clip plays.
    const float greenY = green->node().position().y;
    red->DestroyChip();
    green->DestroyChip();
    board.StepSeconds(0.2f);
    ASSERT_TRUE(green);
    EXPECT_NEAR(green->node().position().y, greenY, 1e-4f);  // crushed in place
    EXPECT_TRUE(green->IsPlaying("Destroying"));
    // Half a second after the hit, red must be well above its row and must not be playing the
    // crush clip that green used.
    board.StepSeconds(0.3f);
    ASSERT_TRUE(red);
    EXPECT_GT(red->node().position().y, 1.0f);  // on its way up
    EXPECT_FALSE(red->IsPlaying("Destroying"));
    EXPECT_EQ(red->node().GetComponentInChildren<host::SpriteRenderer>()->sorting.layer, "UI")
        << "drawn over the head-up display";
    board.StepSeconds(2.0f);
    EXPECT_FALSE(red);
    EXPECT_FALSE(green);
    // One red chip was collected, so the wanted count goes from 2 to 1.
    EXPECT_EQ(board.session->countOfEachTargetCount[0], 1);
}

TEST(StoneChip, BreaksForTenPointsWithACrumble) {
    BoardFixture board;
    ASSERT_TRUE(board.Build({"S R"}));
    host::Weak<Chip> stone = board.ChipAt(0, 0);
    EXPECT_EQ(stone->chipType, "Stone");
    EXPECT_EQ(stone->id, Chip::uncoloredId);
    stone->DestroyChip();
    // By now the score is booked and the cell is empty, while the crumble is still running.
    board.StepSeconds(0.2f);
    EXPECT_EQ(board.session->score, 10);
    EXPECT_EQ(board.ChipAt(0, 0), nullptr);
    const auto crumbles = board.scene().FindAll<ParticleEffect>();
    ASSERT_EQ(crumbles.size(), 1u);
    // The effect hangs under the slot folder rather than the stone, so it does not depend on the
    // stone's node staying alive.
    EXPECT_EQ(crumbles[0]->node().parent(), Slot::folder.get());
    board.StepSeconds(1.0f);
    EXPECT_FALSE(stone);
    EXPECT_TRUE(board.scene().FindAll<ParticleEffect>().empty());
}

}  // namespace
}  // namespace Zarvo
