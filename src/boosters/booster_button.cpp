/*
 * Turns a press on a booster button into a store visit, a message to the button's own object, or a
 * booster waiting for its pick. OnClick goes through these in that order and stops at the first
 * that applies. The chosen id is shared through a static string, which the "Booster" page reads.
 */
#include "boosters/booster_button.hpp"

#include "chips/chip.hpp"
#include "host/node.hpp"
#include "host/scene.hpp"
#include "host/ui_button.hpp"
#include "services/content_assistant.hpp"
#include "session/session_assistant.hpp"
#include "store/zarvo_store_assistant.hpp"
#include "ui/item_counter.hpp"
#include "ui/ui_assistant.hpp"
#include "ui/visibility_masks.hpp"

#include <functional>

namespace Zarvo {

std::string BoosterButton::boosterSelectedId;

namespace {

// Every component of kind T at or below `node`.
template <class T>
void ForEachBelow(host::Node& node, const std::function<void(T&)>& each) {
    for (T* c : node.GetComponents<T>())
        each(*c);
    for (const auto& child : node.children())
        ForEachBelow<T>(*child, each);
}

}  // namespace

void PointItemWidgetsAt(host::Node& node, const std::string& item) {
    ForEachBelow<ItemCounter>(node, [&item](ItemCounter& counter) {
        counter.itemID = item;
        counter.Refresh();
    });
    ForEachBelow<ItemMask>(node, [&item](ItemMask& mask) {
        mask.itemID = item;
        mask.Refresh();
    });
}

void BoosterButton::Awake() {
    button = node().GetComponent<host::UIButton>();
    PointItemWidgetsAt(node(), boosterItemId);
    // The click listener holds only a weak handle, so a press after this component is gone does
    // nothing.
    host::Weak<BoosterButton> self(this);
    if (host::UIButton* b = button.get()) {
        b->onClick += [self] {
            if (BoosterButton* booster = self.get()) booster->OnClick();
        };
    }
}

void BoosterButton::OnClick() {
    const SessionAssistant* session = SessionAssistant::main;
    // Chips still in the busy list mean the board is moving, and the press is dropped, not kept
    // for later.
    if (!session || !session->isPlaying || !Chip::busyList.empty()) return;
    if (InventoryCount(boosterItemId) <= 0) {
        boosterSelectedId = boosterItemId;
        if (ZarvoStoreAssistant::main) {
            ZarvoStoreAssistant::main->OpenFor(boosterItemId);
        } else if (UIAssistant::main) {
            UIAssistant::main->ShowPage("Store");
        }
        return;
    }
    if (type == BoosterButtonType::Message) {
        for (IBoosterMessage* receiver : node().GetComponents<IBoosterMessage>())
            receiver->OnBoosterMessage(value);
        return;
    }
    // A booster already waiting for its pick, or a page that cannot change now: nothing.
    if (!UIAssistant::main || UIAssistant::main->currentPage != "Field") return;
    // Set before the page opens, because the page's icon reads the id as it is enabled.
    boosterSelectedId = boosterItemId;
    UIAssistant::main->ShowPage("Booster");
    // ShowPage may leave the page as it was; then no logic object is taken. The page also has to
    // change first, since a logic object ends itself at the next page change.
    if (UIAssistant::main->currentPage != "Booster") return;
    if (ContentAssistant::main) ContentAssistant::main->GetItem(logic_content, {0.0f, 0.0f, 0.0f});
}

}  // namespace Zarvo
