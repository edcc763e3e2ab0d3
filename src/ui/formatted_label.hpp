#pragma once

#include "host/component.hpp"
#include "host/weak.hpp"
#include "localization/i_need_localization.hpp"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace host {
class UILabel;
}

namespace Zarvo {

/// A label showing a phrase filled with values only code knows (the selected level's limit,
/// the item an offer costs), where no word of ZidaLabel names them. Like the labels, it asks
/// `compose` which phrase and values to show when it becomes active and at every counter
/// refresh (inventory or language changed), never frame by frame.
class FormattedLabel : public host::Component, public INeedLocalization {
  public:
    struct Text {
        std::string key;
        std::vector<std::pair<std::string, std::string>> values;
    };

    /// `keys`: every phrase `compose` may name.
    FormattedLabel(std::vector<std::string> keys, std::function<Text()> compose)
        : keys_(std::move(keys)), compose_(std::move(compose)) {}

    /// The text widget on this node, taken at creation.
    host::Weak<host::UILabel> label;

    std::vector<std::string> RequriedLocalizationKeys() const override { return keys_; }

    void Awake() override;
    void OnEnable() override { Render(); }
    void OnDestroy() override;

  private:
    void Render();

    std::vector<std::string> keys_;
    std::function<Text()> compose_;
    int listener_ = 0;
};

}  // namespace Zarvo
