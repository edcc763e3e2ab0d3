/*
 * Builds the strip shown while a booster waits for its pick. Picture and hint both follow
 * `BoosterButton::boosterSelectedId`, so one strip serves the spoon, the finger and the hand. A
 * further booster needs its name and icon, its hint key and its place in the id test.
 */
#include "boosters/booster_page.hpp"

#include "boosters/booster_button.hpp"
#include "boosters/booster_list.hpp"
#include "host/node.hpp"
#include "host/ui_button.hpp"
#include "host/ui_image.hpp"
#include "host/ui_label.hpp"
#include "host/ui_rect.hpp"
#include "ui/android_back_button.hpp"
#include "ui/formatted_label.hpp"
#include "ui/ui_assistant.hpp"
#include "ui/ui_kit.hpp"

#include <string>
#include <vector>

namespace Zarvo {

void BuildBoosterHint(host::Node& panel) {
    host::UIRect* strip =
        ui::AddPlaced(panel, "Strip", {0.5f, 0.0f}, {680.0f, 140.0f}, {0.0f, 96.0f});
    ui::AddPanelBack(strip->node());  // stops presses on the bar under it
    host::Node& s = strip->node();
    host::UIImage* icon =
        ui::AddImage(s, "Icon", "item_spoon", {0.0f, 0.5f}, {100.0f, 100.0f}, {70.0f, 0.0f});
    auto* selected = icon->node().AddComponent<SelectedBoosterIcon>();
    // The two lists are matched by position: "finger" is entry 1 and shows "item_finger". Keep
    // them in the same order.
    selected->names = {"spoon", "finger", "hand"};
    selected->icons = {"item_spoon", "item_finger", "item_hand"};
    host::UILabel* hint = ui::AddLabel(s, "Hint", "", {0.5f, 0.5f}, {430.0f, 110.0f},
                                       {-10.0f, 0.0f}, 34.0f, true, ui::kCream);
    hint->node().AddComponent<FormattedLabel>(
        std::vector<std::string>{"booster_hint_spoon", "booster_hint_finger", "booster_hint_hand"},
        [] {
            const std::string& id = BoosterButton::boosterSelectedId;
            // The selected id can also be a booster without a hint, such as one picked for the
            // store; it gets an empty text instead of an unknown key.
            if (id != "spoon" && id != "finger" && id != "hand") return FormattedLabel::Text{};
            return FormattedLabel::Text{"booster_hint_" + id, {}};
        });
    host::UIButton* cancel = ui::AddButton(s, "Cancel", ui::Caption::Symbol("\u2715"), {1.0f, 0.5f},
                                           {84.0f, 84.0f}, {-60.0f, 0.0f}, [] {
                                               // The page change makes the waiting logic object end
                                               // itself before anything is spent.
                                               if (UIAssistant::main)
                                                   UIAssistant::main->ShowPage("Field");
                                           });
    cancel->node().AddComponent<AndroidBackButton>();
}

}  // namespace Zarvo
