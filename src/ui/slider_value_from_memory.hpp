#pragma once

#include "host/component.hpp"
#include "host/weak.hpp"

#include <string>

namespace host {
class KeyValueStore;
class UISlider;
}  // namespace host

namespace Zarvo {

/// Puts a stored number on a slider whenever the slider shows, without telling the slider's
/// listeners. Writing the value back is the setting owner's business.
class SliderValueFromMemory : public host::Component {
  public:
    /// `store` must outlive this component.
    SliderValueFromMemory(host::KeyValueStore& store, std::string storedKey, float missing = 0.0f)
        : key(std::move(storedKey)), defaultValue(missing), store_(&store) {}

    std::string key;
    /// Shown while nothing is stored: the value the setting's owner uses then, so a first
    /// start does not show a silent slider over playing music.
    float defaultValue = 0.0f;
    /// The slider on this node, taken at creation.
    host::Weak<host::UISlider> slider;

    void Awake() override;
    void OnEnable() override;

  private:
    host::KeyValueStore* store_;
};

}  // namespace Zarvo
