#pragma once

#include "grid/side.hpp"
#include "host/component.hpp"
#include "host/math.hpp"
#include "host/ui_event.hpp"
#include "host/weak.hpp"

namespace host {
class BoxCollider2D;
class Camera;
class Node;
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
///
/// Beside the drag, a tap (press and release on the same chip, no drag past the threshold)
/// ends its gesture (`pressedSlot` empty), picks that chip and rings it; a tap on one of its four
/// neighbours then asks for the same swap a drag from the picked chip towards it would. A tap on
/// the picked chip again, or a press anywhere but on a chip, drops the pick; a tap on another chip
/// moves it there. The pick also ends with a drag, a page shown, the control switched off (a
/// booster waiting for its pick), the play stopping or the player locked out, and the chip leaving
/// its cell. Picks are made only while the board's own page ("Field") shows.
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
    /// The cell where the current gesture started; empty when none. A release before the
    /// drag threshold keeps it, unless the release made a tap.
    host::Weak<Slot> pressedSlot;
    /// Where the current gesture started, screen pixels (origin bottom-left, y up).
    host::Vector2 pressPoint;
    /// Read touches (true) or the mouse (false); taken from the host at creation.
    bool isMobilePlatform = false;
    /// The cell whose chip a tap picked; empty when nothing is picked.
    host::Weak<Slot> selectedSlot;
    /// The chip picked; the pick holds only while it stays bound to `selectedSlot`.
    host::Weak<Chip> selectedChip;

    /// Sprite of the ring under the picked chip; also the name of its node, a child of the
    /// picked cell's node (so it goes with the board).
    static constexpr const char* kSelectionSprite = "chip_selected";
    /// World units across the ring: a little more than a cell, so its glow spills over.
    static constexpr float kSelectionSize = 0.84f;

    /// The cell under the first finger (touch; none when no finger is down) or under the
    /// mouse; none when nothing is hit.
    Slot* GetSlotFromTouch();

    /// Drops the pick and its ring; nothing when nothing is picked.
    void ClearSelection();

    /// Angle in degrees (0..180) between `a` and `b`; 0 when either is (nearly) zero.
    static float Angle(host::Vector2 a, host::Vector2 b);

    void Awake() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    /// One frame of the gesture at `position`: `press` starts it, `held` drives the drag,
    /// `release` may end it as a tap.
    void Step(bool press, bool held, bool release, host::Vector2 position);
    /// The press: a new gesture when the pointer is over a cell (or another collider).
    /// False when the press ends this frame's step (over the interface, or nothing hit).
    bool Press(host::Vector2 position);
    /// The drag: past the threshold, asks for the swap and ends the gesture.
    void Drag(host::Vector2 position);
    /// The release: a tap when it ends on the cell and chip the press found and no drag took
    /// the gesture.
    void Release(host::Vector2 position);
    /// A tap on `cell`, which holds a chip: picks it, drops or moves the pick, or asks for
    /// the swap of the picked chip with this neighbour.
    void Tap(Slot& cell);
    void Select(Slot& cell);
    /// Whether a pick may be made or kept now.
    static bool MayPick();
    bool SelectionHolds() const;
    /// Queries the point under `screen` and stores the result in `hit`; false when nothing
    /// was hit.
    bool Query(host::Vector2 screen);
    /// The cell of the collider in `hit`, or nullptr.
    Slot* HitSlot() const;

    bool filledSwap_ = false;
    /// The cell and chip under this gesture's press, while its release may still be a tap.
    host::Weak<Slot> tapSlot_;
    host::Weak<Chip> tapChip_;
    host::Weak<host::Node> ring_;
};

}  // namespace Zarvo
