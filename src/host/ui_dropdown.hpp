#pragma once

#include "host/math.hpp"
#include "host/ui_event.hpp"
#include "host/ui_widget.hpp"
#include "host/weak.hpp"

#include <string>
#include <vector>

namespace host {

class UILabel;

/// A choice among `options`. A click on it opens the list of options, one row per option as
/// tall as the dropdown, below it (above when there is no room below). While the list is
/// open it takes every press: a click on a row picks that option, any other click closes it.
/// The open list draws above everything else.
class UIDropdown : public UISelectable {
  public:
    std::vector<std::string> options;
    /// Called with the new index whenever the value changes through the pointer or SetValue.
    UIEvent<int> onValueChanged;
    /// When set, shows the caption (the chosen option's text).
    Weak<UILabel> captionLabel;

    // Look, for the renderer.
    Color color{0.95f, 0.93f, 1.0f, 1.0f};
    Color listColor{1.0f, 1.0f, 1.0f, 1.0f};
    Color highlightColor{0.80f, 0.88f, 1.0f, 1.0f};
    Color textColor{0.15f, 0.12f, 0.25f, 1.0f};
    float fontSize = 32.0f;  ///< reference pixels

    /// Index of the chosen option; 0 for an empty list.
    int value() const { return value_; }
    /// Clamps to the options; calls onValueChanged when the value changed.
    void SetValue(int index);
    void SetValueWithoutNotify(int index);
    /// The chosen option's text, "" without options.
    std::string captionText() const;

    bool expanded() const { return expanded_; }
    void Show();
    void Hide();
    /// The open list's row of option `index`, in screen pixels.
    Rect optionRect(int index) const;
    /// The row under `position` while open, or -1.
    int OptionAt(Vector2 position) const;
    /// The row the pointer is over while open (for the highlight), or -1.
    int hoveredOption() const { return hoveredOption_; }

    /// The dropdown whose list is open, if any.
    static UIDropdown* open();

    void OnPointerDrag(Vector2 position) override;
    void OnPointerUp(Vector2 position, bool over) override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    friend class UICanvas;
    void RefreshCaption();

    int value_ = 0;
    bool expanded_ = false;
    bool listBelow_ = true;
    int hoveredOption_ = -1;
};

}  // namespace host
