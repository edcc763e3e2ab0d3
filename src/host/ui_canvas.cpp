/*
 * Lays out a canvas's node tree in screen pixels and routes one pointer across the active
 * canvases. Each Update runs Layout, which walks the tree again through Collect only when the
 * scene's tree version has moved, then resolves the cached steps, parents first. The first active
 * canvas also lays out the others, hit-tests them from the top and sends press, drag, release or
 * cancel to the captured selectable. The captured and hovered widgets live in one static state
 * that the canvases share through weak references.
 */
#include "host/ui_canvas.hpp"

#include "host/input.hpp"
#include "host/node.hpp"
#include "host/scene.hpp"
#include "host/ui_dropdown.hpp"
#include "host/ui_widget.hpp"

#include <algorithm>
#include <cmath>

namespace host {

namespace {

/// This frame's primary pointer: the first finger when there is one, else the mouse.
struct PointerFrame {
    bool present = false;
    Vector2 position;
    bool down = false;
    bool held = false;
    bool up = false;
    bool canceled = false;
};

PointerFrame ReadPointer(const Input& input) {
    PointerFrame p;
    if (!input.touches.empty()) {
        const Touch& t = input.touches.front();
        p.present = true;
        p.position = t.position;
        p.down = t.phase == TouchPhase::Began;
        p.up = t.phase == TouchPhase::Ended;
        p.canceled = t.phase == TouchPhase::Canceled;
        // A touch that just began counts as held too. RoutePointer drops a capture whenever held
        // is false, so this lets a new press outlive its first frame.
        p.held = !p.up && !p.canceled;
        return p;
    }
    if (input.mobilePlatform) return p;  // no finger on the glass, and no hovering mouse
    p.present = true;
    p.position = input.mousePosition;
    p.down = input.mouseDown;
    p.held = input.mouseHeld;
    p.up = input.mouseUp;
    return p;
}

struct PointerState {
    Weak<UISelectable> captured;
    Weak<UISelectable> hovered;
};

PointerState& State() {
    static PointerState state;
    return state;
}

// Climbs from the hit widget's node to the canvas root and returns the first enabled selectable,
// so a press on an image inside a button reaches the button. One that is enabled but not
// interactable still ends the climb.
UISelectable* SelectableFor(UIWidget* hit, const Node& root) {
    if (!hit) return nullptr;
    for (Node* n = &hit->node(); n; n = n->parent()) {
        for (UISelectable* s : n->GetComponents<UISelectable>()) {
            if (s->enabled()) return s;
        }
        if (n == &root) break;
    }
    return nullptr;
}

}  // namespace

float UICanvas::ScaleFactor(Vector2 screen, Vector2 reference, UIScaleMode mode, float match) {
    if (reference.x <= 0.0f || reference.y <= 0.0f || screen.x <= 0.0f || screen.y <= 0.0f)
        return 1.0f;
    const float wr = screen.x / reference.x;
    const float hr = screen.y / reference.y;
    if (mode == UIScaleMode::Expand) return std::min(wr, hr);
    const float m = std::clamp(match, 0.0f, 1.0f);
    // Averaging the logarithms blends by ratio: 2 and 0.5 at match 0.5 give logs 1 and -1, average
    // 0, so a scale of 1, where a plain average would give 1.25.
    return std::exp2(Lerp(std::log2(wr), std::log2(hr), m));
}

void UICanvas::Layout() {
    const Input& input = Input::Get();
    screen_ = {0.0f, 0.0f, static_cast<float>(input.screenWidth),
               static_cast<float>(input.screenHeight)};
    scale_ = ScaleFactor({screen_.width, screen_.height}, referenceResolution, scaleMode,
                         matchWidthOrHeight);
    if (!collected_ || collectedVersion_ != scene().treeVersion()) Collect();
    // Widgets on the canvas's own node take the whole screen; a UIRect there is not consulted.
    for (std::size_t i = 0; i < ownWidgets_; ++i) {
        widgetsInOrder_[i]->screenRect = screen_;
        widgetsInOrder_[i]->pixelScale = scale_;
    }
    resolved_.resize(steps_.size());
    for (std::size_t i = 0; i < steps_.size(); ++i) {
        const Step& step = steps_[i];
        const Node& n = *step.node;
        // Steps are stored parent before child, so the parent's entry already holds this frame's
        // result.
        const Resolved parent =
            step.parent == kNoStep ? Resolved{screen_, scale_} : resolved_[step.parent];
        const Vector2 scale{n.localScale.x, n.localScale.y};
        const Rect rect =
            ResolveRect(parent.rect, parent.scale, step.rect, n.localPosition.xy(), scale);
        // Uneven scales need a single factor: local scale (4, 1) doubles the parent's, as sqrt(4 *
        // 1) = 2. The absolute value keeps a mirrored axis from producing NaN.
        const float k = parent.scale * std::sqrt(std::fabs(scale.x * scale.y));
        resolved_[i] = {rect, k};
        if (step.rect) {
            step.rect->screenRect = rect;
            step.rect->pixelScale = k;
        }
        for (std::size_t w = step.widgetsBegin; w < step.widgetsEnd; ++w) {
            widgetsInOrder_[w]->screenRect = rect;
            widgetsInOrder_[w]->pixelScale = k;
        }
    }
}

void UICanvas::Collect() {
    collected_ = true;
    collectedVersion_ = scene().treeVersion();
    widgets_.clear();
    widgetsInOrder_.clear();
    steps_.clear();
    Node& root = node();
    for (UIWidget* w : root.GetComponents<UIWidget>())
        AddWidget(*w);
    ownWidgets_ = widgetsInOrder_.size();
    for (const auto& child : root.children())
        CollectNode(*child, kNoStep);
}

void UICanvas::CollectNode(Node& n, std::size_t parent) {
    if (!n.activeSelf() || n.destroyed()) return;
    if (n.GetComponent<UICanvas>()) return;  // a nested canvas lays itself out
    // Kept as an index because adding the children may reallocate steps_. The widget range is
    // closed before they are walked, so it covers this node's widgets alone.
    const std::size_t index = steps_.size();
    steps_.push_back({&n, n.GetComponent<UIRect>(), parent, widgetsInOrder_.size(), 0});
    for (UIWidget* w : n.GetComponents<UIWidget>())
        AddWidget(*w);
    steps_[index].widgetsEnd = widgetsInOrder_.size();
    for (const auto& child : n.children())
        CollectNode(*child, index);
}

void UICanvas::AddWidget(UIWidget& w) {
    // Walk order becomes draw order, so a parent's widgets lie beneath those of its children.
    w.drawOrder = static_cast<int>(widgets_.size());
    w.canvas_ = Weak<UICanvas>(this);
    widgets_.emplace_back(&w);
    widgetsInOrder_.push_back(&w);
}

UIWidget* UICanvas::HitTest(Vector2 position) const {
    // Goes backwards through the draw order so the topmost match wins; an entry may have become
    // null since the last walk.
    for (auto it = widgets_.rbegin(); it != widgets_.rend(); ++it) {
        UIWidget* w = it->get();
        if (w && w->raycastTarget && w->isActiveAndEnabled() && w->screenRect.Contains(position))
            return w;
    }
    return nullptr;
}

void UICanvas::Update() {
    Layout();
    // One canvas routes the pointer for all, so a press reaches exactly one widget.
    std::vector<UICanvas*> canvases = scene().FindAll<UICanvas>();
    const auto first = std::find_if(canvases.begin(), canvases.end(),
                                    [](const UICanvas* c) { return c->isActiveAndEnabled(); });
    if (first != canvases.end() && *first == this) RoutePointer(std::move(canvases), this);
}

void UICanvas::OnDestroy() {
    PointerState& state = State();
    if (UISelectable* c = state.captured.get(); c && c->canvas() == this) state.captured = {};
    if (UISelectable* h = state.hovered.get(); h && h->canvas() == this) state.hovered = {};
}

void UICanvas::RoutePointer(std::vector<UICanvas*> canvases, const UICanvas* laidOut) {
    std::erase_if(canvases, [](UICanvas* c) { return !c->isActiveAndEnabled(); });
    // The others may not have had their Update yet this frame; `laidOut` just had its layout.
    for (UICanvas* c : canvases) {
        if (c != laidOut) c->Layout();
    }
    // Canvases with equal sortingOrder keep their FindAll order, and the later one is hit first.
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](UICanvas* a, UICanvas* b) { return a->sortingOrder < b->sortingOrder; });

    Input& input = Input::Get();
    PointerState& state = State();
    const PointerFrame p = ReadPointer(input);

    UISelectable* target = nullptr;
    bool over = false;
    if (p.present) {
        if (UIDropdown* open = UIDropdown::open()) {
            // An open list is modal: it takes every press, wherever it lands.
            over = true;
            target = open;
            open->hoveredOption_ = open->OptionAt(p.position);
        } else {
            for (auto it = canvases.rbegin(); it != canvases.rend() && !over; ++it) {
                if (UIWidget* hit = (*it)->HitTest(p.position)) {
                    over = true;
                    // The search ends at the first hit even if this is null, so a plain image
                    // covering a button blocks the press.
                    target = SelectableFor(hit, (*it)->node());
                }
            }
        }
    }

    // A target that is not interactable still blocks what lies beneath it, but gets neither hover
    // nor press.
    UISelectable* hover = target && target->IsInteractable() ? target : nullptr;
    if (UISelectable* old = state.hovered.get(); old && old != hover) old->hovered_ = false;
    if (hover) hover->hovered_ = true;
    state.hovered = Weak<UISelectable>(hover);

    if (p.down) {
        if (UISelectable* old = state.captured.get()) {
            old->pressed_ = false;
            old->OnPointerCancel();
        }
        state.captured = {};
        if (target && target->IsInteractable()) {
            state.captured = Weak<UISelectable>(target);
            target->pressed_ = true;
            target->OnPointerDown(p.position);
        }
    } else if (p.held) {
        if (UISelectable* c = state.captured.get()) c->OnPointerDrag(p.position);
    }

    // Comes after the down branch, so a mouse press and release within one frame still delivers
    // OnPointerDown and then OnPointerUp.
    if (UISelectable* c = state.captured.get(); c && !p.held) {
        // Released, canceled, or the pointer went away without a release.
        state.captured = {};
        // The flag and the capture are cleared before the handler runs, so a click listener finds
        // the press already finished.
        c->pressed_ = false;
        if (p.up) {
            c->OnPointerUp(p.position, target == c);
        } else {
            c->OnPointerCancel();
        }
    }

    // Stays true during a captured press even when the pointer has left the widget, as when a
    // slider is dragged past its end.
    input.pointerOverWidget = over || static_cast<bool>(state.captured);
}

}  // namespace host
