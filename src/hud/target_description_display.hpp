#pragma once

#include "host/component.hpp"
#include "host/weak.hpp"
#include "localization/i_need_localization.hpp"

#include <string>
#include <vector>

namespace host {
class UILabel;
}

namespace Zarvo {

class LevelProfile;

/// The selected level's goal and limit in one sentence ("Score 600 points in 25 moves."),
/// written when it shows.
class TargetDescriptionDisplay : public host::Component, public INeedLocalization {
  public:
    host::Weak<host::UILabel> text;

    /// The sentence for `level` in the player's language.
    static std::string Describe(const LevelProfile& level);

    std::vector<std::string> RequriedLocalizationKeys() const override;

    void OnEnable() override;
};

}  // namespace Zarvo
