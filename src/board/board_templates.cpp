#include "board/board_templates.hpp"

#include "board/slot.hpp"
#include "board/slot_gravity.hpp"
#include "board/slot_teleport.hpp"
#include "chips/blocker_templates.hpp"
#include "chips/chip_clips.hpp"
#include "chips/jam.hpp"
#include "chips/jelly.hpp"
#include "host/animation.hpp"
#include "host/node.hpp"
#include "host/render.hpp"
#include "host/scene.hpp"
#include "services/content_assistant.hpp"
#include "ui/animation_speed.hpp"

#include <string>

namespace Zarvo {

namespace {

constexpr float kCell = 0.7f;

host::SpriteRenderer* AddSprite(host::Node& parent, const std::string& child,
                                const std::string& sprite, host::Vector2 size,
                                const std::string& layer, int order) {
    host::Node* node = parent.CreateChild(child);
    auto* sr = node->AddComponent<host::SpriteRenderer>();
    sr->sprite = sprite;
    sr->size = size;
    sr->sorting = {layer, order};
    return sr;
}

host::Node* MakeCell(host::Scene& scene) {
    host::Node* root = ContentAssistant::NewTemplateRoot(scene, "SlotEmpty");
    AddSprite(*root, "Tile", "cell", {kCell, kCell}, "Slots", 0);
    root->AddComponent<Slot>();
    root->AddComponent<SlotGravity>();
    root->AddComponent<SlotTeleport>();
    root->AddComponent<host::BoxCollider2D>()->size = {kCell, kCell};
    return root;
}

// Vertical as it comes (the piece for a Left or Right side); the builder turns it for Top
// and Bottom. The rims go under every piece so the frame reads as one line.
host::Node* MakeWall(host::Scene& scene) {
    host::Node* root = ContentAssistant::NewTemplateRoot(scene, "Wall");
    for (const char* part : {"wall_rim", "wall"}) {
        auto* sr = AddSprite(*root, part, part, {kCell + 0.12f, 0.12f}, "Slots",
                             std::string(part) == "wall" ? 11 : 10);
        sr->node().localRotation = 90.0f;
    }
    return root;
}

// Drawn in the cell below the exit; the builder turns it with the exit's gravity.
host::Node* MakeExit(host::Scene& scene) {
    host::Node* root = ContentAssistant::NewTemplateRoot(scene, "SugarDrop");
    auto* arrow = AddSprite(*root, "Arrow", "exit_arrow", {0.5f, 0.5f}, "Slots", 5);
    arrow->node().localPosition = {0.0f, -0.55f, 0.0f};
    return root;
}

host::Node* MakeJelly(host::Scene& scene, const std::string& name, std::int32_t level) {
    host::Node* root = ContentAssistant::NewTemplateRoot(scene, name);
    // The idle loop and the hit clips move different nodes, so a hit wobbles on top of the
    // breathing instead of cutting it off.
    host::Node* idle = root->CreateChild("Idle");
    AddSprite(*idle, "Sprite", level == 1 ? "jelly_1" : "jelly_2", {kCell, kCell}, "Slots", 4);
    idle->AddComponent<host::Animation>()->AddClip(ChipClips::JellyIdle(""));
    idle->AddComponent<AnimationSpeed>()->state = "JellyIdle";
    auto* anim = root->AddComponent<host::Animation>();
    anim->AddClip(ChipClips::Wobble("JellyCrush", "Idle/Sprite"));
    anim->AddClip(ChipClips::Vanish("BlockDestroy", "Idle/Sprite"));
    auto* jelly = root->AddComponent<Jelly>();
    jelly->level = level;
    jelly->sprites = {"jelly_1", "jelly_2"};
    jelly->crush_effect = "JellyCrushEffect";
    return root;
}

host::Node* MakeJam(host::Scene& scene) {
    host::Node* root = ContentAssistant::NewTemplateRoot(scene, "Jam");
    AddSprite(*root, "Sprite", "jam", {kCell, kCell}, "Slots", 3);
    root->AddComponent<Jam>()->jamAsprite = "jam";
    return root;
}

}  // namespace

void RegisterBoardTemplates(ContentAssistant& content) {
    content.Register("SlotEmpty", MakeCell, "Board");
    content.Register("Wall", MakeWall, "Board");
    content.Register("SugarDrop", MakeExit, "Board");
    content.Register(
        "SingleLayerJelly",
        [](host::Scene& scene) { return MakeJelly(scene, "SingleLayerJelly", 1); }, "Blockers");
    content.Register(
        "Jelly", [](host::Scene& scene) { return MakeJelly(scene, "Jelly", 2); }, "Blockers");
    content.Register("Jam", MakeJam, "Blockers");
    RegisterBlockerTemplates(content);
}

}  // namespace Zarvo
