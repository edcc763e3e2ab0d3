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
/// the item an offer costs), where no word of ZidaLabel names them. While it shows it asks
/// `compose` each frame which phrase and values to show, and formats them only when they
/// change or the language does.
class FormattedLabel : public host::Component, public INeedLocalization {
  public:
    struct Text {
        std::string key;
        std::vector<std::pair<std::string, std::string>> values;
        bool operator==(const Text&) const = default;
    };

    /// `keys`: every phrase `compose` may name.
    FormattedLabel(std::vector<std::string> keys, std::function<Text()> compose)
        : keys_(std::move(keys)), compose_(std::move(compose)) {}

    /// The text widget on this node, taken at creation.
    host::Weak<host::UILabel> label;

    std::vector<std::string> RequriedLocalizationKeys() const override { return keys_; }

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnDestroy() override;

  private:
    void Render(bool force);

    std::vector<std::string> keys_;
    std::function<Text()> compose_;
    Text shown_;
    bool rendered_ = false;
    int listener_ = 0;
};

}  // namespace Zarvo
