/*
 * Builds fields from small level profiles and checks which cells they keep and how they colour
 * them. Colours left to the game must differ between neighbours, while authored ones pass through
 * a permutation of the six colours that is drawn anew for each field. The seed is handed to the
 * scene and not to the field, so a scene has to exist before the field is built. Many properties
 * are tried over a range of seeds, since one lucky draw would prove little.
 */
#include "grid/field.hpp"

#include "host/scene.hpp"

#include <gtest/gtest.h>

#include <set>

namespace Zarvo {
namespace {

using Utils::int2;

// Cells are added row by row from y = 0, so on a board one row high the index in slots equals x.
// Their colours stay at the default, which leaves the choice to the game.
LevelProfile OpenBoard(int width, int height, int colors) {
    LevelProfile p;
    p.width = width;
    p.height = height;
    p.colorCount = colors;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            p.slots.emplace_back(x, y);
    }
    return p;
}

TEST(Field, FirstRecordForACellDefinesIt) {
    host::Scene scene(1);
    LevelProfile p = OpenBoard(2, 1, 6);
    SlotSettings again(0, 0);
    again.generator = true;
    again.chip = "Stone";
    // A third record for a cell that is already defined. It must add no slot and change neither
    // the generator flag nor the chip of the first.
    p.slots.push_back(again);
    const Field field(p);
    ASSERT_EQ(field.slots.size(), 2u);
    EXPECT_FALSE(field.GetSlot(0, 0)->generator);
    EXPECT_EQ(field.GetSlot(0, 0)->chip, "");
    EXPECT_EQ(field.GetSlot(5, 5), nullptr);
    EXPECT_EQ(field.slots[0].position, int2(0, 0));  // authored order kept
}

TEST(Field, GameChosenNeighboursNeverShareAColour) {
    for (std::uint64_t seed = 1; seed <= 40; ++seed) {
        host::Scene scene(seed);
        const Field field(OpenBoard(9, 9, 6));
        for (const SlotSettings& s : field.slots) {
            ASSERT_GE(s.color_id, 0);
            ASSERT_LT(s.color_id, 6);
            // Looking right and up is enough: the left and lower neighbours make the same
            // comparison from their own side.
            for (int2 step : {int2::right, int2::up}) {
                const SlotSettings* n = field.GetSlot(s.position + step);
                if (n) {
                    ASSERT_NE(n->color_id, s.color_id) << "seed " << seed << " at " << s.position;
                }
            }
        }
    }
}

TEST(Field, FewColoursUseEveryColourInPlayAndNoOther) {
    host::Scene scene(3);
    const Field field(OpenBoard(6, 6, 3));
    std::set<int> used;
    for (const SlotSettings& s : field.slots)
        used.insert(s.color_id);
    // Three colours in play are the first three entries of the mask, which need not be the colours
    // 0 to 2.
    const std::set<int> expected{field.colorMask[0], field.colorMask[1], field.colorMask[2]};
    EXPECT_EQ(used, expected);
}

TEST(Field, ColourPermutationIsOneCycleWithoutFixedPoint) {
    std::set<std::array<std::int32_t, 6>> seen;
    for (std::uint64_t seed = 1; seed <= 200; ++seed) {
        host::Scene scene(seed);
        const Field field(OpenBoard(1, 1, 6));
        const auto& a = field.colorMask;
        // Follows the permutation from colour 0. It must visit the other five before it returns,
        // so 0 may come up again only at the sixth step. A mask of {1, 2, 0, 4, 5, 3} has no fixed
        // point but is back at 0 after three steps and fails.
        int at = 0;
        for (int step = 1; step <= 6; ++step) {
            ASSERT_NE(a[static_cast<std::size_t>(at)], at) << "seed " << seed;
            at = a[static_cast<std::size_t>(at)];
            if (step < 6) {
                ASSERT_NE(at, 0) << "a shorter cycle, seed " << seed;
            }
        }
        EXPECT_EQ(at, 0);
        seen.insert(a);
    }
    // A real shuffle, not one fixed rotation: 200 plays show many of the 120 cycles.
    EXPECT_GT(seen.size(), 60u);
}

TEST(Field, AuthoredColoursAreMappedThroughThePermutation) {
    for (std::uint64_t seed = 1; seed <= 10; ++seed) {
        host::Scene scene(seed);
        LevelProfile p = OpenBoard(3, 1, 6);
        p.slots[0].color_id = 3;   // logical colour 2
        p.slots[1].color_id = -1;  // kept as authored
        p.slots[2].color_id = 3;
        const Field field(p);
        // Authored colours count from 1 and the mask from 0, so 3 looks up entry 2. Both cells
        // with the same authored colour must get the same result.
        EXPECT_EQ(field.GetSlot(0, 0)->color_id, field.colorMask[2]);
        EXPECT_EQ(field.GetSlot(2, 0)->color_id, field.colorMask[2]);
        EXPECT_EQ(field.GetSlot(1, 0)->color_id, -1);
    }
}

TEST(Field, CellWithEveryColourAroundFallsBackToTheFirstColour) {
    // With two colours and both around it, the middle cell draws 0 or 1; both mean the first
    // logical colour.
    for (std::uint64_t seed = 1; seed <= 30; ++seed) {
        host::Scene scene(seed);
        LevelProfile p;
        p.colorCount = 2;
        // The four straight neighbours of (1, 1), each colour twice, so neither of the two is free
        // for the middle.
        for (auto [x, y, c] : {std::tuple{1, 2, 1}, {1, 0, 2}, {0, 1, 1}, {2, 1, 2}}) {
            p.slots.emplace_back(x, y);
            p.slots.back().color_id = c;
        }
        // Added without a colour, so this is the one cell that the game has to choose for.
        p.slots.emplace_back(1, 1);
        const Field field(p);
        EXPECT_EQ(field.GetSlot(1, 1)->color_id, field.colorMask[0]) << "seed " << seed;
    }
}

TEST(Field, CopiesSizeAndWalls) {
    host::Scene scene(1);
    LevelProfile p = OpenBoard(4, 3, 5);
    p.wall_vertical = {{2, 1}};
    p.wall_horizontal = {{0, 2}, {1, 2}};
    const Field field(p);
    EXPECT_EQ(field.width, 4);
    EXPECT_EQ(field.height, 3);
    EXPECT_EQ(field.colorCount, 5);
    EXPECT_EQ(field.wall_vertical, p.wall_vertical);
    EXPECT_EQ(field.wall_horizontal, p.wall_horizontal);
}

TEST(Field, SameSeedSameField) {
    auto build = [](std::uint64_t seed) {
        // Each call makes its own scene, so the second build starts from the same random state and
        // not from where the first one stopped.
        host::Scene scene(seed);
        const Field field(OpenBoard(7, 7, 5));
        std::vector<int> colours;
        for (const SlotSettings& s : field.slots)
            colours.push_back(s.color_id);
        return colours;
    };
    EXPECT_EQ(build(11), build(11));
    // A different seed must show in the colours, or the equality above could hold for a field that
    // ignores the seed.
    EXPECT_NE(build(11), build(12));
}

}  // namespace
}  // namespace Zarvo
