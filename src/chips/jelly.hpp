#pragma once

#include "host/component.hpp"
#include "host/routine.hpp"

#include <cstdint>
#include <string>
#include <vector>

namespace host {
class Animation;
class SpriteRenderer;
}  // namespace host

namespace Zarvo {

/// Layers of jelly under the chips of a cell; each hit takes one. Lives in the cell's
/// `jelly` place, as a child of the cell.
class Jelly : public host::Component {
  public:
    /// Layers left.
    std::int32_t level = 1;
    /// Sprite name per layer count: sprites[level - 1] is shown.
    std::vector<std::string> sprites;
    host::SpriteRenderer* sr = nullptr;
    host::Animation* anim = nullptr;
    /// Content pool item shown where the last layer breaks.
    std::string crush_effect;

    /// One hit: the last layer breaks (and the jelly leaves its cell once its clip has
    /// played); otherwise one layer less. Hits while it breaks are ignored.
    void JellyCrush();

    void Awake() override;

  private:
    host::Routine DestroyRoutine();
    void ShowLevel();

    bool breaking_ = false;
};

}  // namespace Zarvo
