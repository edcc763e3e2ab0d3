#pragma once

#include "host/component.hpp"
#include "host/math.hpp"
#include "host/weak.hpp"

namespace host {
class Camera;
class SpriteRenderer;
class UICanvas;
class UIRect;
}  // namespace host

namespace app {

/// Frames the board: every frame it works out where the camera must stand, and how much it
/// must see, for the board being played (or the selected level's board while it builds) to
/// fit inside the interface rectangle marked by the FieldArea, centred in it, at any window
/// shape. That is the
/// GameCamera's target on this node, which slides the board in and out; once a slide has
/// ended the camera follows the target at once (a resized window re-frames the board).
/// Without a GameCamera it sets the camera itself. The backdrop picture is stretched to cover
/// the whole view.
class BoardFraming : public host::Component {
  public:
    host::Weak<host::UICanvas> canvas;
    host::Weak<host::SpriteRenderer> backdrop;
    /// Largest cell, in reference pixels of the interface, so a small board does not loom.
    float maxCellReference = 150.0f;
    /// World units kept free around the board for its frame.
    float margin = 0.16f;

    /// The camera's half height and position that show a board of `boardSize` world units,
    /// centred on the origin, inside `rect` (screen pixels) of a `screen`-sized output, its
    /// cells no larger than `maxCellPixels` for a cell `cellWorld` units across.
    struct Framing {
        float orthographicSize = 5.0f;
        host::Vector3 position;
    };
    static Framing Fit(host::Vector2 boardSize, float cellWorld, float maxCellPixels,
                       host::Vector2 rectCenter, host::Vector2 rectSize, host::Vector2 screen);

    void Awake() override;
    void Update() override;

  private:
    /// Hands `f` to the GameCamera, or applies it without one.
    void Aim(const Framing& f);

    host::Camera* camera_ = nullptr;
    /// Where the camera stood at the end of the last frame's framing.
    host::Vector3 lastPosition_;
};

}  // namespace app
