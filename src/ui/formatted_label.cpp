/*
 * Draws a composed phrase into the node's label, translated when a LocalizationAssistant exists.
 * Awake subscribes Render to ItemCounter::refresh and OnDestroy unsubscribes by the stored id;
 * compose_ runs again on each draw, so its values are current.
 */
#include "ui/formatted_label.hpp"

#include "host/node.hpp"
#include "host/ui_label.hpp"
#include "localization/localization_assistant.hpp"
#include "ui/item_counter.hpp"

namespace Zarvo {

void FormattedLabel::Awake() {
    label = node().GetComponent<host::UILabel>();
    host::Weak<FormattedLabel> self(this);
    listener_ = ItemCounter::refresh.AddListener([self] {
        if (FormattedLabel* l = self.get()) l->Render();
    });
}

void FormattedLabel::OnDestroy() {
    ItemCounter::refresh.RemoveListener(listener_);
}

void FormattedLabel::Render() {
    host::UILabel* widget = label.get();
    if (!widget || !compose_) return;
    const Text text = compose_();
    // An empty key blanks the label; without an assistant the bare key shows, its values unused.
    if (text.key.empty()) {
        widget->text.clear();
    } else if (LocalizationAssistant* assistant = LocalizationAssistant::main) {
        widget->text = assistant->Format(text.key, text.values);
    } else {
        widget->text = text.key;
    }
}

}  // namespace Zarvo
