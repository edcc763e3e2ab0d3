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
#include "session/session_assistant.hpp"
#include "ui/ui_assistant.hpp"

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

void ControlAssistant::OnDisable() {
    // A booster waiting for its pick must not meet a pick of ours when the control is back.
    ClearSelection();
    tapSlot_ = nullptr;
    tapChip_ = nullptr;
}

void ControlAssistant::OnDestroy() {
    if (main == this) main = nullptr;
    if (!filledSwap_) return;
    // The next scene's control adds its own handler; this one must not stay behind.
    swap.RemoveAllListeners();
    swap.AddListener([](Chip*, Utils::Side) {});
}

void ControlAssistant::Update() {
    // Also while time is frozen: a page shown over the board (most freeze time) ends the pick,
    // and a ring must not stay on a chip that went meanwhile.
    if (!SelectionHolds()) ClearSelection();
    if (host::Time::timeScale() == 0.0f) return;
    const host::Input& input = host::Input::Get();
    if (isMobilePlatform) {
        if (input.touches.empty()) return;
        const host::Touch& first = input.touches.front();
        Step(first.phase == host::TouchPhase::Began, true, first.phase == host::TouchPhase::Ended,
             first.position);
    } else {
        Step(input.mouseDown, input.mouseHeld, input.mouseUp, input.mousePosition);
    }
}

void ControlAssistant::Step(bool press, bool held, bool release, host::Vector2 position) {
    if (press && !Press(position)) return;
    if (held && pressedSlot) Drag(position);
    if (release) Release(position);
}

bool ControlAssistant::Press(host::Vector2 position) {
    tapSlot_ = nullptr;
    tapChip_ = nullptr;
    if (!InterfaceExists(scene()) || OverInterface() || !Query(position)) {
        ClearSelection();
        return false;
    }
    pressedSlot = HitSlot();
    pressPoint = position;
    Slot* cell = pressedSlot.get();
    if (cell && cell->chip()) {
        tapSlot_ = cell;
        tapChip_ = cell->chip();
    } else {
        ClearSelection();
    }
    return true;
}

void ControlAssistant::Drag(host::Vector2 position) {
    const host::Vector2 d = position - pressPoint;
    const float threshold = kDragThreshold * static_cast<float>(host::Input::Get().screenHeight);
    if (d.magnitude() <= threshold) return;
    // A drag is a drag whatever was picked before.
    ClearSelection();
    tapSlot_ = nullptr;
    tapChip_ = nullptr;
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

void ControlAssistant::Release(host::Vector2 position) {
    Slot* cell = tapSlot_.get();
    const Chip* chip = tapChip_.get();
    tapSlot_ = nullptr;
    tapChip_ = nullptr;
    if (!cell || !chip || cell->chip() != chip) return;
    if (!Query(position) || HitSlot() != cell) return;
    // The tap ends its gesture: a later press off the board must not drag this chip away
    // from where the tap was.
    pressedSlot = nullptr;
    Tap(*cell);
}

void ControlAssistant::Tap(Slot& cell) {
    if (!SelectionHolds()) ClearSelection();
    if (!MayPick()) return;
    Slot* picked = selectedSlot.get();
    if (picked == &cell) {
        ClearSelection();
        return;
    }
    if (picked) {
        for (Utils::Side side : Utils::straightSides) {
            if ((*picked)[side] != &cell) continue;
            Chip* chip = selectedChip.get();
            ClearSelection();
            // The drag's own request: the swap Routine decides as it does for a drag.
            swap.Invoke(chip, side);
            return;
        }
    }
    Select(cell);
}

void ControlAssistant::Select(Slot& cell) {
    ClearSelection();
    selectedSlot = &cell;
    selectedChip = cell.chip();
    host::Node* ring = cell.node().CreateChild(kSelectionSprite);
    auto* sprite = ring->AddComponent<host::SpriteRenderer>();
    sprite->sprite = kSelectionSprite;
    sprite->size = {kSelectionSize, kSelectionSize};
    // Under every chip and over the cell's tile, jelly and jam.
    sprite->sorting = {"Chips", -1};
    ring_ = ring;
}

void ControlAssistant::ClearSelection() {
    selectedSlot = nullptr;
    selectedChip = nullptr;
    if (host::Node* ring = ring_.get()) ring->Destroy();
    ring_ = nullptr;
}

bool ControlAssistant::MayPick() {
    const SessionAssistant* session = SessionAssistant::main;
    if (!session || !session->isPlaying || !session->iteraction) return false;
    return !UIAssistant::main || UIAssistant::main->currentPage == "Field";
}

bool ControlAssistant::SelectionHolds() const {
    const Slot* cell = selectedSlot.get();
    const Chip* chip = selectedChip.get();
    return cell && chip && cell->chip() == chip && !chip->destroying && MayPick();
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
