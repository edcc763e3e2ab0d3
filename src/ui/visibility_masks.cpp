/*
 * Shows or hides a node's children according to an item count or the selected level. Each mask's
 * Refresh works out one yes or no and passes it to SetVisible. All masks refresh when enabled;
 * ItemMask also subscribes to the counter refresh event.
 */
#include "ui/visibility_masks.hpp"

#include "host/node.hpp"
#include "ui/item_counter.hpp"

#include <algorithm>

namespace Zarvo {

// Leaves the mask's own node active, so the mask can still refresh and bring the children back.
void ChildrenMask::SetVisible(bool v) {
    for (const auto& child : node().children())
        child->SetActive(v);
}

bool ItemMask::Passes(std::int32_t count) const {
    switch (mustBe) {
        case ComparisonOperator::Less:
            return count < value;
        case ComparisonOperator::Greater:
            return count > value;
        case ComparisonOperator::Equal:
            return count == value;
        case ComparisonOperator::EqualLess:
            return count <= value;
        case ComparisonOperator::EqualGreater:
            return count >= value;
    }
    // Reached only if mustBe holds a number outside the enum; the children are then hidden.
    return false;
}

void ItemMask::Refresh() {
    SetVisible(Passes(InventoryCount(itemID)));
}

// Subscribing here and not in OnEnable, which can run many times, keeps it to one listener for
// OnDestroy to remove.
void ItemMask::Start() {
    Refresh();
    host::Weak<ItemMask> self(this);
    listener_ = ItemCounter::refresh.AddListener([self] {
        if (ItemMask* mask = self.get()) mask->Refresh();
    });
}

void ItemMask::OnDestroy() {
    ItemCounter::refresh.RemoveListener(listener_);
}

void ModeMask::Refresh() {
    const LevelProfile* level = LevelProfile::main.get();
    // With no level selected, or with an empty visibleMask, the children are hidden.
    SetVisible(level && std::find(visibleMask.begin(), visibleMask.end(), level->target) !=
                            visibleMask.end());
}

void LimitationMask::Refresh() {
    const LevelProfile* level = LevelProfile::main.get();
    SetVisible(level && std::find(visibleMask.begin(), visibleMask.end(), level->limitation) !=
                            visibleMask.end());
}

}  // namespace Zarvo
