#pragma once

#include "host/component.hpp"

namespace Zarvo {

/// Shows its node's direct children only in one screen orientation; a square screen counts
/// as portrait. Follows every screen resize.
class ScreenOrientationMask : public host::Component {
  public:
    enum class ScreenOrientation { Portrait = 0, Landscape = 1 };

    explicit ScreenOrientationMask(ScreenOrientation orientation)
        : screenOrientation(orientation) {}

    ScreenOrientation screenOrientation = ScreenOrientation::Portrait;

    void UpdateContent();

    void Awake() override;
    void OnEnable() override { UpdateContent(); }
    void OnDestroy() override;

  private:
    int listener_ = 0;
};

}  // namespace Zarvo
