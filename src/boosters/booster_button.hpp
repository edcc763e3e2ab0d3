#pragma once

#include "grid/level_profile.hpp"
#include "host/component.hpp"
#include "host/weak.hpp"

#include <string>
#include <string_view>
#include <vector>

namespace host {
class Node;
class UIButton;
}  // namespace host

namespace Zarvo {

/// What a `Message` booster button sends to the components of its own object.
class IBoosterMessage {
  public:
    virtual ~IBoosterMessage() = default;
    virtual void OnBoosterMessage(std::string_view name) = 0;
};

/// Points every item counter and item mask at or below `node` (inactive ones too) at `item`,
/// and refreshes them: a booster button's count badge follows its booster.
void PointItemWidgetsAt(host::Node& node, const std::string& item);

/// A booster's button on the head-up display. A press while the board plays and rests either
/// opens the "Booster" page and takes the booster's logic object from the content pool
/// (`Page`), or sends `value` to its own object (`Message`: the shaker). With none of the
/// booster left it opens the store with the booster selected.
class BoosterButton : public host::Component {
  public:
    enum class BoosterButtonType { Page = 0, Message = 1 };

    /// The item id of the booster chosen last; the store page and the labels name it.
    static std::string boosterSelectedId;

    BoosterButton(std::string item, BoosterButtonType kind, std::string logic, std::string message,
                  std::vector<Limitation> limits)
        : logic_content(std::move(logic)),
          boosterItemId(std::move(item)),
          type(kind),
          value(std::move(message)),
          limitationMask(std::move(limits)) {}

    std::string logic_content;
    std::string boosterItemId;
    BoosterButtonType type = BoosterButtonType::Page;
    std::string value;
    /// The limits (moves, time) of the levels this button is offered on.
    std::vector<Limitation> limitationMask;
    host::Weak<host::UIButton> button;

    void OnClick();

    /// Takes the button, points the counters and masks below it at the booster, and listens
    /// to the press.
    void Awake() override;
};

}  // namespace Zarvo
