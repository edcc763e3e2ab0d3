#pragma once

#include "grid/side.hpp"
#include "host/component.hpp"
#include "host/math.hpp"
#include "host/ui_event.hpp"
#include "host/weak.hpp"

namespace host {
class BoxCollider2D;
class Camera;
}  // namespace host

namespace Zarvo {

class Chip;
class Slot;

/// Turns the player's gesture on the board into a swap request: a press on a cell, then a
/// drag longer than 5 % of the screen height, asks for the swap of the pressed cell's chip
/// with its neighbour in the drag direction (each straight side within 45 degrees of the
/// drag). Touch devices read the first finger, others the left mouse button. Presses that
/// start over an interface widget, or while no interface is up, are not board gestures, and
/// nothing is read while game time is frozen (time scale 0). Boosters that pick a cell switch
/// the component off; `pressedSlot` then keeps its value. Reached through `main`.
class ControlAssistant : public host::Component {
  public:
    /// A swap request: the chip, and the side of its neighbour to swap with.
    using SwapEvent = host::UIEvent<Chip*, Utils::Side>;

    static ControlAssistant* main;
    /// What a completed drag calls. Starts with one handler that does nothing; creating the
    /// component adds the chip's own swap request. Boosters may replace the handlers. Back to
    /// the single empty handler when the component that filled it goes.
    static SwapEvent swap;

    /// Share of the screen height a drag must exceed to count.
    static constexpr float kDragThreshold = 0.05f;
    /// Widest angle, in degrees, between a drag and a side that the side still takes.
    static constexpr float kMaxSideAngle = 45.0f;

    /// The collider the last point query found (empty when it found none).
    host::Weak<host::BoxCollider2D> hit;
    /// The camera that shows the board; the point queries go through it.
    host::Weak<host::Camera> controlCamera;
    /// The cell where the current gesture started; empty when none.
    host::Weak<Slot> pressedSlot;
    /// Where the current gesture started, screen pixels (origin bottom-left, y up).
    host::Vector2 pressPoint;
    /// Read touches (true) or the mouse (false); taken from the host at creation.
    bool isMobilePlatform = false;

    /// The cell under the first finger (touch; none when no finger is down) or under the
    /// mouse; none when nothing is hit.
    Slot* GetSlotFromTouch();

    /// Angle in degrees (0..180) between `a` and `b`; 0 when either is (nearly) zero.
    static float Angle(host::Vector2 a, host::Vector2 b);

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

  private:
    /// One frame of the gesture at `position`: `press` starts it, `held` drives the drag.
    void Step(bool press, bool held, host::Vector2 position);
    /// The press: a new gesture when the pointer is over a cell (or another collider).
    /// False when the press ends this frame's step (over the interface, or nothing hit).
    bool Press(host::Vector2 position);
    /// The drag: past the threshold, asks for the swap and ends the gesture.
    void Drag(host::Vector2 position);
    /// Queries the point under `screen` and stores the result in `hit`; false when nothing
    /// was hit.
    bool Query(host::Vector2 screen);
    /// The cell of the collider in `hit`, or nullptr.
    Slot* HitSlot() const;

    bool filledSwap_ = false;
};

}  // namespace Zarvo
