/*
 * Exercises small display components that copy outside state, such as profile counts, the selected
 * level, the screen size, a stored setting or the music switch, into a label, a child's active
 * flag, a slider or an image. The tests put a component on a scene node, change its source,
 * trigger the matching update and read the host object back. That update may be a counter refresh,
 * a reactivation or a frame. The selected level and the input state are global and outlive a
 * scene, so the fixture resets both after each test.
 */
#include "grid/level_profile.hpp"
#include "host/clock.hpp"
#include "host/input.hpp"
#include "host/key_value_store.hpp"
#include "host/node.hpp"
#include "host/scene.hpp"
#include "host/ui_image.hpp"
#include "host/ui_label.hpp"
#include "host/ui_slider.hpp"
#include "profile/profile_assistant.hpp"
#include "services/audio_assistant.hpp"
#include "ui/item_counter.hpp"
#include "ui/mute_icon.hpp"
#include "ui/screen_orientation_mask.hpp"
#include "ui/slider_value_from_memory.hpp"
#include "ui/ui_assistant.hpp"
#include "ui/visibility_masks.hpp"

#include <gtest/gtest.h>

#include <memory>

namespace Zarvo {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Members are destroyed in reverse order, so the store and the clock outlive the scene whose
// components were given them.
struct ItemWidgetsTest : ::testing::Test {
    host::MemoryKeyValueStore store;
    host::FakeClock clock;
    host::Scene scene{1};

    ~ItemWidgetsTest() override {
        LevelProfile::main.reset();
        host::Input::Get().Reset();
    }
    // Two frames are run before returning because callers use local_profile straight away.
    ProfileAssistant* LoadProfile() {
        auto* p = scene.CreateNode("Profile")->AddComponent<ProfileAssistant>(store, clock);
        p->firstStartMenuSkiping = false;
        scene.Run(2, kFrame);
        return p;
    }
    // A node with `T` and one child whose visibility it governs.
    template <class T, class... Args>
    host::Node* Masked(Args&&... args) {
        host::Node* node = scene.CreateNode("Mask");
        // The child has to exist before the component is added, so that a mask evaluated on being
        // added already has something to switch.
        node->CreateChild("Shown");
        node->AddComponent<T>(std::forward<Args>(args)...);
        return node;
    }
    // Reads the child's own flag, so an inactive parent does not affect the answer.
    static bool ChildShown(const host::Node* node) { return node->child(0)->activeSelf(); }
};

TEST_F(ItemWidgetsTest, ACounterShowsZeroWithoutAProfileThenTheCountOnEveryRefresh) {
    host::Node* node = scene.CreateNode("Seeds");
    auto* label = node->AddComponent<host::UILabel>();
    node->AddComponent<ItemCounter>("seed");
    // With no profile loaded the counter falls back to 0 instead of leaving the label empty.
    EXPECT_EQ(label->text, "0");
    ProfileAssistant* profiles = LoadProfile();
    profiles->local_profile->Set("seed", 120);
    ItemCounter::RefreshAll();
    EXPECT_EQ(label->text, "120");
}

TEST_F(ItemWidgetsTest, AnItemMaskFollowsTheCountAsSoonAsCountersRefresh) {
    ProfileAssistant* profiles = LoadProfile();
    profiles->local_profile->Set("seed", 100);
    // The threshold is inclusive: 100 of 100 shows the child, and 99 hides it after the refresh.
    host::Node* node = Masked<ItemMask>("seed", ItemMask::ComparisonOperator::EqualGreater, 100);
    scene.Step(kFrame);
    EXPECT_TRUE(ChildShown(node));
    profiles->local_profile->Set("seed", 99);
    ItemCounter::RefreshAll();
    EXPECT_FALSE(ChildShown(node));

    // These masks sit on no node. Passes compares only the number it is given, so each operator is
    // tried at the limit 5 and at a neighbour.
    const ItemMask less("seed", ItemMask::ComparisonOperator::Less, 5);
    const ItemMask equal("seed", ItemMask::ComparisonOperator::Equal, 5);
    const ItemMask atMost("seed", ItemMask::ComparisonOperator::EqualLess, 5);
    const ItemMask greater("seed", ItemMask::ComparisonOperator::Greater, 5);
    EXPECT_TRUE(less.Passes(4) && !less.Passes(5));
    EXPECT_TRUE(equal.Passes(5) && !equal.Passes(4));
    EXPECT_TRUE(atMost.Passes(5) && !atMost.Passes(6));
    EXPECT_TRUE(greater.Passes(6) && !greater.Passes(5));
}

TEST_F(ItemWidgetsTest, ModeAndLimitationMasksNeedASelectedLevelOfTheirKind) {
    host::Node* jelly = Masked<ModeMask>(std::vector<FieldTarget>{FieldTarget::Jelly});
    host::Node* time = Masked<LimitationMask>(std::vector<Limitation>{Limitation::Time});
    EXPECT_FALSE(ChildShown(jelly)) << "no level selected";
    auto level = std::make_shared<LevelProfile>();
    level->target = FieldTarget::Jelly;
    level->limitation = Limitation::Moves;
    LevelProfile::main = level;
    // Replacing LevelProfile::main sends no signal here, so each node is switched off and on to
    // give its mask an activation to evaluate on.
    for (host::Node* n : {jelly, time}) {
        n->SetActive(false);
        n->SetActive(true);
    }
    EXPECT_TRUE(ChildShown(jelly));
    EXPECT_FALSE(ChildShown(time));
}

TEST_F(ItemWidgetsTest, ASquareScreenIsPortraitAndAResizeFlipsTheMask) {
    // Equal sides are the border case: 800 by 800 must count as portrait. The size is set before
    // the UIAssistant exists.
    host::Input::Get().screenWidth = 800;
    host::Input::Get().screenHeight = 800;
    scene.CreateNode("UI")->AddComponent<UIAssistant>();
    host::Node* portrait =
        Masked<ScreenOrientationMask>(ScreenOrientationMask::ScreenOrientation::Portrait);
    host::Node* landscape =
        Masked<ScreenOrientationMask>(ScreenOrientationMask::ScreenOrientation::Landscape);
    scene.Step(kFrame);
    EXPECT_TRUE(ChildShown(portrait));
    EXPECT_FALSE(ChildShown(landscape));
    // The height stays 800, so the screen is now wider than tall, and a single frame must be
    // enough for both masks to swap.
    host::Input::Get().screenWidth = 1280;
    scene.Step(kFrame);
    EXPECT_FALSE(ChildShown(portrait));
    EXPECT_TRUE(ChildShown(landscape));
}

TEST_F(ItemWidgetsTest, ASliderShowsTheStoredValueWithoutTellingItsListeners) {
    store.SetFloat("Music Volume", 0.25f);
    host::Node* node = scene.CreateNode("Slider");
    auto* slider = node->AddComponent<host::UISlider>();
    int told = 0;
    // Subscribed before the component is added, so a notification sent while the stored value is
    // applied would be counted.
    slider->onValueChanged += [&told](float) { ++told; };
    node->AddComponent<SliderValueFromMemory>(store, "Music Volume");
    EXPECT_FLOAT_EQ(slider->value(), 0.25f);
    // A second component on the same slider reads a key that was never stored, so its fallback of
    // 0.5 replaces the 0.25.
    node->AddComponent<SliderValueFromMemory>(store, "Missing", 0.5f);
    EXPECT_FLOAT_EQ(slider->value(), 0.5f) << "what the setting means while missing";
    EXPECT_EQ(told, 0);
}

TEST_F(ItemWidgetsTest, TheMuteIconFollowsTheMusicSwitch) {
    auto* audio = scene.CreateNode("Audio")->AddComponent<AudioAssistant>();
    host::Node* node = scene.CreateNode("Icon");
    auto* image = node->AddComponent<host::UIImage>();
    node->AddComponent<MuteIcon>("music_on", "music_off");
    EXPECT_EQ(image->sprite, "music_on");
    // No frame is stepped between the press and the check, so the icon has to change within the
    // call itself.
    audio->MuteButton();
    EXPECT_EQ(image->sprite, "music_off");
    audio->MuteButton();
    EXPECT_EQ(image->sprite, "music_on");
}

}  // namespace
}  // namespace Zarvo
