/*
 * Fills a drop-down with the shipped languages and passes the player's pick on to
 * LocalizationAssistant. An option's index is the index in the assistant's `languages`, so both
 * must keep the same order. After a pick the language is learned and committed, the menu is set to
 * what was really loaded, and the item counters are refreshed last, when the new phrases are in
 * place.
 */
#include "localization/languages_dropdown_menu.hpp"

#include "host/node.hpp"
#include "host/ui_dropdown.hpp"
#include "localization/localization_assistant.hpp"
#include "ui/item_counter.hpp"

#include <algorithm>
#include <string>

namespace Zarvo {

namespace {

// A current language that is not in the list, such as an English fallback in a game shipped
// without English, shows as entry 0.
int IndexOfCurrent(const LocalizationAssistant& assistant) {
    const auto& list = assistant.languages;
    const auto at = std::find(list.begin(), list.end(), assistant.current_language);
    return at == list.end() ? 0 : static_cast<int>(at - list.begin());
}

}  // namespace

void LanguagesDropdownMenu::Awake() {
    host::UIDropdown* dropdown = node().GetComponent<host::UIDropdown>();
    menu = dropdown;
    const LocalizationAssistant* assistant = LocalizationAssistant::main;
    // Without a drop-down or an assistant the menu stays as it is and no handler is added.
    if (!dropdown || !assistant) return;
    dropdown->options.clear();
    for (Language language : assistant->languages)
        dropdown->options.emplace_back(NativeName(language));
    dropdown->SetValueWithoutNotify(IndexOfCurrent(*assistant));
    // The handler holds a weak reference, so a call after this component is gone does nothing.
    host::Weak<LanguagesDropdownMenu> self(this);
    dropdown->onValueChanged += [self](int value) {
        if (LanguagesDropdownMenu* m = self.get()) m->OnValueChanged(value);
    };
}

void LanguagesDropdownMenu::OnEnable() {
    // The language may have fallen back since the menu was filled.
    host::UIDropdown* dropdown = menu.get();
    if (dropdown && LocalizationAssistant::main)
        dropdown->SetValueWithoutNotify(IndexOfCurrent(*LocalizationAssistant::main));
}

void LanguagesDropdownMenu::OnValueChanged(int value) {
    LocalizationAssistant* assistant = LocalizationAssistant::main;
    // Rejects an index outside the list before it is used.
    if (!assistant || value < 0 || value >= static_cast<int>(assistant->languages.size())) return;
    assistant->LearnLanguage(assistant->languages[static_cast<std::size_t>(value)]);
    assistant->CommitChoice();
    // A broken file falls back to English: the menu says so.
    if (host::UIDropdown* dropdown = menu.get())
        dropdown->SetValueWithoutNotify(IndexOfCurrent(*assistant));
    ItemCounter::RefreshAll();
}

}  // namespace Zarvo
