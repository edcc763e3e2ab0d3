#pragma once

#include "host/component.hpp"
#include "host/math.hpp"
#include "host/weak.hpp"

namespace host {
class UIRect;
}

namespace Zarvo {

/// Marks, in the interface's layout, the rectangle the board is framed in (below the
/// head-up display's panel, above the boosters; beside them on a landscape screen). The
/// board's camera reads it through `main`.
class FieldArea : public host::Component {
  public:
    /// The instance shown last; nullptr when there is none.
    static FieldArea* main();

    host::Weak<host::UIRect> rect;
    /// Screen pixels: the area's size, its centre's offset from its parent's centre, and the
    /// parent's size. Taken by UpdateParameters.
    static host::Vector2 position;
    static host::Vector2 size;
    static host::Vector2 screen_size;

    void UpdateParameters();

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

  private:
    static FieldArea* main_;
};

}  // namespace Zarvo
