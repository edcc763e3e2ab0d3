/*
 * Finds the slider once in Awake, then at each enable sets it from the store, or from defaultValue
 * when the key is absent.
 */
#include "ui/slider_value_from_memory.hpp"

#include "host/key_value_store.hpp"
#include "host/node.hpp"
#include "host/ui_slider.hpp"

namespace Zarvo {

void SliderValueFromMemory::Awake() {
    slider = node().GetComponent<host::UISlider>();
}

void SliderValueFromMemory::OnEnable() {
    host::UISlider* s = slider.get();
    if (!s) return;
    s->SetValueWithoutNotify(store_->HasKey(key) ? store_->GetFloat(key) : defaultValue);
}

}  // namespace Zarvo
