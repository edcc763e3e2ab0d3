#pragma once

#include "host/component.hpp"
#include "host/math.hpp"
#include "host/ui_rect.hpp"

namespace host {

class UICanvas;

/// Something of the interface that a renderer draws and the pointer can hit. It sits on a
/// node below a UICanvas; the canvas resolves its rectangle and draw order on every layout.
/// Widgets whose node is inactive are neither drawn nor hit.
class UIWidget : public Component {
  public:
    /// Whether the pointer stops at this widget: it then counts as "over the interface" and
    /// widgets below it are not reached.
    bool raycastTarget = true;

    /// Resolved by the canvas: the node's rectangle in screen pixels.
    Rect screenRect;
    /// Screen pixels per reference pixel at this node.
    float pixelScale = 1.0f;
    /// Position in the canvas's draw list: larger is drawn later, on top (tree order).
    int drawOrder = 0;
    /// The canvas that laid this widget out last, or nullptr.
    UICanvas* canvas() const;

    /// Colour and opacity the node and its parents multiply into this widget (panel fades).
    Color worldTint() const;

  private:
    friend class UICanvas;
    Weak<UICanvas> canvas_;
};

/// A widget that takes presses: the canvas routes the pointer to the topmost one under it
/// (or to the nearest one above a hit widget that is not itself selectable).
class UISelectable : public UIWidget {
  public:
    /// False: shown disabled, ignores the pointer.
    bool interactable = true;

    /// Interactable, enabled and on an active node.
    bool IsInteractable() const { return interactable && isActiveAndEnabled(); }
    /// The pointer is over this widget (mouse hover, or a finger held on it).
    bool hovered() const { return hovered_; }
    /// A press started on this widget and has not been released yet.
    bool pressed() const { return pressed_; }

    /// Pointer events in screen pixels, sent by the canvas. Down comes only while
    /// interactable; Drag every held frame after it; Up once at the release, `over` telling
    /// whether the pointer was still over this widget; Cancel when the press is lost.
    virtual void OnPointerDown(Vector2 /*position*/) {}
    virtual void OnPointerDrag(Vector2 /*position*/) {}
    virtual void OnPointerUp(Vector2 /*position*/, bool /*over*/) {}
    virtual void OnPointerCancel() {}

    void OnDisable() override;

  private:
    friend class UICanvas;
    bool hovered_ = false;
    bool pressed_ = false;
};

}  // namespace host
