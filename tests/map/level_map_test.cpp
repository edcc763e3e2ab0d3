/*
 * Checks which chapter the level map opens on, where the stones of its path lie, and how many
 * stars a saved score shows. The first two tests call LevelMap functions on hand-made data, and
 * LayPath writes the stones into the chapters it is given. The star test needs a scene with a
 * ProfileAssistant and a level in the shared registry, which it resets before and after use.
 */
#include "map/level_map.hpp"

#include "board/level.hpp"
#include "grid/level_profile.hpp"
#include "host/clock.hpp"
#include "host/key_value_store.hpp"
#include "host/node.hpp"
#include "host/render.hpp"
#include "host/scene.hpp"
#include "map/score_star_from_memory.hpp"
#include "profile/profile_assistant.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace Zarvo {
namespace {

TEST(LevelMap, OpensOnTheChapterWhoseFirstLevelsTheTargetHasReached) {
    // Three chapters of 20 levels each.
    const std::vector<std::int32_t> before = {0, 20, 40};
    // start is the last chapter whose count in before is at most the target; holder is the last
    // whose count is below it. Target 20 gives start 1 but holder 0, since level 20 still belongs
    // to the first chapter. A target past the end, such as 99, stays in the last chapter.
    struct Case {
        std::int32_t target;
        int start;
        int holder;
    };
    for (const Case& c : std::vector<Case>{
             {1, 0, 0}, {19, 0, 0}, {20, 1, 0}, {21, 1, 1}, {40, 2, 1}, {41, 2, 2}, {99, 2, 2}}) {
        SCOPED_TRACE(c.target);
        EXPECT_EQ(LevelMap::StartLocation(before, c.target), c.start)
            << "the last level of a chapter opens the next";
        EXPECT_EQ(LevelMap::LocationOfLevel(before, c.target), c.holder);
    }
}

// The stones run evenly along the path through every button, on across the joins between
// chapters, and never under a button.
TEST(LevelMap, LaysThePathThroughEveryButtonAndAcrossTheJoins) {
    std::vector<MapLocationTemplate> chapters(2);
    chapters[0].chapter.height = 1024.0f;
    chapters[0].chapter.buttons = {{0.0f, 150.0f}, {200.0f, 500.0f}, {-200.0f, 900.0f}};
    chapters[1].chapter.height = 1024.0f;
    chapters[1].chapter.buttons = {{100.0f, 200.0f}, {0.0f, 700.0f}};
    LevelMap::LayPath(chapters);
    // The order matters, because the gap check below compares each stone with the one before it.
    // Its limit works out at 2 * (70 + 45 + 40) = 310.
    std::vector<host::Vector2> stones;  // map coordinates, bottom to top
    for (std::size_t c = 0; c < chapters.size(); ++c) {
        // Without stones the distance checks below would pass without testing anything.
        ASSERT_FALSE(chapters[c].pathStones.empty());
        for (host::Vector2 p : chapters[c].pathStones) {
            EXPECT_GE(p.y, 0.0f);
            // The upper bound is exclusive: a stone at exactly 1024 belongs to the next chapter,
            // at 0.
            EXPECT_LT(p.y, chapters[c].chapter.height) << "each chapter draws its own part";
            stones.push_back({p.x, p.y + 1024.0f * static_cast<float>(c)});
        }
    }
    // The same buttons in map coordinates: the second chapter is raised by 1024, so its button at
    // 200 is at 1224.
    const std::vector<host::Vector2> buttons = {
        {0, 150}, {200, 500}, {-200, 900}, {100, 1224}, {0, 1724}};
    for (host::Vector2 stone : stones) {
        for (host::Vector2 b : buttons)
            EXPECT_GE((stone - b).magnitude(), 70.0f) << "a stone under a button";
    }
    // Between stones no gap wider than a button's clearing: the path is unbroken at the join.
    for (std::size_t i = 1; i < stones.size(); ++i)
        EXPECT_LT((stones[i] - stones[i - 1]).magnitude(), 2.0f * (70.0f + 45.0f + 40.0f)) << i;
    // The join lies at 1024, so a stone must fall less than 24 units from it.
    EXPECT_TRUE(std::any_of(stones.begin(), stones.end(), [](host::Vector2 p) {
        return p.y > 1000.0f && p.y < 1048.0f;
    })) << "stones on both sides of the join";
}

// The map's stars are the level end's: a best score on a threshold has earned that star.
TEST(ScoreStarFromMemory, ABestScoreOnAThresholdHasEarnedItsStar) {
    host::Scene scene(1);
    host::MemoryKeyValueStore store;
    host::FakeClock clock;
    scene.CreateNode("ProfileAssistant")->AddComponent<ProfileAssistant>(store, clock);
    // Gives the assistant one frame before its current profile is used.
    scene.Step(1.0f / 60.0f);
    Level::ResetRegistry();
    auto level = std::make_shared<LevelProfile>();
    level->firstStarScore = 100;
    level->secondStarScore = 200;
    level->thirdStarScore = 300;
    // The key is the level number and must match the 1 used for the score and for the stars
    // component.
    Level::all[1] = level;
    UserProfile& profile = *ProfileAssistant::CurrentProfile();
    struct Case {
        std::int32_t score;
        int stars;
        const char* picture;
    };
    host::Node* node = scene.CreateNode("Stars");
    auto* sprite = node->AddComponent<host::SpriteRenderer>();
    auto* stars = node->AddComponent<ScoreStarFromMemory>();
    stars->srenderer = sprite;
    stars->oneStar = "one";
    stars->twoStar = "two";
    stars->threeStar = "three";
    stars->level = 1;
    // Thresholds are inclusive: 99 earns nothing and 100 earns the first star. Scores between two
    // thresholds keep the lower count, and those above the third stay at three.
    for (const Case& c : std::vector<Case>{{0, 0, ""},
                                           {99, 0, ""},
                                           {100, 1, "one"},
                                           {200, 2, "two"},
                                           {250, 2, "two"},
                                           {300, 3, "three"},
                                           {9000, 3, "three"}}) {
        SCOPED_TRACE(c.score);
        // Removes the previous row's score, so that each row stands on its own.
        profile.score.Clear();
        profile.SetScore(1, c.score);
        EXPECT_EQ(ScoreStarFromMemory::HowManyStars(1), c.stars);
        // The scene is not stepped in this loop, so this call alone must update both the picture
        // and the enabled state. With no stars the renderer is switched off.
        stars->Resresh();
        EXPECT_EQ(sprite->sprite, c.picture);
        EXPECT_EQ(sprite->enabled(), c.stars > 0);
    }
    EXPECT_EQ(ScoreStarFromMemory::HowManyStars(2), 0) << "no such level";
    Level::ResetRegistry();
}

}  // namespace
}  // namespace Zarvo
