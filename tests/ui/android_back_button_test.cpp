/*
 * Checks that the back key clicks the UIButton next to an AndroidBackButton while that button is
 * active and interactable, and that one press stops at the page it was made on. PressBack raises
 * the flag, steps the scene once and ends the input frame; the tests count the clicks through
 * onClick.
 */
#include "ui/android_back_button.hpp"

#include "host/input.hpp"
#include "host/node.hpp"
#include "host/scene.hpp"
#include "host/ui_button.hpp"

#include <gtest/gtest.h>

namespace Zarvo {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

struct AndroidBackButtonTest : ::testing::Test {
    // Input is one object for the whole process, so a press left over from another test would
    // click buttons here.
    AndroidBackButtonTest() { host::Input::Get().Reset(); }
    ~AndroidBackButtonTest() override { host::Input::Get().Reset(); }

    host::UIButton* BackButton(const char* name) {
        host::Node* n = scene.CreateNode(name);
        host::UIButton* b = n->AddComponent<host::UIButton>();
        n->AddComponent<AndroidBackButton>();
        return b;
    }
    void PressBack() {
        host::Input::Get().backPressed = true;
        scene.Step(kFrame);
        // Ends the press, so one PressBack is seen for a single frame.
        host::Input::Get().EndFrame();
    }

    host::Scene scene{1};
};

TEST_F(AndroidBackButtonTest, TheBackKeyClicksEveryActiveInteractableBackButton) {
    host::UIButton* a = BackButton("a");
    host::UIButton* b = BackButton("b");
    host::UIButton* hidden = BackButton("hidden");
    hidden->node().SetActive(false);
    int clicks = 0;
    for (host::UIButton* button : {a, b, hidden})
        button->onClick += [&] { ++clicks; };

    scene.Step(kFrame);  // no key: nothing
    EXPECT_EQ(clicks, 0);
    PressBack();
    EXPECT_EQ(clicks, 2);
    b->interactable = false;
    PressBack();
    // Only a still answers, so the second press adds one click to the two before.
    EXPECT_EQ(clicks, 3);
}

TEST_F(AndroidBackButtonTest, OnePressDoesNotRunThroughTheBackButtonsItBringsOnScreen) {
    // The first page's back button opens a second page whose back button updates later in
    // the same frame.
    host::UIButton* first = BackButton("first");
    host::UIButton* second = BackButton("second");
    second->node().SetActive(false);
    int secondClicks = 0;
    first->onClick += [&] {
        first->node().SetActive(false);
        second->node().SetActive(true);
    };
    second->onClick += [&] { ++secondClicks; };

    // The first handler brings the second button up while backPressed is still set. A button that
    // checked the flag alone would click in this same step and close two pages with one press.
    PressBack();
    EXPECT_TRUE(second->node().activeSelf());
    EXPECT_EQ(secondClicks, 0);
    PressBack();
    EXPECT_EQ(secondClicks, 1);
}

}  // namespace
}  // namespace Zarvo
