#include "host/animation.hpp"
#include "host/input.hpp"
#include "host/node.hpp"
#include "host/render.hpp"
#include "host/scene.hpp"
#include "host/sdl/scene_renderer.hpp"
#include "host/sdl/surface_canvas.hpp"
#include "sdl_test_support.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace host::sdl {
namespace {

using testing::CanvasTest;
using testing::SolidSvg;
using testing::TempFolder;

constexpr int kSide = testing::kCanvasSide;

AnimationClip Wobble(WrapMode wrap) {
    AnimationTrack track;
    track.scale = {
        {0.0f, {1.0f, 1.0f, 1.0f}}, {0.5f, {1.3f, 1.3f, 1.0f}}, {1.0f, {1.0f, 1.0f, 1.0f}}};
    AnimationClip clip;
    clip.name = wrap == WrapMode::Loop ? "Loop" : "Once";
    clip.length = 1.0f;
    clip.wrap = wrap;
    clip.tracks.push_back(track);
    return clip;
}

// A hint's wobble on a still board: the scene steps every frame, the window shows the
// looping clip at a lower rate, and anything else that changes shows at once.
class OrnamentTest : public CanvasTest {
  protected:
    void SetUp() override {
        CanvasTest::SetUp();
        if (HasFatalFailure()) return;
        sprites_.Write("red.svg", SolidSvg("#ff0000"));
        renderer_ =
            std::make_unique<SceneRenderer>(canvas_->renderer(), sprites_.path(), FontFiles{});
        renderer_->ornamentInterval = 2;
        scene_.CreateNode("Camera")->AddComponent<Camera>();
        chip_ = Sprite("Chip", {-2.0f, 0.0f, 0.0f});
        other_ = Sprite("Other", {2.0f, 0.0f, 0.0f});
        animation_ = chip_->AddComponent<Animation>();
        animation_->AddClip(Wobble(WrapMode::Loop));
        animation_->AddClip(Wobble(WrapMode::Once));
    }
    void TearDown() override {
        renderer_.reset();
        CanvasTest::TearDown();
    }
    Node* Sprite(const std::string& name, Vector3 at) {
        Node* node = scene_.CreateNode(name);
        node->localPosition = at;
        auto* sr = node->AddComponent<SpriteRenderer>();
        sr->sprite = "red";
        sr->size = {2, 2};
        return node;
    }
    // Steps `frames` frames, drawing after each; which of them drew.
    std::vector<bool> Frames(int frames) {
        std::vector<bool> drew;
        for (int i = 0; i < frames; ++i) {
            scene_.Step(1.0f / 60.0f);
            drew.push_back(renderer_->Draw(scene_, kSide, kSide));
        }
        return drew;
    }

    TempFolder sprites_;
    std::unique_ptr<SceneRenderer> renderer_;
    Scene scene_;
    Node* chip_ = nullptr;
    Node* other_ = nullptr;
    Animation* animation_ = nullptr;
};

TEST_F(OrnamentTest, ALoopAloneIsShownEveryOtherFrameAndNeverLeftBehind) {
    ASSERT_EQ(Frames(1), std::vector<bool>{true});
    animation_->Play("Loop");
    // The first pose of the loop differs from a frame that had none: drawn at once.
    const std::vector<bool> drew = Frames(7);
    EXPECT_EQ(drew, (std::vector<bool>{true, false, true, false, true, false, true}));
    // A frame held back is drawn by the next call, even when nothing moved in between.
    EXPECT_EQ(Frames(1), std::vector<bool>{false});
    EXPECT_TRUE(renderer_->heldOrnaments());
    EXPECT_TRUE(renderer_->Draw(scene_, kSide, kSide));
    EXPECT_FALSE(renderer_->heldOrnaments());
}

// A window that knows nothing else happened skips collecting the frame it would hold back.
TEST_F(OrnamentTest, AHeldFrameNeedNotBeCollected) {
    animation_->Play("Loop");
    Frames(1);
    // That first pose changed what was no ornament before: nothing to skip yet.
    EXPECT_FALSE(renderer_->WouldHoldOrnaments());
    Frames(2);  // held, then drawn: a frame of ornaments only
    ASSERT_TRUE(renderer_->WouldHoldOrnaments());
    scene_.Step(1.0f / 60.0f);
    renderer_->HoldOrnaments();
    EXPECT_TRUE(renderer_->heldOrnaments());
    EXPECT_FALSE(renderer_->WouldHoldOrnaments());
    EXPECT_EQ(Frames(1), std::vector<bool>{true});
    // Something else moving draws at once and ends the run of ornament frames.
    other_->localPosition.x += 0.1f;
    EXPECT_EQ(Frames(1), std::vector<bool>{true});
    EXPECT_FALSE(renderer_->WouldHoldOrnaments());
}

TEST_F(OrnamentTest, AnythingElseChangingIsDrawnAtOnce) {
    animation_->Play("Loop");
    Frames(2);
    for (int i = 0; i < 4; ++i) {
        other_->localPosition.x += 0.1f;
        EXPECT_EQ(Frames(1), std::vector<bool>{true}) << "frame " << i;
    }
    // A once clip is not an ornament: every pose of it shows.
    animation_->Play("Once");
    EXPECT_EQ(Frames(4), (std::vector<bool>{true, true, true, true}));
    // The loop stopping shows at once: the pose it leaves is no ornament's.
    animation_->Play("Loop");
    Frames(3);
    animation_->Stop();
    chip_->localScale = Vector3::one();
    EXPECT_EQ(Frames(1), std::vector<bool>{true});
}

TEST_F(OrnamentTest, IntervalOneDrawsEveryChange) {
    renderer_->ornamentInterval = 1;
    animation_->Play("Loop");
    Frames(1);
    EXPECT_EQ(Frames(5), (std::vector<bool>{true, true, true, true, true}));
}

}  // namespace
}  // namespace host::sdl
