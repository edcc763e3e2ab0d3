#pragma once

#include "host/component.hpp"
#include "host/math.hpp"
#include "host/routine.hpp"

namespace host {
class Camera;
}

namespace Zarvo {

/// The board camera: slides the board into view when a session starts and out of view when
/// it ends. The slides run on real time, so a frozen game still moves the camera. Reached
/// through `main`.
class GameCamera : public host::Component {
  public:
    static GameCamera* main;
    /// The camera on the same object; nullptr when it has none.
    static host::Camera* cam;

    /// Where the camera waits while no board is shown.
    static constexpr host::Vector3 kParkedPosition{0.0f, 10.0f, -10.0f};
    /// Where a level's start puts the camera while its board assembles: so far above the
    /// largest board, at the half-heights that frame boards, that none of it shows.
    static constexpr host::Vector3 kAwayPosition{0.0f, 20.0f, -10.0f};

    /// The board is shown: true from ShowField until HideField.
    bool playing = false;
    /// Where the camera looks at the board, and its half-height there (world units).
    host::Vector3 targetPosition{0.0f, 0.0f, -10.0f};
    float targetSize = 5.0f;

    /// Back to the parked position with half-height 5, at once.
    void Park();
    /// Out of sight at once, at kAwayPosition, keeping the half-height: a slide under way
    /// ends and no board counts as shown, so the next ShowField slides one in.
    void MoveAway();
    /// Starts ShowFieldRoutine.
    void ShowField();
    /// Starts HideFieldRoutine.
    void HideField();
    /// Nothing when already playing; otherwise takes the target half-height at once and
    /// slides from the parked position to the target, slow at both ends (about a second of
    /// real time).
    host::Routine ShowFieldRoutine();
    /// Nothing when not playing; otherwise slides from where the camera is to the parked
    /// position with the same pace.
    host::Routine HideFieldRoutine();

    /// The slide's progress after one frame of `realDelta` seconds from `t` (0..1).
    static float SlideStep(float t, float realDelta);

    void Awake() override;
    void OnDestroy() override;

  private:
    host::Routine Slide(host::Vector3 from, host::Vector3 to);
};

}  // namespace Zarvo
