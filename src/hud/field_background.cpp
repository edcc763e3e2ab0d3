/*
 * Picks the sprite behind the board from three sources in order, stopping at the first non-empty
 * name. The choice is made again at enabling, on a page change and on a resize; the sprite's own
 * name, saved in Awake, is the last resort.
 */
#include "hud/field_background.hpp"

#include "grid/level_profile.hpp"
#include "host/node.hpp"
#include "host/render.hpp"
#include "ui/ui_assistant.hpp"

namespace Zarvo {

std::string FieldBackground::background;
std::function<std::string(std::int32_t)> FieldBackground::chapterBackground;

void FieldBackground::Awake() {
    if (!image) image = node().GetComponent<host::SpriteRenderer>();
    if (const host::SpriteRenderer* sprite = image.get()) own_ = sprite->sprite;
    // The listeners hold a weak handle, so a call after this component is freed does nothing.
    host::Weak<FieldBackground> self(this);
    resizeListener_ = UIAssistant::onScreenResize.AddListener([self] {
        if (FieldBackground* b = self.get()) b->LoadBackground();
    });
    pageListener_ = UIAssistant::onShowPage.AddListener([self](const std::string&) {
        if (FieldBackground* b = self.get()) b->LoadBackground();
    });
}

void FieldBackground::LoadBackground() {
    host::SpriteRenderer* sprite = image.get();
    if (!sprite) return;
    std::string wanted = background;
    if (wanted.empty() && chapterBackground && LevelProfile::main)
        wanted = chapterBackground(LevelProfile::main->level);
    if (wanted.empty()) wanted = own_;
    // Assigned only on a change, so repeated page events leave the sprite untouched.
    if (sprite->sprite != wanted) sprite->sprite = wanted;
}

void FieldBackground::OnDestroy() {
    UIAssistant::onScreenResize.RemoveListener(resizeListener_);
    UIAssistant::onShowPage.RemoveListener(pageListener_);
    // Class-wide choices end with the scene that made them.
    background.clear();
    chapterBackground = nullptr;
}

}  // namespace Zarvo
