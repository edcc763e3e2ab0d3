#pragma once

#include "host/component.hpp"

namespace Zarvo {

/// The "play" button of a level's start page: starts the selected level, unless a panel is
/// still popping in or out (a press then is taken for no press at all).
class StarLevelButton : public host::Component {
  public:
    void OnClick();
};

}  // namespace Zarvo
