#pragma once

#include "host/component.hpp"
#include "host/weak.hpp"

#include <string>

namespace host {
class UIImage;
}

namespace Zarvo {

/// A picture of the music switch: `off` while the music is muted, `on` otherwise. The audio
/// assistant updates every icon when the switch flips.
class MuteIcon : public host::Component {
  public:
    MuteIcon(std::string onSprite, std::string offSprite)
        : on(std::move(onSprite)), off(std::move(offSprite)) {}

    /// The image on this node, taken at creation when not given.
    host::Weak<host::UIImage> image;
    std::string on;
    std::string off;

    void UpdateIcon();

    void Awake() override;
    void OnEnable() override { UpdateIcon(); }
};

}  // namespace Zarvo
