#pragma once

#include "grid/level_profile.hpp"
#include "host/component.hpp"
#include "host/weak.hpp"

#include <utility>
#include <vector>

namespace host {
class Node;
}

namespace Zarvo {

/// The booster bar: shows, of its child buttons, those offered for the current level's kind
/// of limit.
class BoosterList : public host::Component {
  public:
    std::vector<std::pair<Limitation, host::Weak<host::Node>>> limitationPairs;

    void Refresh();

    /// Pairs every child with each limit its button's mask lists.
    void Awake() override;
    void OnEnable() override { Refresh(); }
};

/// The picture of the selected booster on the "Booster" page: `icons[i]` for `names[i]`,
/// matched by the selected booster's item id, or by its name as the player reads it.
class SelectedBoosterIcon : public host::Component {
  public:
    std::vector<std::string> icons;
    std::vector<std::string> names;

    void Refresh();

    void Awake() override;
    void OnEnable() override { Refresh(); }

  private:
    host::Weak<host::Component> image_;
};

}  // namespace Zarvo
