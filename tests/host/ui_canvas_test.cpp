/*
 * Checks how a UICanvas places widgets on the screen and how pointer input reaches them.
 * Rectangles are in screen pixels with y growing upwards, and the layout is scaled from a 720 by
 * 1280 reference. The fixture builds widgets below one canvas, writes mouse state into the shared
 * Input object and steps the scene so that the canvas reacts. Layout tests call Layout directly
 * and compare rectangles; input tests go through whole frames. Since Input is shared by the
 * process, the fixture resets it before and after each test.
 */
#include "host/ui_canvas.hpp"

#include "host/input.hpp"
#include "host/node.hpp"
#include "host/scene.hpp"
#include "host/ui_button.hpp"
#include "host/ui_dropdown.hpp"
#include "host/ui_image.hpp"
#include "host/ui_label.hpp"
#include "host/ui_rect.hpp"
#include "host/ui_slider.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace host {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

struct UICanvasTest : ::testing::Test {
    // The members are already constructed when this body runs, so scene can be used to make the
    // canvas. After the reset the screen measures 720 by 1280, which the tests that set no size
    // rely on for their coordinates.
    UICanvasTest() {
        Input::Get().Reset();
        canvas = scene.CreateNode("Canvas")->AddComponent<UICanvas>();
    }
    ~UICanvasTest() override { Input::Get().Reset(); }

    // Without a parent the widget goes directly below the canvas. A UIRect that is not placed any
    // further fills its parent, which several tests use for overlays and inner images.
    Node* Widget(const std::string& name, Node* parent = nullptr) {
        Node* n = scene.CreateNode(name, parent ? parent : &canvas->node());
        n->AddComponent<UIRect>();
        return n;
    }
    void Screen(int w, int h) {
        Input::Get().screenWidth = w;
        Input::Get().screenHeight = h;
    }
    // One frame of mouse input, cleared afterwards as the backend would.
    void Mouse(Vector2 at, bool down, bool held, bool up) {
        // The state must be written before the step that reads it. EndFrame comes last so that a
        // press or release is seen by one frame only.
        Input& in = Input::Get();
        in.mousePosition = at;
        in.mouseDown = down;
        in.mouseHeld = held;
        in.mouseUp = up;
        scene.Step(kFrame);
        in.EndFrame();
    }
    // Takes three frames: press, move to the release point with the button held, then let go
    // there. With two different points it acts as a drag.
    void Click(Vector2 press, Vector2 release) {
        Mouse(press, true, true, false);
        Mouse(release, false, true, false);
        Mouse(release, false, false, true);
    }

    Scene scene{1};
    UICanvas* canvas = nullptr;
};

TEST(UICanvasScale, ExpandFitsTheReferenceOnAnyScreen) {
    const Vector2 ref{720, 1280};
    EXPECT_FLOAT_EQ(UICanvas::ScaleFactor({720, 1280}, ref, UIScaleMode::Expand, 0.5f), 1.0f);
    // Expand takes the smaller of the two ratios: 1920/720 = 2.67 and 1080/1280 = 0.84375, so the
    // height decides. In the next case 1080/720 = 1.5 is below 2400/1280 = 1.875 and the width
    // decides.
    EXPECT_FLOAT_EQ(UICanvas::ScaleFactor({1920, 1080}, ref, UIScaleMode::Expand, 0.5f), 0.84375f);
    EXPECT_FLOAT_EQ(UICanvas::ScaleFactor({1080, 2400}, ref, UIScaleMode::Expand, 0.5f), 1.5f);
    // Matching the width ignores the height, matching the height ignores the width.
    EXPECT_FLOAT_EQ(UICanvas::ScaleFactor({1440, 1280}, ref, UIScaleMode::MatchWidthOrHeight, 0.0f),
                    2.0f);
    EXPECT_FLOAT_EQ(UICanvas::ScaleFactor({1440, 1280}, ref, UIScaleMode::MatchWidthOrHeight, 1.0f),
                    1.0f);
    // Halfway, the ratios 2 and 1 are blended as a geometric mean, the square root of 2, and not
    // as the average 1.5.
    EXPECT_NEAR(UICanvas::ScaleFactor({1440, 1280}, ref, UIScaleMode::MatchWidthOrHeight, 0.5f),
                1.41421f, 1e-4f);
}

TEST_F(UICanvasTest, AnchorsAndOffsetsResolveOnPortraitAndLandscapeScreens) {
    // A centred column the size of the reference layout, a bar hung from its top, a button
    // in the column's bottom-right corner, and a backdrop stretched over the whole screen.
    Node* column = Widget("Column");
    column->GetComponent<UIRect>()->Place({0.5f, 0.5f}, {720, 1280});
    UIImage* bar = Widget("Bar", column)->AddComponent<UIImage>();
    bar->node().GetComponent<UIRect>()->StretchWidth(1.0f, 160, 0, 1.0f);
    UIImage* corner = Widget("Corner", column)->AddComponent<UIImage>();
    // Anchor and pivot are both the bottom-right corner, so the offset moves that corner: on the
    // reference screen the right edge is at 720 - 20 = 700, the left edge at 500 and the bottom at
    // 20.
    corner->node().GetComponent<UIRect>()->Place({1, 0}, {200, 100}, {-20, 20}, {1, 0});
    UIImage* backdrop = Widget("Backdrop")->AddComponent<UIImage>();
    UILabel* title = Widget("Title", &bar->node())->AddComponent<UILabel>();
    title->fontSize = 48;

    Screen(720, 1280);
    canvas->Layout();
    EXPECT_EQ(column->GetComponent<UIRect>()->screenRect, (Rect{0, 0, 720, 1280}));
    // Hung from the top edge: 1280 - 160 = 1120.
    EXPECT_EQ(bar->screenRect, (Rect{0, 1120, 720, 160}));
    EXPECT_EQ(corner->screenRect, (Rect{500, 20, 200, 100}));
    EXPECT_FLOAT_EQ(title->pixelFontSize(), 48.0f);

    Screen(1920, 1080);
    canvas->Layout();
    // The height is the tighter side, so all reference lengths shrink by 0.84375. The column
    // becomes 607.5 wide and starts at (1920 - 607.5) / 2 = 656.25.
    const float k = 1080.0f / 1280.0f;
    const Rect col = column->GetComponent<UIRect>()->screenRect;
    // The column keeps its shape, fits the height exactly and sits in the middle.
    EXPECT_FLOAT_EQ(col.height, 1080.0f);
    EXPECT_FLOAT_EQ(col.width, 720.0f * k);
    EXPECT_FLOAT_EQ(col.x, (1920.0f - 720.0f * k) / 2.0f);
    EXPECT_FLOAT_EQ(col.y, 0.0f);
    EXPECT_FLOAT_EQ(bar->screenRect.yMax(), 1080.0f);
    EXPECT_FLOAT_EQ(bar->screenRect.height, 160.0f * k);
    // Offsets are scaled like sizes: the gap of 20 becomes 16.875 pixels.
    EXPECT_FLOAT_EQ(corner->screenRect.xMax(), col.xMax() - 20.0f * k);
    EXPECT_FLOAT_EQ(title->pixelFontSize(), 48.0f * k);
    // Unlike the column, a stretched rect takes the full screen, whatever its shape.
    EXPECT_EQ(backdrop->screenRect, (Rect{0, 0, 1920, 1080}));
    // Nothing laid out leaves the screen.
    for (const auto& w : canvas->widgets()) {
        // The small margins allow for float rounding at edges that lie exactly on the border.
        const Rect r = w->screenRect;
        EXPECT_GE(r.x, -0.01f) << w->node().name;
        EXPECT_GE(r.y, -0.01f) << w->node().name;
        EXPECT_LE(r.xMax(), 1920.01f) << w->node().name;
        EXPECT_LE(r.yMax(), 1080.01f) << w->node().name;
    }
    // Draw order is tree order: the backdrop, added last at the top level, is on top.
    EXPECT_LT(bar->drawOrder, title->drawOrder);
    EXPECT_LT(corner->drawOrder, backdrop->drawOrder);
}

TEST_F(UICanvasTest, NodeScaleShrinksTheSubtreeAboutThePivotAndInactiveNodesAreSkipped) {
    Node* panel = Widget("Panel");
    panel->GetComponent<UIRect>()->Place({0.5f, 0.5f}, {400, 200});
    UIImage* inner = Widget("Inner", panel)->AddComponent<UIImage>();
    UILabel* text = Widget("Text", panel)->AddComponent<UILabel>();
    text->fontSize = 40;
    panel->localScale = {0.5f, 0.5f, 1.0f};
    canvas->Layout();
    // The panel of 400 by 200 is halved about its centre (360, 640), which leaves 200 by 100
    // starting at (260, 590). The inner image fills the panel and gets the same rectangle.
    EXPECT_EQ(inner->screenRect, (Rect{260, 590, 200, 100}));
    // The node scale reaches text as well: 40 * 0.5.
    EXPECT_FLOAT_EQ(text->pixelFontSize(), 20.0f);

    panel->SetActive(false);
    canvas->Layout();
    for (const auto& w : canvas->widgets())
        EXPECT_NE(w.get(), inner);
}

TEST_F(UICanvasTest, LayoutFollowsEveryChangeOfTheTreeAndOfTheTransforms) {
    // The canvas keeps what it found below it until the tree changes: every kind of change
    // must show in the next layout, and a moved node must move without any.
    Screen(720, 1280);
    Node* panel = Widget("Panel");
    panel->GetComponent<UIRect>()->Place({0.5f, 0.5f}, {400, 200});
    UIImage* a = Widget("A", panel)->AddComponent<UIImage>();
    Node* outside = scene.CreateNode("Outside");
    // B starts outside the canvas, so the first layout must not list it even though it has a
    // widget.
    Node* b = Widget("B", outside);
    b->AddComponent<UIImage>();
    Node* c = nullptr;
    // Lays out and returns the widget names in draw order. Each name is one letter, so the length
    // of the string so far is also the index the next widget must have. The rectangles all equal
    // the panel's because these widgets fill it.
    auto laidOut = [&] {
        canvas->Layout();
        std::string names;
        for (const auto& w : canvas->widgets()) {
            EXPECT_EQ(w->drawOrder, static_cast<int>(names.size()));
            EXPECT_EQ(w->screenRect, panel->GetComponent<UIRect>()->screenRect);
            names += w->node().name;
        }
        return names;
    };
    EXPECT_EQ(laidOut(), "A");

    // The panel started at x = 360 - 200 = 160, so the shift puts it and its child at 260. The
    // list of widgets stays as it was.
    panel->localPosition = {100, 0, 0};
    EXPECT_EQ(laidOut(), "A");
    EXPECT_EQ(a->screenRect, (Rect{260, 540, 400, 200}));

    // The steps build on each other and must run in this order: each expected string is the state
    // left by all changes up to that point.
    const struct {
        const char* what;
        std::function<void()> change;
        const char* widgets;
    } steps[] = {
        {"moved in", [&] { b->SetParent(panel, false); }, "AB"},
        {"deactivated", [&] { a->node().SetActive(false); }, "B"},
        {"activated", [&] { a->node().SetActive(true); }, "AB"},
        {"created",
         [&] {
             // The table is built while c is still null. The lambdas capture it by reference, so
             // the later step that moves it out sees the node made here.
             c = Widget("C", panel);
             c->AddComponent<UIImage>();
         },
         "ABC"},
        {"second widget", [&] { a->node().AddComponent<UILabel>(); }, "AABC"},
        {"node destroyed", [&] { b->Destroy(); }, "AAC"},
        {"freed", [&] { scene.Step(kFrame); }, "AAC"},
        {"moved out", [&] { c->SetParent(nullptr); }, "AA"},
        {"component removed",
         [&] {
             // Removes only the image. The label on the same node stays and accounts for the
             // remaining letter.
             a->Destroy();
             scene.Step(kFrame);
         },
         "A"},
    };
    // The trace adds the name of the step to a failure, including those raised inside laidOut.
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        step.change();
        EXPECT_EQ(laidOut(), step.widgets);
    }
}

TEST_F(UICanvasTest, ButtonClicksOnPressAndReleaseInsideOnly) {
    UIButton* button = Widget("Button")->AddComponent<UIButton>();
    button->node().GetComponent<UIRect>()->Place({0.5f, 0.5f}, {200, 100});
    int clicks = 0;
    button->onClick += [&] { ++clicks; };
    // The button covers x 260..460 and y 590..690, so this is its centre.
    const Vector2 inside{360, 640};
    const Vector2 outside{50, 50};

    Click(inside, inside);
    EXPECT_EQ(clicks, 1);

    Click(inside, outside);  // dragged off before letting go
    EXPECT_EQ(clicks, 1);

    Click(outside, inside);  // pressed elsewhere
    EXPECT_EQ(clicks, 1);

    button->interactable = false;
    Click(inside, inside);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(button->state(), UIButton::State::Disabled);
    // A click made from code is refused as well while the button is not interactable.
    button->Click();
    EXPECT_EQ(clicks, 1);

    // Down and up within one frame is still a click.
    button->interactable = true;
    Input::Get().mouseHeld = false;
    Mouse(inside, true, false, true);
    EXPECT_EQ(clicks, 2);
}

TEST_F(UICanvasTest, ButtonStatesFollowThePointer) {
    UIButton* button = Widget("Button")->AddComponent<UIButton>();
    button->node().GetComponent<UIRect>()->Place({0.5f, 0.5f}, {200, 100});
    // An image on the same node as the button takes on the colour of the button's state, which is
    // checked below through drawColor.
    UIImage* image = button->node().AddComponent<UIImage>();
    Mouse({0, 0}, false, false, false);
    EXPECT_EQ(button->state(), UIButton::State::Normal);
    Mouse({360, 640}, false, false, false);
    EXPECT_EQ(button->state(), UIButton::State::Highlighted);
    Mouse({360, 640}, true, true, false);
    EXPECT_EQ(button->state(), UIButton::State::Pressed);
    EXPECT_EQ(image->drawColor(), button->pressedColor);
    // Still held, but off the button: it no longer looks pressed.
    Mouse({0, 0}, false, true, false);
    EXPECT_EQ(button->state(), UIButton::State::Normal);
}

TEST_F(UICanvasTest, TopmostWidgetTakesThePressAndLabelsLetItThrough) {
    UIButton* below = Widget("Below")->AddComponent<UIButton>();
    // Below covers x 210..510 and y 490..790, the child x 310..410 and y 590..690. The centre
    // therefore hits both and (250, 530) hits only the lower one.
    below->node().GetComponent<UIRect>()->Place({0.5f, 0.5f}, {300, 300});
    UIButton* child = Widget("Child", &below->node())->AddComponent<UIButton>();
    child->node().GetComponent<UIRect>()->Place({0.5f, 0.5f}, {100, 100});
    // A label on the child (added last, drawn on top) does not stop the pointer.
    Widget("Caption", &child->node())->AddComponent<UILabel>()->text = "Play";
    int belowClicks = 0, childClicks = 0;
    below->onClick += [&] { ++belowClicks; };
    child->onClick += [&] { ++childClicks; };

    Click({360, 640}, {360, 640});
    EXPECT_EQ(childClicks, 1);
    // The press goes to one button and is not passed on to the parent under it.
    EXPECT_EQ(belowClicks, 0);
    Click({250, 530}, {250, 530});
    EXPECT_EQ(belowClicks, 1);

    // A full-screen overlay above both blocks them.
    Widget("Overlay")->AddComponent<UIImage>();
    Click({360, 640}, {360, 640});
    // The image has no click handler of its own, yet it stops the press.
    EXPECT_EQ(childClicks, 1);
    EXPECT_EQ(belowClicks, 1);
}

TEST_F(UICanvasTest, PointerOverWidgetIsSetOverWidgetsOnly) {
    UIImage* panel = Widget("Panel")->AddComponent<UIImage>();
    // Covers the top 200 pixels, y 1080..1280. The label below covers y 0..200, which leaves the
    // middle of the screen empty.
    panel->node().GetComponent<UIRect>()->Place({0.5f, 1.0f}, {720, 200}, {}, {0.5f, 1.0f});
    UILabel* loose = Widget("Loose")->AddComponent<UILabel>();
    loose->node().GetComponent<UIRect>()->Place({0.5f, 0.0f}, {720, 200}, {}, {0.5f, 0.0f});

    Mouse({360, 1200}, false, false, false);
    EXPECT_TRUE(Input::Get().pointerOverWidget);
    Mouse({360, 640}, false, false, false);
    EXPECT_FALSE(Input::Get().pointerOverWidget);
    Mouse({360, 100}, false, false, false);  // over a label that lets the pointer through
    EXPECT_FALSE(Input::Get().pointerOverWidget);

    // Touches count too, and an inactive panel is not there.
    Input& in = Input::Get();
    // The mouse is still over the label, which does not count, so the flag can only be set by this
    // touch on the panel.
    in.touches.push_back({0, TouchPhase::Began, {360, 1200}, {}});
    scene.Step(kFrame);
    EXPECT_TRUE(in.pointerOverWidget);
    in.EndFrame();
    panel->node().SetActive(false);
    scene.Step(kFrame);
    EXPECT_FALSE(in.pointerOverWidget);
}

TEST_F(UICanvasTest, SliderFollowsTheDragAndNotifiesChanges) {
    UISlider* slider = Widget("Slider")->AddComponent<UISlider>();
    slider->node().GetComponent<UIRect>()->Place({0.5f, 0.5f}, {400, 40});  // x 160..560
    std::vector<float> seen;
    slider->onValueChanged += [&](float v) { seen.push_back(v); };

    // (260 - 160) / 400 = 0.25: the press alone already sets the value.
    Mouse({260, 640}, true, true, false);
    EXPECT_FLOAT_EQ(slider->value(), 0.25f);
    // Once pressed, the slider keeps the pointer. The position is past its right end, so the value
    // is clamped to 1.
    Mouse({900, 10}, false, true, false);  // the drag goes on outside the slider
    EXPECT_FLOAT_EQ(slider->value(), 1.0f);
    EXPECT_TRUE(Input::Get().pointerOverWidget);  // the board must not take this drag
    // Letting go at the same place changes no value and must not add a third entry.
    Mouse({900, 10}, false, false, true);
    EXPECT_EQ(seen, (std::vector<float>{0.25f, 1.0f}));

    // The value is already 1, and 7 is clamped to 1, so there is no change to report.
    slider->SetValue(7.0f);  // clamped, unchanged, no call
    EXPECT_EQ(seen.size(), 2u);
    slider->SetValueWithoutNotify(0.5f);
    EXPECT_EQ(seen.size(), 2u);
    // Half of the 400 pixels: the handle's centre is at 160 + 200 = 360 and the fill is 200 wide.
    // Neither a step nor a Layout call is needed before reading them.
    EXPECT_FLOAT_EQ(slider->handleRect().center().x, 360.0f);
    EXPECT_FLOAT_EQ(slider->fillRect().width, 200.0f);
}

TEST_F(UICanvasTest, DropdownOpensPicksAndClosesOnAnyOtherPress) {
    UIDropdown* dropdown = Widget("Language")->AddComponent<UIDropdown>();
    dropdown->node().GetComponent<UIRect>()->Place({0.5f, 0.5f}, {300, 60});  // y 610..670
    UILabel* caption = Widget("Caption", &dropdown->node())->AddComponent<UILabel>();
    dropdown->captionLabel = caption;
    dropdown->options = {"English", "Deutsch", "Français"};
    // Sets the caption without calling the listeners.
    dropdown->SetValueWithoutNotify(0);
    EXPECT_EQ(caption->text, "English");
    UIButton* behind = Widget("Behind")->AddComponent<UIButton>();
    // Covers the bottom of the screen, y 0..400, clear of the open list, so the last click below
    // would hit this button if the list were closed.
    behind->node().GetComponent<UIRect>()->Place({0.5f, 0.0f}, {720, 400}, {}, {0.5f, 0.0f});
    int behindClicks = 0;
    behind->onClick += [&] { ++behindClicks; };
    std::vector<int> seen;
    dropdown->onValueChanged += [&](int v) { seen.push_back(v); };

    Click({360, 640}, {360, 640});
    ASSERT_TRUE(dropdown->expanded());
    // The open dropdown can also be reached without knowing its node.
    EXPECT_EQ(UIDropdown::open(), dropdown);
    // The rows hang below the control and have its size: row 0 spans y 550..610 and row 1 y
    // 490..550.
    EXPECT_EQ(dropdown->optionRect(1), (Rect{210, 490, 300, 60}));
    Click({360, 520}, {360, 520});  // the second row
    EXPECT_FALSE(dropdown->expanded());
    EXPECT_EQ(seen, (std::vector<int>{1}));
    EXPECT_EQ(caption->text, "Deutsch");

    // While open, a press elsewhere only closes the list.
    Click({360, 640}, {360, 640});
    ASSERT_TRUE(dropdown->expanded());
    // The point lies on the button behind, but the press is used up by closing the list. Neither a
    // click nor a change of value may follow from it.
    Click({360, 100}, {360, 100});
    EXPECT_FALSE(dropdown->expanded());
    EXPECT_EQ(behindClicks, 0);
    EXPECT_EQ(seen.size(), 1u);
}

}  // namespace
}  // namespace host
