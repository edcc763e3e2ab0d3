#pragma once

#include "host/component.hpp"
#include "host/ui_event.hpp"
#include "host/weak.hpp"

#include <string>

namespace host {
class UILabel;
}

namespace Zarvo {

/// Shows how many of one inventory item the player holds. Its static `refresh` list is the
/// signal, game-wide, that inventory counts (or the language) changed: labels and masks
/// listen to it too.
class ItemCounter : public host::Component {
  public:
    explicit ItemCounter(std::string item) : itemID(std::move(item)) {}

    /// Every listener redraws from the profile. Listeners are added by the widgets at
    /// creation and taken out when they are destroyed (a scene's end).
    static host::UIEvent<> refresh;

    /// The text widget on this node, taken at creation.
    host::Weak<host::UILabel> label;
    /// Inventory id ("seed", "life", "spoon", ...).
    std::string itemID;

    /// The count as decimal text, "0" while no profile is loaded.
    void Refresh();
    /// Calls every listener of `refresh`: after every inventory change and a language change.
    static void RefreshAll();

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

  private:
    int listener_ = 0;
};

/// The profile's count of `item`; 0 while no profile is loaded.
std::int32_t InventoryCount(std::string_view item);

}  // namespace Zarvo
