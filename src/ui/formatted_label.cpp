#include "ui/formatted_label.hpp"

#include "host/node.hpp"
#include "host/ui_label.hpp"
#include "localization/localization_assistant.hpp"
#include "ui/item_counter.hpp"

namespace Zarvo {

void FormattedLabel::Awake() {
    label = node().GetComponent<host::UILabel>();
    host::Weak<FormattedLabel> self(this);
    // The language changed: the same values read differently.
    listener_ = ItemCounter::refresh.AddListener([self] {
        if (FormattedLabel* l = self.get()) l->Render(true);
    });
}

void FormattedLabel::OnEnable() {
    Render(true);
}

void FormattedLabel::Update() {
    Render(false);
}

void FormattedLabel::OnDestroy() {
    ItemCounter::refresh.RemoveListener(listener_);
}

void FormattedLabel::Render(bool force) {
    host::UILabel* widget = label.get();
    if (!widget || !compose_) return;
    Text text = compose_();
    if (!force && rendered_ && text == shown_) return;
    shown_ = std::move(text);
    rendered_ = true;
    if (shown_.key.empty()) {
        widget->text.clear();
    } else if (LocalizationAssistant* assistant = LocalizationAssistant::main) {
        widget->text = assistant->Format(shown_.key, shown_.values);
    } else {
        widget->text = shown_.key;
    }
}

}  // namespace Zarvo
