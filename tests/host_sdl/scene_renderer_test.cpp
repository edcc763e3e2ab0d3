/*
 * Draws small scenes into an off-screen canvas and checks the resulting pixels: placement,
 * stacking, tint, cameras, text, interface widgets, clipping and the caching of turned pictures.
 * Each test builds nodes through the fixture, steps the scene where layout or removal needs it,
 * calls Draw() and reads single pixels back with At(). Draw() also reports whether it drew at all,
 * so tests that need a fresh picture of an unchanged scene force it. The partial redraw tests add
 * a second renderer and canvas that show the same scene drawn whole, and compare the two pixel by
 * pixel.
 */
#include "host/sdl/scene_renderer.hpp"

#include "host/clip_area.hpp"
#include "host/input.hpp"
#include "host/log.hpp"
#include "host/node.hpp"
#include "host/render.hpp"
#include "host/scene.hpp"
#include "host/sdl/surface_canvas.hpp"
#include "host/sdl/text_cache.hpp"
#include "host/sdl/turn_cache.hpp"
#include "host/ui_canvas.hpp"
#include "host/ui_image.hpp"
#include "host/ui_label.hpp"
#include "host/ui_slider.hpp"
#include "sdl_test_support.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace host::sdl {
namespace {

using testing::CanvasTest;
using testing::SolidSvg;
using testing::TempFolder;

// The camera shows 10 x 10 world units, 10 pixels each.
constexpr int kSide = testing::kCanvasSide;

// Holds one scene, a camera at the default place and a renderer with a black clear colour. The
// second renderer and its canvas stay null unless a test calls CompareWithWholeRedraws().
class SceneRendererTest : public CanvasTest {
  protected:
    void SetUp() override {
        CanvasTest::SetUp();
        // A fatal failure in the base SetUp only returns from that function, so without this check
        // the lines below would go on to use a canvas that may not exist.
        if (HasFatalFailure()) return;
        sprites_.Write("white.svg", SolidSvg("#ffffff"));
        sprites_.Write("red.svg", SolidSvg("#ff0000"));
        sprites_.Write("blue.svg", SolidSvg("#0000ff"));
        renderer_ = std::make_unique<SceneRenderer>(canvas_->renderer(), sprites_.path(),
                                                    FindFonts(sprites_.path()));
        renderer_->clearColor = {0, 0, 0, 1};
        camera_ = scene_.CreateNode("Camera")->AddComponent<Camera>();
    }
    void TearDown() override {
        // Each renderer goes before the canvas it draws into: `whole_` before `reference_`, and
        // `renderer_` before the base class tears down its own canvas.
        whole_.reset();
        reference_.reset();
        renderer_.reset();
        CanvasTest::TearDown();
    }

    // Partial redraw on, and a second canvas that is always drawn whole: what every partial
    // redraw must match pixel for pixel.
    void CompareWithWholeRedraws() {
        std::string error;
        reference_ = SurfaceCanvas::Create(kSide, kSide, error);
        // A failed assertion here leaves only this helper, not the test that called it.
        ASSERT_TRUE(reference_) << error;
        whole_ = std::make_unique<SceneRenderer>(reference_->renderer(), sprites_.path(),
                                                 FindFonts(sprites_.path()));
        // The colour is copied once, so a later change to the first renderer's clear colour would
        // not reach the second and the pictures would differ.
        whole_->clearColor = renderer_->clearColor;
        renderer_->partialRedraw = true;
    }
    // Compares against the first canvas as it stands, so call it after Draw() and with no scene
    // change in between. The reference is forced, since it must be whole each time.
    int PixelsUnlikeAWholeRedraw() {
        whole_->Draw(scene_, kSide, kSide, true);
        int differ = 0;
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x)
                differ += !(canvas_->PixelAt(x, y) == reference_->PixelAt(x, y));
        return differ;
    }
    // Adds up the rectangles one by one, so any overlap would count twice.
    long ChangedArea() const {
        long area = 0;
        for (const PixelRect& r : renderer_->changed())
            area += static_cast<long>(r.width) * r.height;
        return area;
    }

    // The sprite name also serves as the node's name. The node stays owned by the scene, and the
    // returned pointer is of no use once the node is destroyed.
    SpriteRenderer* Sprite(const std::string& sprite, Vector3 at, Vector2 size = {2, 2},
                           Sorting sorting = {}, Node* parent = nullptr) {
        Node* node = scene_.CreateNode(sprite, parent);
        node->localPosition = at;
        auto* sr = node->AddComponent<SpriteRenderer>();
        sr->sprite = sprite;
        sr->size = size;
        sr->sorting = sorting;
        return sr;
    }
    bool Draw(bool force = false) { return renderer_->Draw(scene_, kSide, kSide, force); }
    // Pixel at a point given with y up, as the game sees the screen.
    Rgba At(float x, float yUp) const {
        // The canvas counts rows from the top: on the 100-pixel side, yUp 20 reads row 100 - 1 -
        // 20 = 79. Fractions are cut off, not rounded.
        return canvas_->PixelAt(static_cast<int>(x), kSide - 1 - static_cast<int>(yUp));
    }

    TempFolder sprites_;
    std::unique_ptr<SurfaceCanvas> reference_;
    std::unique_ptr<SceneRenderer> whole_;
    std::unique_ptr<SceneRenderer> renderer_;
    Scene scene_;
    Camera* camera_ = nullptr;
};

const Rgba kBlack{0, 0, 0, 255};
const Rgba kRed{255, 0, 0, 255};
const Rgba kBlue{0, 0, 255, 255};

TEST_F(SceneRendererTest, SpriteLandsWhereTheCameraMapsItsNode) {
    Sprite("red", {2.0f, -1.0f, 0.0f});
    // Seen from (1, 1), the sprite at (2, -1) is 1 unit right and 2 down. At 10 pixels a unit from
    // the centre (50, 50), that is (60, 30).
    camera_->node().localPosition = {1.0f, 1.0f, -10.0f};
    Draw();
    const Vector2 centre = camera_->WorldToScreenPoint({2.0f, -1.0f, 0.0f});
    EXPECT_EQ(centre.x, 60.0f);
    EXPECT_EQ(centre.y, 30.0f);
    EXPECT_EQ(At(centre.x, centre.y), kRed);
    EXPECT_EQ(At(centre.x + 8, centre.y + 8), kRed);  // 2 x 2 units: 20 pixels across
    // The sprite reaches 10 pixels from its centre, so 8 is inside and 12 is outside.
    EXPECT_EQ(At(centre.x + 12, centre.y), kBlack);
    EXPECT_EQ(At(centre.x, centre.y + 12), kBlack);
    EXPECT_EQ(At(10, 90), kBlack);
}

TEST_F(SceneRendererTest, StackingFollowsLayerThenOrderThenZThenCreation) {
    struct Case {
        const char* what;
        Sorting first;  // red, created first
        float firstZ;
        Sorting second;  // blue, created second
        float secondZ;
        Rgba top;
    };
    // Red is created first in each case, so it can be on top only if an earlier rule beats
    // creation order. The layers are expected to stack Slots, Chips, Effects from the bottom up,
    // and the smaller z is the nearer one.
    const Case cases[] = {
        {"later creation on top", {"Chips", 0}, 0, {"Chips", 0}, 0, kBlue},
        {"higher layer beats creation", {"Effects", 0}, 0, {"Chips", 0}, 0, kRed},
        {"higher order beats creation", {"Chips", 3}, 0, {"Chips", 2}, 0, kRed},
        {"layer beats order", {"Chips", 0}, 0, {"Slots", 99}, 0, kRed},
        {"nearer z beats creation", {"Chips", 0}, -1, {"Chips", 0}, 0, kRed},
    };
    for (const Case& c : cases) {
        SpriteRenderer* red = Sprite("red", {0, 0, c.firstZ}, {4, 4}, c.first);
        SpriteRenderer* blue = Sprite("blue", {0, 0, c.secondZ}, {4, 4}, c.second);
        Draw(true);
        EXPECT_EQ(At(50, 50), c.top) << c.what;
        red->node().Destroy();
        blue->node().Destroy();
        // The old pair has to be gone before the next case, or it would still cover the pixel
        // being read. A step of zero seconds moves no time on.
        scene_.Step(0.0f);
    }
}

TEST_F(SceneRendererTest, ColourTimesNodeTintsThroughTheParentChain) {
    Node* parent = scene_.CreateNode("Tinted");
    // Red is halved by the parent's tint and green by the sprite's own colour, so both end near
    // 255 x 0.5 = 128 while blue stays full.
    parent->tint = {0.5f, 1.0f, 1.0f, 1.0f};
    SpriteRenderer* sr = Sprite("white", {0, 0, 0}, {4, 4}, {}, parent);
    sr->color = {1.0f, 0.5f, 1.0f, 1.0f};
    Draw();
    const Rgba p = At(50, 50);
    EXPECT_NEAR(p.r, 128, 2);
    EXPECT_NEAR(p.g, 128, 2);
    EXPECT_EQ(p.b, 255);

    // Alpha passes down the chain as well: over black, red falls from 128 to 64 and blue from 255
    // to 128.
    parent->tint.a = 0.5f;  // half see-through over black
    Draw();
    const Rgba q = At(50, 50);
    EXPECT_NEAR(q.r, 64, 3);
    EXPECT_NEAR(q.b, 128, 3);
}

TEST_F(SceneRendererTest, RotationAndScaleShapeTheSprite) {
    // The bar reaches 20 pixels sideways and 5 up and down, so a point 15 away tells lying from
    // standing.
    SpriteRenderer* bar = Sprite("red", {0, 0, 0}, {4, 1});  // 40 x 10 pixels, lying
    Draw();
    EXPECT_EQ(At(50 + 15, 50), kRed);
    EXPECT_EQ(At(50, 50 + 15), kBlack);
    bar->node().localRotation = 90.0f;  // standing
    Draw();
    EXPECT_EQ(At(50 + 15, 50), kBlack);
    EXPECT_EQ(At(50, 50 + 15), kRed);
    // Scale works along the sprite's own axes. Its x now points up the screen, so the height
    // shrinks from 20 to 10 pixels either side: 15 is outside and 8 still inside.
    bar->node().localScale = {0.5f, 1.0f, 1.0f};
    Draw();
    EXPECT_EQ(At(50, 50 + 15), kBlack);
    EXPECT_EQ(At(50, 50 + 8), kRed);
}

TEST_F(SceneRendererTest, CamerasDrawInDepthOrderAndClearToTheirBackground) {
    Sprite("red", {0, 0, 0});
    camera_->background = {0.0f, 1.0f, 0.0f, 1.0f};
    camera_->depth = 1;
    // Created after the fixture's camera but given the lower depth, so that creation order alone
    // would give the wrong result.
    Node* other = scene_.CreateNode("Other");
    auto* under = other->AddComponent<Camera>();
    under->depth = 0;
    under->background = {0.0f, 0.0f, 1.0f, 1.0f};
    Draw();
    // The deeper camera drew last: its green covers the first camera's picture.
    EXPECT_EQ(At(10, 10), (Rgba{0, 255, 0, 255}));
    EXPECT_EQ(At(50, 50), kRed);
    // Switching a camera off counts as a change of the frame, so the Draw() below needs no force.
    camera_->SetEnabled(false);
    Draw();
    EXPECT_EQ(At(10, 10), kBlue);
}

TEST_F(SceneRendererTest, DrawsOnlyWhenTheFrameChanged) {
    SpriteRenderer* sr = Sprite("red", {0, 0, 0});
    EXPECT_TRUE(Draw());
    EXPECT_FALSE(Draw());
    // Time passing is not a change in itself; only what would be drawn is compared.
    scene_.Step(1.0f / 60.0f);
    EXPECT_FALSE(Draw());
    sr->node().localPosition.x += 0.1f;
    EXPECT_TRUE(Draw());
    EXPECT_FALSE(Draw());
    sr->color.a = 0.9f;
    EXPECT_TRUE(Draw());
    sr->sprite = "blue";
    EXPECT_TRUE(Draw());
    // Forcing draws even though nothing has changed since the line before.
    EXPECT_TRUE(Draw(true));
    sr->node().SetActive(false);
    EXPECT_TRUE(Draw());
    EXPECT_EQ(At(50, 50), kBlack);
}

TEST_F(SceneRendererTest, LinesAndParticlesAndTextLeaveInk) {
    Node* bolt = scene_.CreateNode("Bolt");
    auto* line = bolt->AddComponent<LineRenderer>();
    line->points = {{-4, 2, 0}, {0, 3, 0}, {4, 2, 0}};
    line->width = 0.6f;
    line->color = {1, 1, 0, 1};
    Node* sparks = scene_.CreateNode("Sparks");
    sparks->localPosition = {0, -3, 0};
    auto* ps = sparks->AddComponent<ParticleSystem>();
    // Without speed or gravity the particles stay at (0, -3), which is pixel (50, 20), so one
    // known point can be checked.
    ps->startSpeed = 0.0f;
    ps->gravity = 0.0f;
    ps->startSize = 1.0f;
    ps->sprite = "white";
    scene_.Step(0.0f);  // the burst comes before the first update
    Draw();
    // The line's middle point (0, 3) lies 30 pixels above the centre, at (50, 80).
    const Rgba onLine = At(50, 80);
    EXPECT_GT(onLine.r, 200);
    EXPECT_GT(onLine.g, 200);
    EXPECT_GT(At(50, 20).r, 100);  // the particles, piled up where they were emitted
    EXPECT_EQ(At(50, 50), kBlack);

    // Skipping leaves the test at this point, so whatever needs no font has to be checked above
    // it.
    if (FindFonts(sprites_.path()).regular.empty()) GTEST_SKIP() << "no DejaVu font installed";
    Node* label = scene_.CreateNode("Label");
    auto* text = label->AddComponent<TextRenderer>();
    text->text = "WWW";
    text->height = 2.0f;
    Draw();
    int inked = 0;
    // Scans one row through the middle of the text, since the exact place of the strokes depends
    // on the font.
    for (int x = 30; x < 70; ++x)
        inked += At(static_cast<float>(x), 50).r > 128 ? 1 : 0;
    EXPECT_GT(inked, 5);

    // In a colour of its own, and faded: the ink keeps its hue and gives way to what is
    // under it.
    auto reddest = [&] {
        // Pixels with noticeable green or blue are passed over, so only ink that has kept a pure
        // red hue can raise the result.
        int best = 0;
        for (int x = 30; x < 70; ++x) {
            const Rgba p = At(static_cast<float>(x), 50);
            if (p.g < 40 && p.b < 40) best = std::max(best, static_cast<int>(p.r));
        }
        return best;
    };
    text->color = {1, 0, 0, 1};
    Draw();
    const int solid = reddest();
    EXPECT_GT(solid, 200);
    text->color = {1, 0, 0, 0.5f};
    Draw();
    EXPECT_GT(reddest(), 90);
    // Half alpha over black should bring 255 down to about 127, which lies well between the two
    // limits.
    EXPECT_LT(reddest(), solid - 60);
}

TEST_F(SceneRendererTest, SameSceneSameBytes) {
    Sprite("red", {1.3f, 0.7f, 0});
    // Uneven positions and a slanted edge bring blending and rounding into play, where two runs
    // would be most likely to differ.
    Sprite("blue", {-1.1f, -0.4f, 0})->node().localRotation = 33.0f;
    Draw();
    std::vector<Rgba> first;
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x)
            first.push_back(canvas_->PixelAt(x, y));
    // The scene is the same, so an unforced call would draw nothing and the loop would compare the
    // picture with itself.
    Draw(true);
    std::size_t i = 0;
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x)
            ASSERT_EQ(canvas_->PixelAt(x, y), first[i++]);
}

TEST_F(SceneRendererTest, SavesAPngOrNamesTheFileItCouldNotWrite) {
    Sprite("red", {0, 0, 0});
    Draw();
    const std::filesystem::path good = sprites_.path() / "shot.png";
    std::string error;
    EXPECT_TRUE(canvas_->SavePng(good, error)) << error;
    EXPECT_GT(std::filesystem::file_size(good), 50u);
    // The parent folder does not exist, so the file cannot be created; the message must then carry
    // the full path.
    const std::filesystem::path bad = sprites_.path() / "no_such_folder" / "shot.png";
    EXPECT_FALSE(canvas_->SavePng(bad, error));
    EXPECT_NE(error.find(bad.string()), std::string::npos) << error;
}

TEST_F(SceneRendererTest, InterfaceDrawsOverTheWorldInItsOwnOrder) {
    // A high layer and order in the world still has to stay below the interface.
    Sprite("blue", {0, 0, 0}, {10, 10}, {"Overlay", 100});  // the whole screen
    Node* canvasNode = scene_.CreateNode("Canvas");
    auto* canvas = canvasNode->AddComponent<UICanvas>();
    // The reference size equals the canvas size, so one interface unit is one pixel in the checks
    // below.
    canvas->referenceResolution = {100.0f, 100.0f};
    auto image = [&](const char* name, const std::string& sprite, Vector2 at, Color color) {
        Node* node = scene_.CreateNode(name, canvasNode);
        // Places a 20 x 20 box with its lower left corner at `at`: Red covers 10 to 30 on both
        // axes, and Later covers 20 to 40.
        node->AddComponent<UIRect>()->Place({0.0f, 0.0f}, {20.0f, 20.0f}, at, {0.0f, 0.0f});
        auto* img = node->AddComponent<UIImage>();
        img->sprite = sprite;
        img->color = color;
        return img;
    };
    image("Red", "red", {10.0f, 10.0f}, Color::white());
    image("Plain", "", {60.0f, 60.0f}, {0.0f, 1.0f, 0.0f, 1.0f});
    image("Later", "white", {20.0f, 20.0f}, {1.0f, 1.0f, 0.0f, 1.0f});  // over part of Red
    Node* sliderNode = scene_.CreateNode("Slider", canvasNode);
    sliderNode->AddComponent<UIRect>()->Place({0.0f, 0.0f}, {80.0f, 10.0f}, {10.0f, 85.0f},
                                              {0.0f, 0.0f});
    auto* slider = sliderNode->AddComponent<UISlider>();
    // The slider runs from x 10 to 90, so half its value puts the end of the fill at x 50. The
    // points read, 20 and 80, are well clear of it.
    slider->SetValueWithoutNotify(0.5f);
    slider->trackColor = {0.0f, 0.0f, 0.0f, 1.0f};
    slider->fillColor = {1.0f, 0.0f, 0.0f, 1.0f};
    scene_.Step(1.0f / 60.0f);  // the canvas lays out
    Draw();
    EXPECT_EQ(At(15, 15), kRed);
    EXPECT_EQ(At(35, 35), (Rgba{255, 255, 0, 255}));
    EXPECT_EQ(At(70, 70), (Rgba{0, 255, 0, 255}));
    EXPECT_EQ(At(50, 50), kBlue);   // the world shows where no widget is
    EXPECT_EQ(At(20, 90), kRed);    // the slider's fill, left half
    EXPECT_EQ(At(80, 90), kBlack);  // its track, right half

    // The canvas node's tint reaches its widgets too, so the blue sprite must show again where Red
    // was.
    canvasNode->tint.a = 0.0f;  // a faded-out page draws nothing
    Draw();
    EXPECT_EQ(At(15, 15), kBlue);
}

TEST_F(SceneRendererTest, LabelsAlignInsideTheirRectangle) {
    if (FindFonts(sprites_.path()).regular.empty()) GTEST_SKIP() << "no DejaVu font installed";
    Node* canvasNode = scene_.CreateNode("Canvas");
    canvasNode->AddComponent<UICanvas>()->referenceResolution = {100.0f, 100.0f};
    Node* node = scene_.CreateNode("Label", canvasNode);
    node->AddComponent<UIRect>()->Place({0.0f, 0.0f}, {100.0f, 100.0f}, {}, {0.0f, 0.0f});
    auto* label = node->AddComponent<UILabel>();
    label->text = "III";
    label->fontSize = 20.0f;
    label->alignment = TextAlign::Left;
    label->verticalAlignment = UIVerticalAlign::Top;
    // Counts bright pixels in a box whose upper bounds are left out, so boxes side by side share
    // no pixel.
    auto inkIn = [&](int x0, int x1, int y0, int y1) {  // y up
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                n += At(static_cast<float>(x), static_cast<float>(y)).r > 128;
        return n;
    };
    scene_.Step(1.0f / 60.0f);
    Draw();
    EXPECT_GT(inkIn(0, 30, 75, 100), 10);  // top left corner
    EXPECT_EQ(inkIn(40, 100, 0, 75), 0);
    label->alignment = TextAlign::Right;
    label->verticalAlignment = UIVerticalAlign::Bottom;
    // There is no Step() before this call: alignment must take effect when drawing, without a new
    // layout.
    Draw();
    EXPECT_GT(inkIn(70, 100, 0, 25), 10);  // bottom right corner
    EXPECT_EQ(inkIn(0, 60, 25, 100), 0);
}

// A sprite swaying back and forth asks for the same angles again and again; from the second
// time on it is drawn from a kept turned picture, which must look like turning it anew.
TEST_F(SceneRendererTest, ATurnAskedForAgainComesFromTheCacheAndLooksTheSame) {
    // The bar leaves clear margins in its 16 x 16 picture. On a sprite 60 pixels wide it is about
    // 12/16 x 60 = 45 by 8/16 x 60 = 30 pixels, or 1350 in all, which is why over 1000 inked
    // pixels are expected below.
    sprites_.Write("disc.svg",
                   "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"16\" height=\"16\">"
                   "<rect x=\"2\" y=\"4\" width=\"12\" height=\"8\" fill=\"#ff8000\"/></svg>");
    Sprite("blue", {0.0f, 0.0f, 0.0f}, {8, 8});
    SpriteRenderer* turned = Sprite("disc", {0.0f, 0.0f, 0.0f}, {6, 6}, {"Default", 1});
    turned->node().localRotation = 20.0f;
    scene_.Step(1.0f / 60.0f);
    ASSERT_TRUE(Draw());
    EXPECT_EQ(renderer_->turns().size(), 0u) << "a turn asked for once is drawn directly";
    std::vector<Rgba> direct;
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x)
            direct.push_back(canvas_->PixelAt(x, y));

    // Forced because the scene has not changed. This is the second request for the same angle, the
    // one that fills the cache.
    ASSERT_TRUE(Draw(true));
    EXPECT_EQ(renderer_->turns().size(), 1u);
    int differ = 0, ink = 0;
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            const Rgba a = direct[static_cast<std::size_t>(y * kSide + x)];
            const Rgba b = canvas_->PixelAt(x, y);
            // Strong red with little blue picks out the orange bar from the blue sprite behind it.
            ink += b.r > 200 && b.b < 60;
            // A pixel is judged by its worst channel, and only a gap above 48 counts, so slight
            // differences in edge blending pass.
            const int most =
                std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
            differ += most > 48;
        }
    }
    EXPECT_GT(ink, 1000) << "the orange bar is there, 60 x 40 pixels turned";
    // Only edge pixels may round differently.
    EXPECT_LT(differ, 60);

    turned->node().localRotation = -20.0f;
    scene_.Step(1.0f / 60.0f);
    ASSERT_TRUE(Draw(true));
    EXPECT_EQ(renderer_->turns().size(), 1u) << "another angle is kept only once asked again";
}

// Redrawing only where something changed must leave exactly the picture a whole redraw
// gives: every pixel compared, for moves, turns, fades and text.
TEST_F(SceneRendererTest, PartialRedrawLooksLikeAWholeRedraw) {
    // Has to come before the first Draw(), so that both renderers follow the same scene from its
    // first frame.
    CompareWithWholeRedraws();

    // A background unlike the black clear colour makes a patch that was cleared but not repainted
    // show up in the comparison.
    camera_->background = {0.2f, 0.3f, 0.4f, 1.0f};
    SpriteRenderer* mover = Sprite("red", {-3.0f, -3.0f, 0.0f});
    SpriteRenderer* over = Sprite("blue", {-2.5f, -2.5f, 0.0f}, {2, 2}, {"Default", 1});
    Sprite("white", {3.0f, 3.0f, 0.0f}, {3, 3});
    Node* canvasNode = scene_.CreateNode("Canvas");
    canvasNode->AddComponent<UICanvas>()->referenceResolution = {100.0f, 100.0f};
    Node* labelNode = scene_.CreateNode("Label", canvasNode);
    labelNode->AddComponent<UIRect>()->Place({0.0f, 0.0f}, {100.0f, 30.0f}, {}, {0.0f, 0.0f});
    auto* label = labelNode->AddComponent<UILabel>();
    label->text = "12";
    label->fontSize = 16.0f;
    scene_.Step(1.0f / 60.0f);
    ASSERT_TRUE(Draw());
    EXPECT_TRUE(renderer_->drewWhole()) << "the first frame has nothing to keep";

    // The changes build on each other, each starting from the picture the one before left behind.
    // Destroying `mover` comes last because earlier entries still use the pointer.
    const std::vector<std::pair<std::string, std::function<void()>>> changes{
        {"move under another sprite", [&] { mover->node().localPosition.x += 0.7f; }},
        {"turn", [&] { mover->node().localRotation = 30.0f; }},
        {"fade the sprite on top", [&] { over->color.a = 0.5f; }},
        {"new text", [&] { label->text = "345"; }},
        {"move back and turn straight",
         [&] {
             mover->node().localPosition.x -= 0.7f;
             mover->node().localRotation = 0.0f;
         }},
        // Commands come and go without disturbing the ones after them.
        {"a sprite appears in the middle of the stack",
         [&] {
             // With default sorting it is drawn before `over`, which has order 1, so a command is
             // inserted ahead of existing ones instead of at the end.
             Sprite("blue", {0.0f, 0.0f, 0.0f});
         }},
        {"the sprite on top goes under", [&] { over->sorting.order = -1; }},
        {"a sprite goes", [&] { mover->node().Destroy(); }},
    };
    for (const auto& [what, change] : changes) {
        SCOPED_TRACE(what);
        change();
        scene_.Step(1.0f / 60.0f);
        ASSERT_TRUE(Draw());
        EXPECT_FALSE(renderer_->drewWhole());
        // At most half of the 10,000 pixels may be redrawn; otherwise a renderer that always
        // repainted nearly everything would pass too.
        EXPECT_LT(ChangedArea(), kSide * kSide / 2);
        EXPECT_EQ(PixelsUnlikeAWholeRedraw(), 0);
    }
}

// Everything a ClipArea's node and the nodes below it draw is cut at its edges, fixed in the
// world, on the pixel border nearest to each edge; nothing outside the subtree is cut.
TEST_F(SceneRendererTest, ClipAreaCutsItsSubtreeAtItsEdges) {
    constexpr float kOpen = ClipArea::kOpen;
    struct Case {
        const char* what;
        Vector2 min;
        Vector2 max;
        std::vector<Vector2> shown;   // pixels, y up: the red sprite
        std::vector<Vector2> hidden;  // the blue one behind it
    };
    // World y 0.5 lies on the border between pixel rows 54 and 55 counted up; x -1 between
    // columns 39 and 40.
    const std::vector<Case> cases{
        {"below a line",
         {-kOpen, -kOpen},
         {kOpen, 0.5f},
         {{50, 54}, {32, 32}},
         {{50, 55}, {68, 68}}},
        {"above a line",
         {-kOpen, 0.5f},
         {kOpen, kOpen},
         {{50, 55}, {68, 68}},
         {{50, 54}, {32, 32}}},
        {"left of a line", {-kOpen, -kOpen}, {-1.0f, kOpen}, {{39, 50}, {31, 68}}, {{40, 50}}},
        {"right of a line", {-1.0f, -kOpen}, {kOpen, kOpen}, {{40, 50}, {68, 31}}, {{39, 50}}},
        {"inside a box",
         {-1.0f, -1.0f},
         {1.0f, 1.0f},
         {{50, 50}, {40, 40}, {59, 59}},
         {{39, 50}, {60, 50}, {50, 39}, {50, 60}}},
    };
    // Larger than the red sprite and behind it, so a pixel where red is cut shows blue, while
    // black would mean that both were missing.
    Sprite("blue", {0, 0, 0}, {6, 6}, {"Default", -1});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Node* area = scene_.CreateNode("Area");
        area->localPosition = {3.0f, -2.0f, 0.0f};  // the area's own place does not matter
        auto* clip = area->AddComponent<ClipArea>();
        clip->min = c.min;
        clip->max = c.max;
        Node* between = scene_.CreateNode("Between", area);
        // Undoes the area's own offset, which puts the red sprite at the world's centre, covering
        // pixels 30 to 69. It also makes red a grandchild, so the cut has to reach further than
        // direct children.
        between->localPosition = {-3.0f, 2.0f, 0.0f};
        Sprite("red", {0, 0, 0}, {4, 4}, {}, between);
        Draw(true);
        for (Vector2 p : c.shown)
            EXPECT_EQ(At(p.x, p.y), kRed) << p.x << ", " << p.y;
        for (Vector2 p : c.hidden)
            EXPECT_EQ(At(p.x, p.y), kBlue) << p.x << ", " << p.y;
        area->Destroy();
        scene_.Step(0.0f);
    }

    // Nested areas cut to their overlap; a disabled one cuts nothing. Lines are cut too.
    Node* outer = scene_.CreateNode("Outer");
    // Only one edge is set on each area. Together they leave world y 0 to 0.5, which is pixel rows
    // 50 to 54.
    auto* below = outer->AddComponent<ClipArea>();
    below->max.y = 0.5f;
    Node* inner = scene_.CreateNode("Inner", outer);
    inner->AddComponent<ClipArea>()->min.y = 0.0f;
    Sprite("red", {0, 0, 0}, {4, 4}, {}, inner);
    // The line sits on the clipping node itself. Uncut it would cover y -0.8 to 1.2, about rows 42
    // to 61, so rows 48 and 56 show whether both edges apply to it.
    auto* line = inner->AddComponent<LineRenderer>();
    line->points = {{-4, 0.2f, 0}, {4, 0.2f, 0}};
    line->width = 2.0f;
    line->color = {0, 1, 0, 1};
    line->sorting = {"Default", 1};
    Draw(true);
    EXPECT_EQ(At(50, 52).g, 255) << "the line, inside both";
    EXPECT_EQ(At(85, 52).g, 255) << "the line beside the sprite";
    EXPECT_EQ(At(50, 56), kBlue) << "above the outer edge";
    EXPECT_EQ(At(50, 48), kBlue) << "below the inner edge";
    EXPECT_EQ(At(85, 48), kBlack) << "the line below the inner edge";
    EXPECT_EQ(At(50, 38), kBlue);
    // Only the inner edge at y 0 remains: red returns at row 65, above the line, while row 45
    // stays cut.
    below->SetEnabled(false);
    Draw(true);
    EXPECT_EQ(At(50, 65), kRed);
    EXPECT_EQ(At(50, 45), kBlue);
}

// Redrawing only the changed parts stays exact when commands are clipped: a clipped command's
// change is looked for only where it can show.
TEST_F(SceneRendererTest, PartialRedrawOfClippedCommandsLooksLikeAWholeRedraw) {
    CompareWithWholeRedraws();

    camera_->background = {0.2f, 0.3f, 0.4f, 1.0f};
    Sprite("white", {3.0f, 3.0f, 0.0f}, {3, 3});
    Sprite("blue", {-2.0f, 1.0f, 0.0f}, {2, 2}, {"Default", -1});  // behind, across the edge
    Node* edge = scene_.CreateNode("Edge");
    auto* clip = edge->AddComponent<ClipArea>();
    clip->max.y = 1.0f;
    // Red ends exactly on the edge at y 1, so the first slide is the first time any of it is cut.
    SpriteRenderer* red = Sprite("red", {-2.0f, 0.0f, 0.0f}, {2, 2}, {}, edge);
    scene_.Step(1.0f / 60.0f);
    ASSERT_TRUE(Draw());

    // `nothingShows` marks a change that alters the scene but no visible pixel.
    struct Change {
        const char* what;
        std::function<void()> change;
        bool nothingShows = false;
    };
    // These also build on each other. With the edge at 1.5, red at y 3.5 covers 2.5 to 4.5 and is
    // hidden, as it still is at 4.0. Back at 0 it ends at y 1, below the edge, so lifting the cut
    // alters no pixel, yet some changed area is still expected.
    const std::vector<Change> changes{
        {"slide across the edge", [&] { red->node().localPosition.y = 0.6f; }},
        {"slide further out", [&] { red->node().localPosition.y = 1.2f; }},
        {"move the edge", [&] { clip->max.y = 1.5f; }},
        {"go wholly behind the edge", [&] { red->node().localPosition.y = 3.5f; }},
        {"move about behind it", [&] { red->node().localPosition.y = 4.0f; }, true},
        {"come back in", [&] { red->node().localPosition.y = 0.0f; }},
        {"lift the cut", [&] { clip->SetEnabled(false); }},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        c.change();
        scene_.Step(1.0f / 60.0f);
        // Draw() has to return true even for the hidden move: the frame's commands differ,
        // although no area needs repainting.
        ASSERT_TRUE(Draw());
        EXPECT_FALSE(renderer_->drewWhole());
        if (c.nothingShows) {
            EXPECT_EQ(ChangedArea(), 0);
        } else {
            EXPECT_GT(ChangedArea(), 0);
            EXPECT_LT(ChangedArea(), kSide * kSide / 2);
        }
        EXPECT_EQ(PixelsUnlikeAWholeRedraw(), 0);
    }
}

}  // namespace
}  // namespace host::sdl
