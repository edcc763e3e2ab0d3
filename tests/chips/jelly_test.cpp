/*
 * Hits jelly directly through JellyCrush and through a match, and checks its layers, sprite, clips
 * and counts. Each hit takes one layer; the last one starts a break clip, and the jelly leaves its
 * cell when that ends. Idle breathing runs on a separate animation from the hit clip, so both can
 * play together.
 */
#include "chips/jelly.hpp"

#include "board/board_fixture.hpp"
#include "chips/blocker_stats.hpp"
#include "host/animation.hpp"
#include "host/render.hpp"
#include "match/match_fixture.hpp"
#include "ui/animation_speed.hpp"

#include <gtest/gtest.h>

namespace Zarvo {
namespace {

using testing::BoardFixture;
using testing::BoardSpec;
using testing::Filled;

nlohmann::json JellyAt(int x, int y, int level) {
    return {{"at", {x, y}}, {"jelly_level", level}};
}

std::string Shown(const Jelly& jelly) {
    // The sprite name ends in the level, so comparing it shows that the picture follows the
    // layers.
    return jelly.node().GetComponentInChildren<host::SpriteRenderer>()->sprite;
}

TEST(Jelly, LosesOneLayerPerHitAndIsRemovedAtTheLast) {
    BoardFixture board;
    ASSERT_TRUE(board.Build(BoardSpec{{"J"}, {{"target", "Jelly"}}}));
    host::Weak<Jelly> jelly = board.SlotAt(0, 0)->jelly;
    ASSERT_TRUE(jelly);
    EXPECT_EQ(jelly->level, 2);
    EXPECT_EQ(Shown(*jelly), "jelly_2");

    // No once-per-event rule: two hits in one event take two layers.
    board.field->JellyCrush({0, 0});
    EXPECT_EQ(jelly->level, 1);
    EXPECT_EQ(Shown(*jelly), "jelly_1");
    board.field->JellyCrush({0, 0});
    // It keeps the cell while its break clip plays; hits meanwhile are ignored.
    EXPECT_EQ(board.SlotAt(0, 0)->jelly.get(), jelly.get());
    board.field->JellyCrush({0, 0});
    // Gives the break clip time to end; only then are the handle and the cell's jelly expected to
    // be empty.
    board.StepSeconds(0.6f);
    EXPECT_FALSE(jelly);
    EXPECT_EQ(board.SlotAt(0, 0)->jelly.get(), nullptr);
    // One jelly at the start and one cleared: the count is of whole jellies, not of the two layers
    // taken.
    EXPECT_EQ(BlockerStats::Counts().at("Jelly"), (BlockerStats::Count{1, 1}));
}

TEST(Jelly, NeighbouringJelliesBreatheAtTheirOwnPaceAndPhase) {
    BoardFixture board;
    BoardSpec spec{Filled({"- - -"}), {{"target", "Jelly"}}};
    spec.level["cells"] = {JellyAt(0, 0, 2), JellyAt(1, 0, 2), JellyAt(2, 0, 1)};
    ASSERT_TRUE(board.Build(spec));
    board.StepSeconds(0.1f);
    std::vector<float> speeds;
    std::vector<float> phases;
    for (int x = 0; x < 3; ++x) {
        auto* idle = board.SlotAt(x, 0)->jelly->node().GetComponentInChildren<AnimationSpeed>();
        ASSERT_NE(idle, nullptr);
        ASSERT_TRUE(idle->anim && idle->anim->IsPlaying("JellyIdle"));
        EXPECT_GE(idle->speed, 0.4f);
        EXPECT_LE(idle->speed, 0.8f);
        EXPECT_FLOAT_EQ(idle->anim->speed, idle->speed);
        speeds.push_back(idle->speed);
        phases.push_back(idle->anim->normalizedTime("JellyIdle"));
    }
    // Fails only if all three values are equal, so two neighbours may happen to match.
    EXPECT_FALSE(speeds[0] == speeds[1] && speeds[1] == speeds[2]);
    EXPECT_FALSE(phases[0] == phases[1] && phases[1] == phases[2]);

    // A hit wobbles the sprite while the breathing carries on.
    board.field->JellyCrush({0, 0});
    board.StepSeconds(0.05f);
    // The crush clip plays on the jelly's own anim, the idle clip on the one held by
    // AnimationSpeed in its children.
    EXPECT_TRUE(board.SlotAt(0, 0)->jelly->anim->IsPlaying("JellyCrush"));
    EXPECT_TRUE(
        board.SlotAt(0, 0)->jelly->node().GetComponentInChildren<AnimationSpeed>()->anim->IsPlaying(
            "JellyIdle"));
}

TEST(Jelly, AMatchTakesOneLayerUnderEachOfItsChips) {
    BoardFixture board;
    BoardSpec spec{Filled({"- - - - -", "- R R R -", "- - - - -"}), {{"target", "Jelly"}}};
    spec.level["cells"] = {JellyAt(1, 1, 2), JellyAt(2, 1, 1), JellyAt(3, 0, 1)};
    ASSERT_TRUE(board.Build(spec));
    std::vector<SessionAssistant::Solution> found = board.session->FindSolutions();
    board.session->MatchSolutions(found);
    ASSERT_TRUE(board.Settle());
    ASSERT_NE(board.SlotAt(1, 1)->jelly.get(), nullptr);
    EXPECT_EQ(board.SlotAt(1, 1)->jelly->level, 1);
    EXPECT_EQ(board.SlotAt(2, 1)->jelly.get(), nullptr);
    // Jelly next to a match is not hit.
    EXPECT_NE(board.SlotAt(3, 0)->jelly.get(), nullptr);
    // Three jellies at the start, one cleared. The one at (1, 1) went from level 2 to 1 and does
    // not count as cleared, while (2, 1) lost its only layer.
    EXPECT_EQ(BlockerStats::Counts().at("Jelly"), (BlockerStats::Count{3, 1}));
}

}  // namespace
}  // namespace Zarvo
