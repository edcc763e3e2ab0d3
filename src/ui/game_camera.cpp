/*
 * Moves the board camera between its parked place and the board with routines stepped once per
 * frame. The playing flag flips before a slide begins, so a repeated ShowField or HideField ends
 * at once.
 */
#include "ui/game_camera.hpp"

#include "host/node.hpp"
#include "host/render.hpp"
#include "host/time.hpp"

#include <cmath>

namespace Zarvo {

GameCamera* GameCamera::main = nullptr;
host::Camera* GameCamera::cam = nullptr;

void GameCamera::Awake() {
    main = this;
    cam = node().GetComponent<host::Camera>();
}

void GameCamera::OnDestroy() {
    if (main != this) return;
    main = nullptr;
    cam = nullptr;
}

void GameCamera::Park() {
    node().localPosition = kParkedPosition;
    if (cam && main == this) cam->orthographicSize = 5.0f;
}

void GameCamera::MoveAway() {
    // A slide left running would overwrite the away position on its next frame.
    StopAllRoutines();
    playing = false;
    node().localPosition = kAwayPosition;
}

void GameCamera::ShowField() {
    StartRoutine(ShowFieldRoutine());
}

void GameCamera::HideField() {
    StartRoutine(HideFieldRoutine());
}

// For a 1/60 s frame the factor is 0.1: t = 0 gains 0.005, t = 0.5 gains 0.055.
float GameCamera::SlideStep(float t, float realDelta) {
    // Slow at both ends, never quite still so the slide always finishes.
    return t + ((0.5f - std::fabs(0.5f - t)) + 0.05f) * realDelta * 6.0f;
}

host::Routine GameCamera::Slide(host::Vector3 from, host::Vector3 to) {
    float t = 0.0f;
    while (t < 1.0f) {
        t = SlideStep(t, host::Time::unscaledDeltaTime());
        // The last step can carry t past 1; the clamp keeps the camera from overshooting `to`.
        const float k = std::fmin(t, 1.0f);
        node().localPosition = from + (to - from) * k;
        if (t < 1.0f) co_await host::NextFrame();
    }
}

host::Routine GameCamera::ShowFieldRoutine() {
    if (playing) co_return;
    playing = true;
    if (cam && main == this) cam->orthographicSize = targetSize;
    co_await Slide(kParkedPosition, targetPosition);
}

host::Routine GameCamera::HideFieldRoutine() {
    if (!playing) co_return;
    playing = false;
    co_await Slide(node().localPosition, kParkedPosition);
}

}  // namespace Zarvo
