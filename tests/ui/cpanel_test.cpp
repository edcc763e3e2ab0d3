/*
 * Checks how a panel comes and goes: with a clip, at once, or with one change overtaking another.
 * The second argument of SetVisible picks the immediate way; otherwise a clip plays and the static
 * CPanel::uiAnimation counts the panel as busy until it ends. FramesUntilIdle steps the scene
 * until that count is zero. Since panels share the count, a panel has to give its mark back
 * however its clip ends, even by destruction.
 */
#include "ui/cpanel.hpp"

#include "host/animation.hpp"
#include "host/node.hpp"
#include "host/scene.hpp"

#include <gtest/gtest.h>

namespace Zarvo {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

struct CPanelTest : ::testing::Test {
    CPanelTest() {
        node = scene.CreateNode("Panel");
        panel = node->AddComponent<CPanel>();
        // Supplies the clips seen below as "PanelShow" and "PanelHide"; a panel without clips
        // switches at once.
        panel->UsePopClips();
        node->SetActive(false);
    }
    // Returns the steps taken. The cap of 600 frames turns a count that never falls into a failed
    // check instead of a hang.
    int FramesUntilIdle() {
        int frames = 0;
        while (CPanel::uiAnimation > 0 && frames < 600) {
            scene.Step(kFrame);
            ++frames;
        }
        return frames;
    }

    host::Scene scene{1};
    host::Node* node = nullptr;
    CPanel* panel = nullptr;
};

TEST_F(CPanelTest, ShowPopsInOnRealTimeAndCountsAsBusyMeanwhile) {
    panel->SetVisible(true, false);
    EXPECT_TRUE(node->activeSelf());
    EXPECT_EQ(panel->currentClip, "PanelShow");
    EXPECT_EQ(CPanel::uiAnimation, 1);
    EXPECT_TRUE(panel->isPlaying());
    scene.Step(kFrame);
    // One frame is about a fifteenth of the clip, so the fade and the growth have barely begun.
    EXPECT_LT(node->tint.a, 0.5f);
    EXPECT_LT(node->localScale.x, 0.9f);
    // 0.25 s at 60 frames a second, give or take the frame the clip starts on.
    const int frames = FramesUntilIdle() + 1;
    EXPECT_GE(frames, 15);
    EXPECT_LE(frames, 17);
    EXPECT_FLOAT_EQ(node->tint.a, 1.0f);
    EXPECT_FLOAT_EQ(node->localScale.x, 1.0f);
}

TEST_F(CPanelTest, HideKeepsThePanelActiveUntilItsClipEnds) {
    panel->SetVisible(true, true);
    panel->SetVisible(false, false);
    EXPECT_TRUE(node->activeSelf());
    FramesUntilIdle();
    EXPECT_FALSE(node->activeSelf());
    EXPECT_FALSE(panel->isPlaying());
}

TEST_F(CPanelTest, ImmediateChangesNeitherPlayNorCountAndAnImmediateHideDeactivates) {
    panel->SetVisible(true, true);
    EXPECT_EQ(CPanel::uiAnimation, 0);
    scene.Step(kFrame);
    EXPECT_FLOAT_EQ(node->tint.a, 1.0f);  // posed at the clip's last frame
    panel->SetVisible(false, true);
    EXPECT_EQ(CPanel::uiAnimation, 0);
    EXPECT_FALSE(node->activeSelf());
    panel->SetVisible(true, true);  // and it can be shown again
    EXPECT_TRUE(node->activeSelf());
}

TEST_F(CPanelTest, ShowingAPanelOnItsWayOutWinsOverTheHide) {
    panel->SetVisible(true, true);
    panel->SetVisible(false, false);
    // A few frames in, the hide is under way and the panel still active, so the show has to
    // interrupt it.
    scene.Run(3);
    panel->SetVisible(true, false);
    EXPECT_EQ(CPanel::uiAnimation, 1);  // one panel, one mark, however many clips
    FramesUntilIdle();
    // These frames would expose a deactivation left over from the interrupted hide.
    scene.Run(5);
    EXPECT_TRUE(node->activeSelf());
    EXPECT_FLOAT_EQ(node->tint.a, 1.0f);
}

TEST_F(CPanelTest, PanelsWithoutClipsChangeAtOnce) {
    host::Node* plain = scene.CreateNode("Plain");
    CPanel* p = plain->AddComponent<CPanel>();
    p->SetVisible(false, false);
    EXPECT_FALSE(plain->activeSelf());
    p->SetVisible(true, false);
    EXPECT_TRUE(plain->activeSelf());
    // An unknown clip name ends at once rather than holding the interface busy.
    p->hide = "NoSuchClip";
    p->SetVisible(false, false);
    scene.Step(kFrame);
    EXPECT_EQ(CPanel::uiAnimation, 0);
    EXPECT_FALSE(plain->activeSelf());
}

TEST_F(CPanelTest, IsPlayingMovesTheCountOnlyOnChange) {
    panel->SetIsPlaying(true);
    // A repeated true must not add a second mark, because a repeated false takes off just one.
    panel->SetIsPlaying(true);
    EXPECT_EQ(CPanel::uiAnimation, 1);
    panel->SetIsPlaying(false);
    panel->SetIsPlaying(false);
    EXPECT_EQ(CPanel::uiAnimation, 0);
}

TEST_F(CPanelTest, PlayClipWaitsForTheRunningClipAndDestroyingAPanelClearsItsMark) {
    panel->SetVisible(true, false);
    panel->PlayClip("PanelHide");  // refused: a clip is playing
    scene.Step(kFrame);
    EXPECT_TRUE(node->GetComponent<host::Animation>()->IsPlaying("PanelShow"));
    node->Destroy();
    // The panel went away in the middle of its clip, so no clip end will follow. Unless its mark
    // goes with it, the count stays at 1 and the interface busy for good.
    scene.Step(kFrame);
    EXPECT_EQ(CPanel::uiAnimation, 0);
}

TEST_F(CPanelTest, AClipRunsOutEvenWhenItsPlayerStopsAdvancing) {
    host::Node* parent = scene.CreateNode("Parent");
    node->SetParent(parent);
    panel->SetVisible(true, false);
    parent->SetActive(false);  // the player no longer updates
    // With the animation standing still, the mark has to be released by elapsed time. 20 frames
    // allow for the 15 of the clip and some slack.
    EXPECT_LE(FramesUntilIdle(), 20);
}

}  // namespace
}  // namespace Zarvo
