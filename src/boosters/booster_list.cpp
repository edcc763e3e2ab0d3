/*
 * Chooses what the booster bar and the "Booster" page show. Awake collects pairs of limit and
 * child once, and Refresh, run at every enabling, compares them with the current level. The icon
 * is found by position in two parallel lists.
 */
#include "boosters/booster_list.hpp"

#include "boosters/booster_button.hpp"
#include "host/log.hpp"
#include "host/node.hpp"
#include "host/ui_image.hpp"
#include "ui/zida_label.hpp"

#include <algorithm>

namespace Zarvo {

void BoosterList::Awake() {
    for (const auto& child : node().children()) {
        const BoosterButton* button = child->GetComponent<BoosterButton>();
        if (!button) continue;
        for (Limitation limitation : button->limitationMask)
            limitationPairs.emplace_back(limitation, child.get());
    }
}

void BoosterList::Refresh() {
    const LevelProfile* level = LevelProfile::main.get();
    if (!level) return;
    // All children are hidden first, so one matching pair is enough to show a button listed under
    // several limits. A child without a booster button, or with an empty mask, has no pair and
    // stays hidden.
    for (const auto& child : node().children())
        child->SetActive(false);
    for (const auto& [limitation, child] : limitationPairs) {
        if (host::Node* n = child.get(); n && limitation == level->limitation) n->SetActive(true);
    }
}

void SelectedBoosterIcon::Awake() {
    image_ = node().GetComponent<host::UIImage>();
}

void SelectedBoosterIcon::Refresh() {
    if (!ZidaLabel::initialized) ZidaLabel::Initialize();
    const auto word = ZidaLabel::words.find("BoosterSelectedName");
    const std::string name = word != ZidaLabel::words.end() ? word->second() : std::string();
    host::Log::Info("Refresh " + name);
    // Names are read in the player's language; the item id says the same in every one.
    auto found = std::find(names.begin(), names.end(), BoosterButton::boosterSelectedId);
    if (found == names.end()) found = std::find(names.begin(), names.end(), name);
    auto* image = dynamic_cast<host::UIImage*>(image_.get());
    if (found == names.end() || !image) return;
    const auto index = static_cast<std::size_t>(found - names.begin());
    // `names` may be longer than `icons`; a name without a picture leaves the sprite as it was.
    if (index < icons.size()) image->sprite = icons[index];
}

}  // namespace Zarvo
