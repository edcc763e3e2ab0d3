#pragma once

#include "host/component.hpp"
#include "host/weak.hpp"

namespace host {
class UIDropdown;
}

namespace Zarvo {

/// The language picker: a drop-down of the shipped languages, each under its own name
/// ("Deutsch"), in menu order. Picking one switches every text on screen at once and is kept
/// for the next start.
class LanguagesDropdownMenu : public host::Component {
  public:
    /// The drop-down on this node, taken at creation.
    host::Weak<host::UIDropdown> menu;

    /// Learns entry `value` of the shipped languages, keeps the choice, and redraws every
    /// listening text.
    void OnValueChanged(int value);

    void Awake() override;
    void OnEnable() override;
};

}  // namespace Zarvo
