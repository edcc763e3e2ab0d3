/*
 * Checks the data of a level and the helpers around it: what a clone keeps, which target indices
 * are accepted, the defaults of a new profile, and the conversion of enumeration values to names
 * and back. The last test covers a scene component that publishes itself through a static pointer
 * for as long as it exists.
 */
#include "grid/level_profile.hpp"

#include "grid/project_parameters.hpp"
#include "host/node.hpp"
#include "host/scene.hpp"

#include <gtest/gtest.h>

namespace Zarvo {
namespace {

TEST(LevelProfile, CloneCopiesEverythingButTheId) {
    LevelProfile p;
    p.levelID = 12;
    p.level = 4;
    p.limit = 17;
    p.slots.emplace_back(2, 3);
    p.wall_vertical = {{1, 1}};
    p.SetTargetCount(5, 9);
    const LevelProfile copy = p.GetClone();
    // The clone gets -1 in place of 12, and the check at the end shows that the source keeps its
    // own id.
    EXPECT_EQ(copy.levelID, -1);
    EXPECT_EQ(copy.level, 4);
    EXPECT_EQ(copy.limit, 17);
    ASSERT_EQ(copy.slots.size(), 1u);
    EXPECT_EQ(copy.slots[0].position, Utils::int2(2, 3));
    EXPECT_EQ(copy.wall_vertical, p.wall_vertical);
    EXPECT_EQ(copy.GetTargetCount(5), 9);
    EXPECT_EQ(p.levelID, 12);
}

TEST(LevelProfile, TargetCountIndexOutsideTheColoursIsRefused) {
    LevelProfile p;
    // Six colours give the indices 0 to 5, so 6 is the first one past the end; reading and writing
    // both check the range.
    EXPECT_THROW(p.SetTargetCount(6, 1), std::out_of_range);
    EXPECT_THROW(p.GetTargetCount(-1), std::out_of_range);
}

TEST(LevelProfile, DefaultsAreThoseOfANewLevel) {
    const LevelProfile p;
    EXPECT_EQ(p.width, 9);
    EXPECT_EQ(p.height, 9);
    EXPECT_EQ(p.colorCount, 6);
    EXPECT_EQ(p.firstStarScore, 100);
    EXPECT_EQ(p.limit, 30);
    EXPECT_EQ(p.target, FieldTarget::None);
    EXPECT_EQ(p.limitation, Limitation::Moves);
    EXPECT_FLOAT_EQ(p.ai_difficult, 0.7f);
    const SlotSettings s(3, 4);
    EXPECT_EQ(s.gravity, Utils::Side::Bottom);
    // The default is Null and not int2(), which would equal the cell (0, 0).
    EXPECT_EQ(s.teleport, Utils::int2::Null);
    EXPECT_EQ(s.color_id, 0);
}

TEST(LevelProfile, NamesOfTargetsLimitationsAndSidesRoundTrip) {
    for (int v = 0; v <= 5; ++v) {
        const auto t = static_cast<FieldTarget>(v);
        EXPECT_EQ(ParseFieldTarget(FieldTargetName(t)), t);
    }
    EXPECT_EQ(ParseLimitation("Time"), Limitation::Time);
    EXPECT_EQ(ParseFieldTarget("jelly"), std::nullopt);  // names are exact, case included
    for (int v = 0; v <= 8; ++v) {
        const auto side = static_cast<Utils::Side>(v);
        EXPECT_EQ(ParseSide(SideName(side)), side);
    }
    // A value outside the enumeration still gets a name, the same one as Side::Null.
    EXPECT_EQ(SideName(static_cast<Utils::Side>(42)), "Null");
}

TEST(ProjectParameters, IsMainWhileItLives) {
    {
        // The inner block ends the scene's life, which destroys the component and must reset main
        // to null.
        host::Scene scene(1);
        auto* params = scene.CreateNode("Parameters")->AddComponent<ProjectParameters>();
        EXPECT_EQ(ProjectParameters::main, params);
        EXPECT_FLOAT_EQ(params->slot_offset, 0.7f);
    }
    EXPECT_EQ(ProjectParameters::main, nullptr);
}

}  // namespace
}  // namespace Zarvo
