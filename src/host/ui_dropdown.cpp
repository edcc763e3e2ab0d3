/*
 * Keeps an index clamped to the options and runs the list that changes it. One static weak
 * reference records the open dropdown, and open() confirms that it is still expanded and active. A
 * release over the closed dropdown calls Show; the next release closes the list and picks the row
 * under it, if there is one.
 */
#include "host/ui_dropdown.hpp"

#include "host/input.hpp"
#include "host/ui_label.hpp"

#include <algorithm>

namespace host {

namespace {
Weak<UIDropdown>& OpenDropdown() {
    static Weak<UIDropdown> open;
    return open;
}
}  // namespace

UIDropdown* UIDropdown::open() {
    UIDropdown* d = OpenDropdown().get();
    return d && d->expanded_ && d->isActiveAndEnabled() ? d : nullptr;
}

void UIDropdown::SetValueWithoutNotify(int index) {
    const int last = static_cast<int>(options.size()) - 1;
    // An empty list is handled apart because clamp needs an upper bound no lower than its lower
    // one.
    value_ = last < 0 ? 0 : std::clamp(index, 0, last);
    RefreshCaption();
}

void UIDropdown::SetValue(int index) {
    const int before = value_;
    SetValueWithoutNotify(index);
    if (value_ != before) onValueChanged.Invoke(value_);
}

std::string UIDropdown::captionText() const {
    if (value_ < 0 || value_ >= static_cast<int>(options.size())) return "";
    return options[static_cast<std::size_t>(value_)];
}

void UIDropdown::RefreshCaption() {
    if (UILabel* label = captionLabel.get()) label->text = captionText();
}

void UIDropdown::Show() {
    if (options.empty() || !IsInteractable()) return;
    if (UIDropdown* other = open(); other && other != this) other->Hide();
    // Open downwards unless the rows would leave the bottom of the screen and fit above.
    const float listHeight = screenRect.height * static_cast<float>(options.size());
    const float screenHeight = static_cast<float>(Input::Get().screenHeight);
    // Also opens below when neither side has room. With screen height 1000, edges at 100 and 150
    // and four options, 100 - 200 is negative and 150 + 200 fits, so the list goes above.
    listBelow_ = screenRect.y - listHeight >= 0.0f || screenRect.yMax() + listHeight > screenHeight;
    expanded_ = true;
    hoveredOption_ = -1;
    OpenDropdown() = Weak<UIDropdown>(this);
}

void UIDropdown::Hide() {
    expanded_ = false;
    hoveredOption_ = -1;
    // Hiding a dropdown that is not the registered one leaves the other's open list alone.
    if (OpenDropdown().get() == this) OpenDropdown() = {};
}

Rect UIDropdown::optionRect(int index) const {
    const float h = screenRect.height;
    const float k = static_cast<float>(index);
    if (listBelow_) return {screenRect.x, screenRect.y - h * (k + 1.0f), screenRect.width, h};
    return {screenRect.x, screenRect.yMax() + h * k, screenRect.width, h};
}

int UIDropdown::OptionAt(Vector2 position) const {
    if (!expanded_) return -1;
    for (int i = 0; i < static_cast<int>(options.size()); ++i) {
        if (optionRect(i).Contains(position)) return i;
    }
    return -1;
}

void UIDropdown::OnPointerDrag(Vector2 position) {
    hoveredOption_ = OptionAt(position);
}

void UIDropdown::OnPointerUp(Vector2 position, bool over) {
    if (!expanded_) {
        if (over) Show();
        return;
    }
    // Must be read before Hide, since OptionAt returns -1 once the list is closed.
    const int row = OptionAt(position);
    Hide();
    if (row >= 0 && IsInteractable()) SetValue(row);
}

void UIDropdown::OnDisable() {
    UISelectable::OnDisable();
    Hide();
}

void UIDropdown::OnDestroy() {
    Hide();
}

}  // namespace host
