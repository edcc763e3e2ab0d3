#include "app/board_framing.hpp"

#include "board/field_assistant.hpp"
#include "grid/level_profile.hpp"
#include "grid/project_parameters.hpp"
#include "host/input.hpp"
#include "host/node.hpp"
#include "host/render.hpp"
#include "host/ui_canvas.hpp"
#include "host/ui_rect.hpp"
#include "hud/field_area.hpp"
#include "ui/game_camera.hpp"

#include <algorithm>

namespace app {

namespace {

// The board's columns and rows: the one being played, else the one about to be built.
bool BoardCells(int& width, int& height) {
    if (const auto* field = Zarvo::FieldAssistant::main; field && field->field) {
        width = field->field->width;
        height = field->field->height;
        return true;
    }
    if (const Zarvo::LevelProfile* level = Zarvo::LevelProfile::main.get()) {
        width = level->width;
        height = level->height;
        return true;
    }
    return false;
}

}  // namespace

void BoardFraming::Awake() {
    camera_ = node().GetComponent<host::Camera>();
}

BoardFraming::Framing BoardFraming::Fit(host::Vector2 boardSize, float cellWorld,
                                        float maxCellPixels, host::Vector2 rectCenter,
                                        host::Vector2 rectSize, host::Vector2 screen) {
    Framing f;
    if (boardSize.x <= 0.0f || boardSize.y <= 0.0f || rectSize.x <= 0.0f || rectSize.y <= 0.0f ||
        screen.y <= 0.0f)
        return f;
    float ppu = std::min(rectSize.x / boardSize.x, rectSize.y / boardSize.y);
    if (cellWorld > 0.0f && maxCellPixels > 0.0f) ppu = std::min(ppu, maxCellPixels / cellWorld);
    f.orthographicSize = screen.y / (2.0f * ppu);
    // The board's centre (the origin) must land on the rectangle's centre.
    f.position = {-(rectCenter.x - screen.x * 0.5f) / ppu, -(rectCenter.y - screen.y * 0.5f) / ppu,
                  -10.0f};
    return f;
}

void BoardFraming::Aim(const Framing& f) {
    Zarvo::GameCamera* slider = node().GetComponent<Zarvo::GameCamera>();
    if (!slider) {
        camera_->orthographicSize = f.orthographicSize;
        node().localPosition = f.position;
        return;
    }
    slider->targetSize = f.orthographicSize;
    slider->targetPosition = f.position;
    // While the board shows, its size follows at once; its place only once the camera stands
    // still (a slide moves it every frame until it ends), so no slide is cut short.
    if (slider->playing) {
        camera_->orthographicSize = f.orthographicSize;
        const bool still = (node().localPosition - lastPosition_).sqrMagnitude() < 1e-10f;
        if (still) node().localPosition = f.position;
    }
    lastPosition_ = node().localPosition;
}

void BoardFraming::Update() {
    if (!camera_) return;
    const host::Input& input = host::Input::Get();
    const host::Vector2 screen{static_cast<float>(std::max(1, input.screenWidth)),
                               static_cast<float>(std::max(1, input.screenHeight))};
    int width = 0, height = 0;
    Zarvo::FieldArea* area = Zarvo::FieldArea::main();
    if (area) area->UpdateParameters();
    const host::UIRect* rect = area ? area->rect.get() : nullptr;
    if (rect && BoardCells(width, height) && rect->screenRect.width > 0.0f) {
        const float d =
            Zarvo::ProjectParameters::main ? Zarvo::ProjectParameters::main->slot_offset : 0.7f;
        const float scale = canvas ? canvas->scaleFactor() : 1.0f;
        const host::Vector2 board{d * static_cast<float>(width) + 2.0f * margin,
                                  d * static_cast<float>(height) + 2.0f * margin};
        const Framing f = Fit(board, d, maxCellReference * scale, rect->screenRect.center(),
                              {rect->screenRect.width, rect->screenRect.height}, screen);
        Aim(f);
    }
    if (host::SpriteRenderer* back = backdrop.get()) {
        // Its node follows the camera; cover the view with a little to spare.
        const float h = camera_->orthographicSize * 2.0f;
        const float w = h * screen.x / screen.y;
        const float cover = std::max(w / 9.0f, h / 16.0f) * 1.02f;
        back->size = {9.0f * cover, 16.0f * cover};
    }
}

}  // namespace app
