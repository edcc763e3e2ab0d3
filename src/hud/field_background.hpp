#pragma once

#include "host/component.hpp"
#include "host/weak.hpp"

#include <cstdint>
#include <functional>
#include <string>

namespace host {
class SpriteRenderer;
}

namespace Zarvo {

/// The picture behind the board: the one the map's chapter of the level chose, else the
/// chapter the level belongs to, else the picture the sprite was made with. Chosen again at
/// every page change (a level starts behind "Loading") and screen resize. Sizing it to cover
/// the view is the board framing's job.
class FieldBackground : public host::Component {
  public:
    /// Set by a map chapter when one of its levels is picked; empty: none chosen.
    static std::string background;
    /// The board picture of the chapter holding a level, for levels opened past the map
    /// (set by the scene; may be empty).
    static std::function<std::string(std::int32_t level)> chapterBackground;

    host::Weak<host::SpriteRenderer> image;

    /// Shows the picture chosen now.
    void LoadBackground();

    void Awake() override;
    void OnEnable() override { LoadBackground(); }
    void OnDestroy() override;

  private:
    std::string own_;
    int resizeListener_ = 0;
    int pageListener_ = 0;
};

}  // namespace Zarvo
