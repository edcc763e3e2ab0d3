/*
 * Checks the HUD parts on a scene that is stepped by hand, one sixtieth of a second at a time. The
 * fixture supplies a session and a level, and publishes the level through LevelProfile::main.
 * Tests change the session's or a component's fields, run frames and read the result from the
 * nodes; the combo word and the target count are asked for directly. Tests that freeze the game
 * set the global time scale to 0 and put it back to 1 at the end.
 */
#include "chips/sugar_chip.hpp"
#include "grid/level_profile.hpp"
#include "grid/project_parameters.hpp"
#include "host/node.hpp"
#include "host/render.hpp"
#include "host/scene.hpp"
#include "host/time.hpp"
#include "host/ui_rect.hpp"
#include "hud/combo_feedback.hpp"
#include "hud/hud_target.hpp"
#include "hud/linear_animatior.hpp"
#include "hud/score_bar.hpp"
#include "hud/set_sorting_layer.hpp"
#include "session/session_assistant.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace Zarvo {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// A session on a level with stars at 100, 200 and 300 points.
class HudTest : public ::testing::Test {
  protected:
    // The level's star scores are filled in before it becomes the main one, so anything reading
    // LevelProfile::main sees it complete.
    void SetUp() override {
        session = scene.CreateNode("SessionAssistant")->AddComponent<SessionAssistant>();
        level = std::make_shared<LevelProfile>();
        level->firstStarScore = 100;
        level->secondStarScore = 200;
        level->thirdStarScore = 300;
        LevelProfile::main = level;
    }
    // main is static and shares ownership of the level; without the reset it would carry over into
    // the next test.
    void TearDown() override { LevelProfile::main.reset(); }

    host::Scene scene{1};
    // Borrowed from the node created in SetUp; the fixture does not delete it.
    SessionAssistant* session = nullptr;
    std::shared_ptr<LevelProfile> level;
};

// The bar rolls towards the score at its own pace, on real time (so also while the game is
// frozen), and wins each star as it passes its score, in order, once.
TEST_F(HudTest, TheScoreBarFillsOnRealTimeAndWinsEachStarAsItPassesIt) {
    host::Node* bar = scene.CreateNode("Bar");
    auto* fill = bar->CreateChild("Fill")->AddComponent<host::UIRect>();
    auto* score = bar->AddComponent<ScoreBar>();
    score->slider = fill;
    std::vector<std::pair<StarType, float>> won;
    float seconds = 0.0f;
    // The listener notes the time of each win. It runs inside Step, before seconds is advanced, so
    // a noted time lags the frame's end by one frame; the two-frame tolerances below leave room
    // for that.
    ScoreBar::onStarGet.AddListener([&](StarType star) { won.emplace_back(star, seconds); });
    scene.Step(kFrame);
    host::Time::SetTimeScale(0.0f);

    session->score = 250;
    // The ten-second cap ends the loop if the bar stops moving, so a failure shows as a wrong time
    // and not as a hang.
    while (score->current < 250.0f && seconds < 10.0f) {
        scene.Step(kFrame);
        seconds += kFrame;
        EXPECT_LE(score->current, 250.0f);
    }
    // The pace is 0.3 of the third star's score per second: 300 * 0.3 = 90 points. Reaching 250
    // takes 2.78 s, and the first star at 100 falls at 1.11 s.
    EXPECT_NEAR(seconds, 250.0f / (300.0f * 0.3f), 2.0f * kFrame) << "about 2.8 s";
    ASSERT_EQ(won.size(), 2u);
    EXPECT_EQ(won[0].first, StarType::First);
    EXPECT_NEAR(won[0].second, 100.0f / 90.0f, 2.0f * kFrame);
    EXPECT_EQ(won[1].first, StarType::Second);
    EXPECT_EQ(session->stars, 2);
    EXPECT_NEAR(fill->anchorMax.x, 250.0f / 300.0f, 1e-4f);

    session->score = 5000;
    // 300 frames are five seconds, far more than the 0.56 s the last 50 points need, so the bar
    // has time to overshoot if it were not held at 300.
    for (int i = 0; i < 300; ++i)
        scene.Step(kFrame);
    EXPECT_FLOAT_EQ(score->current, 300.0f) << "never past the third star";
    EXPECT_FLOAT_EQ(fill->anchorMax.x, 1.0f);
    // One more than before: the first two stars are not won again while the bar rolls on.
    ASSERT_EQ(won.size(), 3u);
    EXPECT_EQ(won[2].first, StarType::Third);
    EXPECT_EQ(session->stars, 3);
    // The time scale is global, so it would stay frozen for later tests.
    host::Time::SetTimeScale(1.0f);
}

// The highest threshold that is reached decides, not the position in the table. With 7 matches
// "great" (5) comes first and "good" (3) also qualifies, yet "excellent" (7) is the answer. With
// 40, "amazing" wins although "excellent" stands after it.
TEST(ComboFeedback, TheBiggestWordTheMatchesOfOneMoveEarn) {
    // In any order in the table.
    const std::vector<ComboFeedbackEntry> words = {{"great", "ComboGreat", 5},
                                                   {"good", "ComboGood", 3},
                                                   {"amazing", "ComboAmazing", 10},
                                                   {"excellent", "ComboExcellent", 7}};
    // The counts sit on each threshold and just below the next, where a wrong comparison would
    // show.
    const std::vector<std::pair<int, const char*>> cases = {
        {0, nullptr}, {2, nullptr},     {3, "good"},      {4, "good"},     {5, "great"},
        {6, "great"}, {7, "excellent"}, {9, "excellent"}, {10, "amazing"}, {40, "amazing"}};
    for (const auto& [matches, word] : cases) {
        const ComboFeedbackEntry* got = ComboFeedback::For(words, matches);
        if (!word) {
            EXPECT_EQ(got, nullptr) << matches;
        } else {
            ASSERT_NE(got, nullptr) << matches;
            EXPECT_EQ(got->text, word) << matches;
        }
    }
    EXPECT_EQ(ComboFeedback::For({}, 12), nullptr);
}

// The target shows as met exactly when the level's success test would pass.
TEST_F(HudTest, TheTargetIsDoneOnlyWhenTheLevelsTestPasses) {
    // Two drops are asked for and one is counted, so one is left.
    level->target = FieldTarget::SugarDrop;
    level->targetSugarDropsCount = 2;
    session->targetSugarDropsCount = 1;
    EXPECT_EQ(HudTarget::Left(scene, *level, *session), 1);
    host::Node* drop = scene.CreateNode("Drop");
    drop->AddComponent<SugarChip>();
    // The count is now met, 2 of 2, but the SugarChip in the scene still holds the result at 1.
    session->targetSugarDropsCount = 2;
    EXPECT_EQ(HudTarget::Left(scene, *level, *session), 1) << "a drop is still on the board";
    drop->Destroy();
    // A frame runs after Destroy, and the count is read once the drop is gone from the scene.
    scene.Step(kFrame);
    EXPECT_EQ(HudTarget::Left(scene, *level, *session), 0);

    // A score level names its goal until it is reached; it does not count down.
    level->target = FieldTarget::None;
    // The goal is the first star's score. At 60 points the answer is the whole 100, not the 40
    // still missing; at exactly 100 it drops to 0.
    for (const auto& [score, left] :
         std::vector<std::pair<int, int>>{{0, 100}, {60, 100}, {99, 100}, {100, 0}, {450, 0}}) {
        session->score = score;
        EXPECT_EQ(HudTarget::Left(scene, *level, *session), left) << score;
    }
}

// Decorations move on real time around where they were put, also while the game is frozen.
TEST_F(HudTest, ALinearAnimatiorSwaysAndSpinsAroundItsStartOnRealTime) {
    host::Node* node = scene.CreateNode("Decoration");
    // The start values differ from 0 and 1, so motion that replaced them instead of adding to them
    // would be noticed.
    node->localPosition = {2.0f, 3.0f, 0.0f};
    node->localScale = {1.5f, 1.5f, 1.0f};
    auto* motion = node->AddComponent<LinearAnimatior>();
    motion->rotZ = true;
    motion->rotZvelocity = 90.0f;
    motion->posY = true;
    motion->posYampl = 0.5f;
    // The offset is amplitude times sin(frequency * time). After 0.5 s the angle is about 1.57,
    // the sine is 1, and y is 3.0 + 0.5.
    motion->posYfreq = 3.14159265f;  // half a turn of the sine a second
    motion->sizeX = true;
    motion->sizeXampl = 0.25f;
    // Frozen before the first frame, so all the motion measured below comes from real time.
    host::Time::SetTimeScale(0.0f);
    for (int i = 0; i < 30; ++i)
        scene.Step(kFrame);  // half a second
    // 90 degrees a second for half a second. One frame is 1.5 degrees, so the tolerance of 1
    // catches a frame too many or too few.
    EXPECT_NEAR(node->localRotation, 45.0f, 1.0f);
    EXPECT_NEAR(node->localPosition.y, 3.0f + 0.5f, 1e-3f) << "the sine's top";
    EXPECT_FLOAT_EQ(node->localPosition.x, 2.0f) << "untouched";
    // No frequency is set for the width, and the expected sin(0.5) corresponds to one radian a
    // second: about 1.5 + 0.12.
    EXPECT_NEAR(node->localScale.x, 1.5f + 0.25f * std::sin(0.5f), 1e-3f);
    EXPECT_FLOAT_EQ(node->localScale.y, 1.5f);
    host::Time::SetTimeScale(1.0f);
}

TEST_F(HudTest, SetSortingLayerGivesTheChosenRendererItsLayerAndOrder) {
    using Type = SetSortingLayer::SortingLayerType;
    // All three renderers share one node, so each SetSortingLayer has to find its target by type.
    // Trail stands for the LineRenderer here.
    host::Node* node = scene.CreateNode("Drawn");
    auto* sprite = node->AddComponent<host::SpriteRenderer>();
    auto* particles = node->AddComponent<host::ParticleSystem>();
    auto* line = node->AddComponent<host::LineRenderer>();
    node->AddComponent<SetSortingLayer>(Type::Particle, "Effects", 4);
    node->AddComponent<SetSortingLayer>(Type::Trail, "Overlay", 2);
    // The layers are read after one frame, which gives both components their chance to apply them.
    scene.Step(kFrame);
    EXPECT_EQ(particles->sorting.layer, "Effects");
    EXPECT_EQ(particles->sorting.order, 4);
    EXPECT_EQ(line->sorting.layer, "Overlay");
    EXPECT_EQ(line->sorting.order, 2);
    EXPECT_EQ(sprite->sorting.layer, "Default") << "not the one chosen";
}

}  // namespace
}  // namespace Zarvo
