#pragma once

#include "host/component.hpp"

#include <functional>
#include <utility>

namespace Zarvo {

/// Keeps a piece of the interface in step with the game: `refresh` runs when the node shows
/// and then once per frame while it is shown (on real time, so frozen pages stay current).
/// Plain screens bind their labels, stars and bars with it.
class ViewBinding : public host::Component {
  public:
    explicit ViewBinding(std::function<void()> refreshView = {})
        : refresh(std::move(refreshView)) {}

    std::function<void()> refresh;

    void OnEnable() override {
        if (refresh) refresh();
    }
    void Update() override {
        if (refresh) refresh();
    }
};

}  // namespace Zarvo
