#pragma once

#include "host/component.hpp"
#include "host/math.hpp"
#include "host/ui_rect.hpp"
#include "host/weak.hpp"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace host {

class Node;
class UISelectable;
class UIWidget;

/// How the reference layout is scaled to the screen.
enum class UIScaleMode {
    /// The whole reference resolution always fits (the smaller of the width and height
    /// ratios): a portrait layout on a landscape window keeps its height and gains width,
    /// on a tall phone it keeps its width and gains height. Never cropped.
    Expand,
    /// Blends the width ratio (matchWidthOrHeight 0) and the height ratio (1) geometrically.
    MatchWidthOrHeight,
};

/// The root of a screen-space interface. Every frame it lays out the nodes below it (their
/// UIRect anchors and offsets, in reference pixels, scaled to the screen) and the first
/// active canvas of the scene routes the pointer (mouse, or the first finger) to the
/// widgets of all canvases: presses, drags, releases, hover, and
/// `Input::pointerOverWidget`. Canvases update in creation order like every component, so
/// create them before the components that read `pointerOverWidget`.
class UICanvas : public Component {
  public:
    /// The layout's design size in reference pixels (portrait phone).
    Vector2 referenceResolution{720.0f, 1280.0f};
    UIScaleMode scaleMode = UIScaleMode::Expand;
    float matchWidthOrHeight = 0.5f;
    /// Canvases with a larger order draw, and take the pointer, above the others.
    int sortingOrder = 0;

    /// Screen pixels per reference pixel for a screen of `screen` pixels.
    static float ScaleFactor(Vector2 screen, Vector2 reference, UIScaleMode mode, float match);
    float scaleFactor() const { return scale_; }
    /// The whole screen, in pixels, as of the last layout.
    const Rect& screenRect() const { return screen_; }

    /// Resolves every rectangle below this node for the current screen size.
    void Layout();
    /// The widgets on active nodes as of the last layout, in draw order (bottom first).
    const std::vector<Weak<UIWidget>>& widgets() const { return widgets_; }
    /// The topmost widget that stops the pointer at `position` (screen pixels), or nullptr.
    UIWidget* HitTest(Vector2 position) const;

    void Update() override;
    void OnDestroy() override;

  private:
    // One node the layout resolves, in tree order. Which nodes take part, their rectangles and
    // their widgets only change with the tree, so the walk that finds them (casting every
    // component) runs again only when the scene's tree version moves; each frame resolves
    // the rectangles along this list.
    struct Step {
        Node* node;
        UIRect* rect;
        std::size_t parent;        ///< the step this node sits in, or kNoStep below the canvas
        std::size_t widgetsBegin;  ///< its widgets in widgetsInOrder_
        std::size_t widgetsEnd;
    };
    struct Resolved {
        Rect rect;
        float scale;
    };
    static constexpr std::size_t kNoStep = static_cast<std::size_t>(-1);

    void Collect();
    void CollectNode(Node& node, std::size_t parent);
    void AddWidget(UIWidget& widget);
    static void RoutePointer(std::vector<UICanvas*> canvases, const UICanvas* laidOut);

    float scale_ = 1.0f;
    Rect screen_;
    std::vector<Weak<UIWidget>> widgets_;
    std::vector<UIWidget*> widgetsInOrder_;  ///< widgets_ as of the last walk
    std::size_t ownWidgets_ = 0;             ///< how many of them sit on the canvas's node
    std::vector<Step> steps_;
    std::vector<Resolved> resolved_;
    std::uint64_t collectedVersion_ = 0;
    bool collected_ = false;
};

}  // namespace host
