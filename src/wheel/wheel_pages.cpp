/*
 * Builds the node trees of the wheel page and of the page that announces a win. BuildSpinWheel
 * creates the controls, hands them to a SpinWheel component on an inactive child and then
 * activates it; from there the component decides what is shown. BuildSpinWheelReward finds that
 * component through the neighbouring panel and gives it the picture to fill, so the wheel page has
 * to be built first under the same parent.
 */
#include "wheel/wheel_pages.hpp"

#include "host/animation.hpp"
#include "host/node.hpp"
#include "host/ui_button.hpp"
#include "host/ui_image.hpp"
#include "host/ui_label.hpp"
#include "host/ui_rect.hpp"
#include "ui/android_back_button.hpp"
#include "ui/item_counter.hpp"
#include "ui/ui_assistant.hpp"
#include "ui/ui_kit.hpp"
#include "wheel/spin_wheel.hpp"

#include <string>

namespace Zarvo {

namespace {

constexpr float kWheel = 560.0f;
// On a wheel 560 wide, neighbouring icon centres lie about 133 apart, which leaves room for
// pictures of 86.
constexpr float kIcon = 86.0f;

void ShowPage(const char* name) {
    if (UIAssistant::main) UIAssistant::main->ShowPage(name);
}

// The buttons pop out before the wheel turns and the stop button pops in at full speed.
void AddButtonClips(host::UIButton& button) {
    auto* anim = button.node().AddComponent<host::Animation>();
    for (const bool show : {false, true}) {
        host::AnimationClip clip;
        // SpinWheel plays the clips by these exact names; with a different name its HasClip test
        // fails and the button changes without a transition.
        clip.name = show ? "SWButtonShow" : "SWButtonHide";
        clip.length = 0.2f;
        host::AnimationTrack track;
        const host::Vector3 small{0.2f, 0.2f, 1.0f};
        // Show grows from 0.2 to full size and hide runs the other way, ending small; SpinWheel
        // resets the scale when it next shows or hides the button.
        track.scale = {{0.0f, show ? small : host::Vector3::one(), host::Ease::Out},
                       {0.2f, show ? host::Vector3::one() : small}};
        clip.tracks.push_back(std::move(track));
        anim->AddClip(std::move(clip));
    }
}

// The pointer nods once for each sector passing under it.
host::Animation* AddPointer(host::Node& page) {
    host::UIImage* pointer = ui::AddImage(page, "Pointer", "wheel_pointer", {0.5f, 1.0f},
                                          {90.0f, 110.0f}, {0.0f, -232.0f});
    auto* anim = pointer->node().AddComponent<host::Animation>();
    host::AnimationClip clip;
    clip.name = "Tick";
    clip.length = 1.0f;
    host::AnimationTrack track;
    // SpinWheel sets the clip's time from the wheel's angle, so these times are shares of a 45
    // degree sector rather than seconds. The pointer rests for the first 38.25 degrees, leans 14
    // degrees at 41.85 and is upright again at 45.
    track.rotation = {{0.0f, 0.0f}, {0.85f, 0.0f}, {0.93f, 14.0f}, {1.0f, 0.0f}};
    clip.tracks.push_back(std::move(track));
    anim->AddClip(std::move(clip));
    return anim;
}

// A cost indicator under the spin button: a picture and a text.
host::Node& AddCost(host::Node& page, const char* name, const char* sprite, const std::string& text,
                    bool phrase, std::vector<ZidaLabel::Mask> masks = {}) {
    // Each cost indicator sits at this same place, which works because SpinWheel::UpdateCounters
    // leaves only one of them active.
    host::UIRect* box = ui::AddPlaced(page, name, {0.5f, 0.0f}, {320.0f, 60.0f}, {0.0f, 150.0f});
    if (sprite)
        ui::AddImage(box->node(), "Icon", sprite, {0.0f, 0.5f}, {52.0f, 52.0f}, {40.0f, 0.0f});
    // A picture takes the left side, so the text beside it is narrowed to 220 and moved right by
    // 30; a phrase without a picture gets the full 320.
    ZidaLabel* label =
        phrase ? ui::AddPhrase(box->node(), "Text", text, {0.5f, 0.5f},
                               {sprite ? 220.0f : 320.0f, 56.0f}, {sprite ? 30.0f : 0.0f, 0.0f},
                               36.0f, true, ui::kGold, host::TextAlign::Center, std::move(masks))
               : ui::AddTemplate(box->node(), "Text", text, {0.5f, 0.5f}, {220.0f, 56.0f},
                                 {30.0f, 0.0f}, 36.0f, true, ui::kGold, host::TextAlign::Center,
                                 std::move(masks));
    // Needs the label to be awake already, since ZidaLabel takes its text widget in Awake.
    ui::FitOneLine(*label->label);
    return box->node();
}

}  // namespace

void BuildSpinWheel(host::Node& panel) {
    ui::FitOneLine(*ui::AddPhrase(panel, "Title", "wheel_title", {0.5f, 1.0f}, {600.0f, 90.0f},
                                  {0.0f, -110.0f}, 64.0f, true, ui::kGold)
                        ->label);
    ui::AddSeedsCounter(panel, {30.0f, -40.0f});
    host::UIButton* close =
        ui::AddButton(panel, "Close", ui::Caption::Symbol("\u2715"), {1.0f, 1.0f}, {84.0f, 84.0f},
                      {-50.0f, -44.0f}, [] { ShowPage("LevelList"); });
    close->node().AddComponent<AndroidBackButton>();

    host::UIImage* wheel = ui::AddImage(panel, "Wheel", "wheel", {0.5f, 1.0f}, {kWheel, kWheel},
                                        {0.0f, -270.0f - kWheel * 0.5f});
    for (int i = 0; i < 8; ++i) {
        // The names must run from "Icon0" to "Icon7", as SpinWheel looks them up to set pictures
        // and positions. The star is replaced when the component wakes and stays if there are no
        // rewards.
        ui::AddImage(wheel->node(), "Icon" + std::to_string(i), "star", {0.5f, 0.5f},
                     {kIcon, kIcon});
    }
    host::Animation* pointer = AddPointer(panel);

    host::Node& free = AddCost(panel, "Free", nullptr, "wheel_free", true);
    // The "spin" items held, any of which pays for a spin.
    host::UIRect* spinBox =
        ui::AddPlaced(panel, "SpinItem", {0.5f, 0.0f}, {320.0f, 60.0f}, {0.0f, 150.0f});
    host::Node& spin = spinBox->node();
    ui::AddImage(spin, "Icon", "item_spin", {0.0f, 0.5f}, {52.0f, 52.0f}, {40.0f, 0.0f});
    host::UILabel* spins = ui::AddLabel(spin, "Text", "", {0.5f, 0.5f}, {220.0f, 56.0f},
                                        {30.0f, 0.0f}, 36.0f, true, ui::kGold);
    // The label starts empty because the counter supplies its text.
    spins->node().AddComponent<ItemCounter>("spin");
    // "SpinCost" reads a static that is 0 until SpinWheel wakes. The label renders again when
    // UpdateCounters activates this box, which happens after the price has been copied.
    host::Node& paid = AddCost(panel, "Paid", "coin", "{cost}", false, {{"cost", "SpinCost"}});

    // Over the page's other controls while the wheel turns; the stop button sits above it.
    host::UIRect* locker = ui::AddRect(panel, "Locker");
    auto* block = locker->node().AddComponent<host::UIImage>();
    // Fully transparent, yet still a raycast target: it takes presses without being seen.
    block->color = {0.0f, 0.0f, 0.0f, 0.0f};
    block->raycastTarget = true;

    // The click action is empty here because SpinWheel adds its own handler in Awake. The stop
    // button gets one only once the wheel is at full speed.
    host::UIButton* spinButton = ui::AddButton(
        panel, "Spin", "button_spin", {0.5f, 0.0f}, {300.0f, 120.0f}, {0.0f, 260.0f}, [] {}, 52.0f);
    AddButtonClips(*spinButton);
    host::UIButton* stopButton = ui::AddButton(
        panel, "Stop", "button_stop", {0.5f, 0.0f}, {300.0f, 120.0f}, {0.0f, 260.0f}, [] {}, 52.0f);
    AddButtonClips(*stopButton);

    // Wired before it wakes: it takes the buttons at creation.
    host::Node* holder = panel.CreateChild("SpinWheel");
    holder->SetActive(false);
    auto* spinWheel = holder->AddComponent<SpinWheel>();
    spinWheel->spinButton = spinButton;
    spinWheel->stopButton = stopButton;
    spinWheel->freeCounter = &free;
    spinWheel->spinCounter = &spin;
    spinWheel->seedCounter = &paid;
    spinWheel->locker = &locker->node();
    spinWheel->wheel = &wheel->node();
    spinWheel->cursor = pointer;
    spinWheel->cursorClipName = "Tick";
    // Has to be set before activation, since Awake copies the price for the labels. Without
    // project parameters the component's own 30 stays.
    if (ProjectParameters::main) spinWheel->spinCost = ProjectParameters::main->spinCost;
    // Wakes the component with all its references in place; OnEnable then hides the stop button
    // and the locker and picks the cost indicator.
    holder->SetActive(true);
}

void BuildSpinWheelReward(host::Node& panel) {
    host::Node& card = ui::AddCard(panel, 620.0f, "wheel_reward_title");
    host::UIImage* icon =
        ui::AddImage(card, "Icon", "gift", {0.5f, 1.0f}, {180.0f, 180.0f}, {0.0f, -230.0f});
    // Filled from SpinWheel::lastReward, which is written just before this page is shown.
    ui::AddTemplate(card, "Reward", "{reward}", {0.5f, 1.0f}, {560.0f, 100.0f}, {0.0f, -380.0f},
                    40.0f, true, ui::kCream, host::TextAlign::Center, {{"reward", "LastReward"}});
    // Only leads back to the wheel: the items were credited and saved before this page opened, so
    // leaving it another way loses nothing.
    host::UIButton* ok = ui::AddButton(
        card, "Collect", "button_collect", {0.5f, 0.0f}, {300.0f, 110.0f}, {0.0f, 100.0f},
        [] { ShowPage("SpinWheel"); }, 48.0f);
    ok->node().AddComponent<AndroidBackButton>();
    // The wheel shows the won sector's picture here.
    if (host::Node* wheelPanel =
            panel.parent() ? panel.parent()->FindChild("SpinWheel") : nullptr) {
        // If the panel or its holder is not found, rewardIcon stays unset and the card keeps the
        // gift picture, while the reward itself is still paid.
        if (host::Node* holder = wheelPanel->FindChild("SpinWheel")) {
            if (auto* spinWheel = holder->GetComponent<SpinWheel>()) spinWheel->rewardIcon = icon;
        }
    }
}

}  // namespace Zarvo
