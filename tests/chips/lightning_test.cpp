/*
 * Stretches a bolt between two chips of a small board and checks the line's points frame by frame,
 * then how the bolt goes away. Each test builds its own BoltBoard, makes a bolt with a chosen
 * number of bends and advances the board. The bolt is held by a weak handle, so the handle turning
 * false is the proof that it has been destroyed. A bolt ends either on Remove or when its target
 * goes, and both lead to the same fade-out clip.
 */
#include "chips/lightning.hpp"

#include "chips/powerup_fixture.hpp"
#include "host/animation.hpp"
#include "host/render.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace Zarvo {
namespace {

using testing::BoardFixture;

constexpr host::Color kBlue{0.3f, 0.5f, 1.0f, 1.0f};

// A board of two rows that no match or fall disturbs but with a move left, so that it is not
// shuffled under the bolt; the bolt runs from (0, 0) to (4, 1).
struct BoltBoard {
    BoardFixture board;
    // Weak handles, because one test destroys the target while the fixture still holds it.
    host::Weak<Chip> from;
    host::Weak<Chip> to;

    // Rows are written top first, so (0, 0) is the R at the lower left and (4, 1) the P at the
    // upper right.
    BoltBoard() {
        EXPECT_TRUE(board.Build({"G B R Y P", "R R G P O"}));
        from = board.ChipAt(0, 0);
        to = board.ChipAt(4, 1);
    }

    Lightning* Make(int bend) {
        return Lightning::CreateLightning(bend, &from->node(), &to->node(), kBlue);
    }
};

TEST(Lightning, WithoutBendsIsAStraightLineBetweenItsEnds) {
    BoltBoard b;
    host::Weak<Lightning> bolt = b.Make(0);
    ASSERT_TRUE(bolt);
    EXPECT_EQ(bolt->node().parent(), Slot::folder.get());
    const host::LineRenderer* line = bolt->line;
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->color, kBlue);
    EXPECT_EQ(line->sorting.layer, "Effects");
    // The ends are compared again on each frame, so a line that is right when made but drifts
    // later is caught too.
    for (int frame = 0; frame < 10; ++frame) {
        ASSERT_EQ(line->points.size(), 2u);
        EXPECT_EQ(line->points[0], b.from->node().position());
        EXPECT_EQ(line->points[1], b.to->node().position());
        b.board.Step();
    }
    bolt->Remove();
    testing::ExpectRest(b.board);
}

TEST(Lightning, ThreeBendsJitterWithinATenthOfItsLengthAtMostTwentyTimesASecond) {
    BoltBoard b;
    host::Weak<Lightning> bolt = b.Make(3);
    ASSERT_TRUE(bolt);
    const host::Vector3 a = b.from->node().position();
    const host::Vector3 e = b.to->node().position();
    // The limit applies to x and y separately: on a bolt 4 units long each may be off by up to
    // 0.4.
    const float reach = (e - a).magnitude() * 0.1f;
    std::vector<host::Vector3> last;
    int changes = 0;
    // Fine frames, so that a bolt re-jittering every frame would show it.
    const float dt = 1.0f / 240.0f;
    for (int frame = 0; frame < 240; ++frame) {
        b.board.scene().Run(1, dt);
        const std::vector<host::Vector3>& p = bolt->line->points;
        ASSERT_EQ(p.size(), 5u);
        EXPECT_EQ(p.front(), a);
        EXPECT_EQ(p.back(), e);
        std::vector<host::Vector3> offsets;
        // Three bends split the line into four equal parts, so bend i belongs at i / 4 of the way:
        // 0.25, 0.5 and 0.75. What is left after taking that point away is the jitter alone.
        for (int i = 1; i <= 3; ++i) {
            const host::Vector3 off = p[i] - (a + (e - a) * (static_cast<float>(i) / 4.0f));
            EXPECT_LE(std::abs(off.x), reach + 1e-4f);
            EXPECT_LE(std::abs(off.y), reach + 1e-4f);
            EXPECT_EQ(off.z, 0.0f);
            offsets.push_back(off);
        }
        // The first frame has nothing to be compared with, so it does not count as a change.
        if (!last.empty() && offsets != last) ++changes;
        last = offsets;
    }
    // The loop covers one simulated second, so the count is a rate per second. The lower bound
    // fails a bolt that hardly moves.
    EXPECT_LE(changes, 20);
    EXPECT_GE(changes, 15);
    bolt->Remove();
    testing::ExpectRest(b.board);
}

TEST(Lightning, FadesByItselfOnceItsTargetIsDestroyed) {
    BoltBoard b;
    host::Weak<Lightning> bolt = b.Make(3);
    ASSERT_TRUE(bolt);
    b.board.Step();
    b.to->node().Destroy();
    b.board.Step();
    // One frame after the target went, the bolt must still exist, already fading rather than gone
    // at once.
    ASSERT_TRUE(bolt);
    EXPECT_TRUE(bolt->destroing);
    auto* player = bolt->node().GetComponent<host::Animation>();
    ASSERT_NE(player, nullptr);
    EXPECT_TRUE(player->IsPlaying("LightningFadeOut"));
    b.board.StepSeconds(player->length("LightningFadeOut") + 0.05f);
    EXPECT_FALSE(bolt);
}

TEST(Lightning, FadesOnceWithItsEndsFrozen) {
    BoltBoard b;
    host::Weak<Lightning> bolt = b.Make(2);
    ASSERT_TRUE(bolt);
    b.board.Step();
    bolt->Remove();
    // A copy, since the line's own points could still change during the fade.
    const std::vector<host::Vector3> frozen = bolt->line->points;
    const float length = bolt->node().GetComponent<host::Animation>()->length("LightningFadeOut");
    b.board.StepSeconds(length / 2.0f);
    // A second request does not start the fade again, and a moving end is not followed.
    bolt->Remove();
    b.to->node().localPosition = {0.0f, 3.0f, 0.0f};
    b.board.Step();
    ASSERT_TRUE(bolt);
    EXPECT_EQ(bolt->line->points.back(), frozen.back());
    EXPECT_EQ(bolt->line->points.front(), frozen.front());
    // This completes the first fade with a small margin. A fade restarted at the half-way point
    // would need its whole length again from there.
    b.board.StepSeconds(length / 2.0f + 0.05f);
    EXPECT_FALSE(bolt);
}

}  // namespace
}  // namespace Zarvo
