/*
 * Draws an inventory count into a label and owns the static refresh signal that other widgets also
 * join. Each counter listens from Awake until OnDestroy, and every draw reads the current profile
 * again, so no count is cached here.
 */
#include "ui/item_counter.hpp"

#include "host/node.hpp"
#include "host/ui_label.hpp"
#include "profile/profile_assistant.hpp"

namespace Zarvo {

host::UIEvent<> ItemCounter::refresh;

std::int32_t InventoryCount(std::string_view item) {
    const UserProfile* profile = ProfileAssistant::CurrentProfile();
    return profile ? profile->Get(item) : 0;
}

void ItemCounter::Refresh() {
    if (host::UILabel* text = label.get()) text->text = std::to_string(InventoryCount(itemID));
}

void ItemCounter::RefreshAll() {
    refresh.Invoke();
}

void ItemCounter::Awake() {
    label = node().GetComponent<host::UILabel>();
    // Held weakly, so a call arriving after the counter is gone does nothing.
    host::Weak<ItemCounter> self(this);
    listener_ = refresh.AddListener([self] {
        if (ItemCounter* counter = self.get()) counter->Refresh();
    });
}

void ItemCounter::OnEnable() {
    Refresh();
}

void ItemCounter::OnDestroy() {
    refresh.RemoveListener(listener_);
}

}  // namespace Zarvo
