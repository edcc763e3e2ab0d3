#include "input/control_assistant.hpp"

#include "board/slot.hpp"
#include "chips/chip.hpp"
#include "grid/utils.hpp"
#include "host/input.hpp"
#include "host/node.hpp"
#include "host/render.hpp"
#include "host/scene.hpp"
#include "host/time.hpp"
#include "host/ui_canvas.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Zarvo {

ControlAssistant* ControlAssistant::main = nullptr;
ControlAssistant::SwapEvent ControlAssistant::swap = [] {
    SwapEvent initial;
    initial.AddListener([](Chip*, Utils::Side) {});
    return initial;
}();

namespace {

// The interface routes the pointer (and so knows what is over a widget) only while a canvas
// is up; without one a press cannot be told apart from a press on a button.
bool InterfaceExists(const host::Scene& scene) {
    for (host::UICanvas* canvas : scene.FindAll<host::UICanvas>()) {
        if (canvas->isActiveAndEnabled()) return true;
    }
    return false;
}

bool OverInterface() {
    const host::Input& input = host::Input::Get();
    return input.IsPointerOverGameObject(-1) || input.IsPointerOverGameObject(0);
}

}  // namespace

void ControlAssistant::Awake() {
    main = this;
    isMobilePlatform = host::Input::Get().mobilePlatform;
    // The screen stays lit without asking: the window backend keeps the screen saver off for
    // the whole run.
    swap.AddListener(Chip::Swap);
    filledSwap_ = true;
}

void ControlAssistant::OnDestroy() {
    if (main == this) main = nullptr;
    if (!filledSwap_) return;
    // The next scene's control adds its own handler; this one must not stay behind.
    swap.RemoveAllListeners();
    swap.AddListener([](Chip*, Utils::Side) {});
}

void ControlAssistant::Update() {
    if (host::Time::timeScale() == 0.0f) return;
    const host::Input& input = host::Input::Get();
    if (isMobilePlatform) {
        if (input.touches.empty()) return;
        const host::Touch& first = input.touches.front();
        Step(first.phase == host::TouchPhase::Began, true, first.position);
    } else {
        Step(input.mouseDown, input.mouseHeld, input.mousePosition);
    }
}

void ControlAssistant::Step(bool press, bool held, host::Vector2 position) {
    if (press && !Press(position)) return;
    if (held && pressedSlot) Drag(position);
}

bool ControlAssistant::Press(host::Vector2 position) {
    if (!InterfaceExists(scene()) || OverInterface()) return false;
    if (!Query(position)) return false;
    pressedSlot = HitSlot();
    pressPoint = position;
    return true;
}

void ControlAssistant::Drag(host::Vector2 position) {
    const host::Vector2 d = position - pressPoint;
    const float threshold = kDragThreshold * static_cast<float>(host::Input::Get().screenHeight);
    if (d.magnitude() <= threshold) return;
    for (Utils::Side side : Utils::straightSides) {
        const host::Vector2 u{static_cast<float>(Utils::SideOffsetX(side)),
                              static_cast<float>(Utils::SideOffsetY(side))};
        if (Angle(d, u) > kMaxSideAngle) continue;
        // A handler may end the gesture's cell (a swap that removes the board); read it anew.
        Slot* cell = pressedSlot.get();
        if (cell && cell->chip()) swap.Invoke(cell->chip(), side);
    }
    pressedSlot = nullptr;
}

Slot* ControlAssistant::GetSlotFromTouch() {
    const host::Input& input = host::Input::Get();
    host::Vector2 position = input.mousePosition;
    if (isMobilePlatform) {
        if (input.touches.empty()) return nullptr;
        position = input.touches.front().position;
    }
    return Query(position) ? HitSlot() : nullptr;
}

bool ControlAssistant::Query(host::Vector2 screen) {
    hit = nullptr;
    const host::Camera* camera = controlCamera.get();
    if (!camera) return false;
    const host::Vector3 world = camera->ScreenToWorldPoint(screen);
    hit = host::Physics2D::OverlapPoint(world.xy());
    return static_cast<bool>(hit);
}

Slot* ControlAssistant::HitSlot() const {
    const host::BoxCollider2D* collider = hit.get();
    return collider ? collider->node().GetComponent<Slot>() : nullptr;
}

float ControlAssistant::Angle(host::Vector2 a, host::Vector2 b) {
    const double denominator =
        std::sqrt(static_cast<double>(a.sqrMagnitude()) * static_cast<double>(b.sqrMagnitude()));
    if (denominator < 1e-15) return 0.0f;
    const double dot = static_cast<double>(a.x) * b.x + static_cast<double>(a.y) * b.y;
    const double cosine = std::clamp(dot / denominator, -1.0, 1.0);
    return static_cast<float>(std::acos(cosine) * 180.0 / std::numbers::pi);
}

}  // namespace Zarvo
