/*
 * Builds the inactive prototypes from which the content pool makes blockers, and registers the
 * bursts shown when they break. Each prototype is a root with its behaviour and a child that
 * carries the picture. Clips and effects are tied to the behaviours by name alone, so a name
 * changed here must also change where it is played or requested.
 */
#include "chips/blocker_templates.hpp"

#include "chips/block.hpp"
#include "chips/branch.hpp"
#include "chips/burst_effect.hpp"
#include "chips/chip_clips.hpp"
#include "chips/particle_effect.hpp"
#include "chips/weed.hpp"
#include "host/animation.hpp"
#include "host/node.hpp"
#include "host/render.hpp"
#include "host/scene.hpp"
#include "services/content_assistant.hpp"

#include <string>

namespace Zarvo {

namespace {

// Clips find the picture by this child name, so AddPicture and the clip builders must share it.
constexpr const char* kSprite = "Sprite";
constexpr float kCell = 0.7f;

void AddPicture(host::Node& root, const std::string& sprite, float size, int order) {
    auto* sr = root.CreateChild(kSprite)->AddComponent<host::SpriteRenderer>();
    sr->sprite = sprite;
    sr->size = {size, size};
    sr->sorting = {"Blocks", order};
}

host::Node* MakeBlock(host::Scene& scene) {
    host::Node* root = ContentAssistant::NewTemplateRoot(scene, "Block");
    // 0.7 * 0.96 = 0.672, slightly smaller than the cell, which leaves a thin gap between
    // neighbouring crates.
    AddPicture(*root, "block_1", kCell * 0.96f, 0);
    auto* anim = root->AddComponent<host::Animation>();
    anim->AddClip(ChipClips::Wobble("BlockCrush", kSprite));
    anim->AddClip(ChipClips::Vanish("BlockDestroy", kSprite));
    auto* block = root->AddComponent<Block>();
    // Ordered by layers left: Block shows entry `level - 1`, so block_1 is the last layer.
    block->sprites = {"block_1", "block_2", "block_3"};
    block->crush_effect = "BlockCrushEffect";
    return root;
}

// Drawn over the chip it holds; the whole object turns, so the twigs differ cell to cell.
host::Node* MakeBranch(host::Scene& scene) {
    host::Node* root = ContentAssistant::NewTemplateRoot(scene, "Branch");
    // Order 5 puts the cage above the crate and weed pictures, which use 0 in the same sorting
    // layer.
    AddPicture(*root, "branch", kCell, 5);
    root->AddComponent<Branch>();
    return root;
}

host::Node* MakeWeed(host::Scene& scene) {
    host::Node* root = ContentAssistant::NewTemplateRoot(scene, "Weed");
    AddPicture(*root, "weed", kCell * 0.96f, 0);
    auto* anim = root->AddComponent<host::Animation>();
    anim->AddClip(ChipClips::Awake(kSprite));
    anim->AddClip(ChipClips::Vanish("JellyDestroy", kSprite));
    // Must equal the name registered below for the weed's burst; the crate's effect is matched the
    // same way.
    root->AddComponent<Weed>()->crush_effect = "WeedCrushEffect";
    return root;
}

}  // namespace

void RegisterBlockerTemplates(ContentAssistant& content) {
    content.Register("Block", MakeBlock, "Blockers");
    content.Register("Branch", MakeBranch, "Blockers");
    content.Register("Weed", MakeWeed, "Blockers");
    // Wood splinters, twigs, leaves and a jelly splash.
    RegisterBurstEffect(content, "BlockCrushEffect",
                        {"particle_dot", {0.72f, 0.52f, 0.3f, 1.0f}, 12, 2.4f, 0.14f, 6.0f});
    // Branch::BlockCrush asks for this name directly, so MakeBranch sets no effect field.
    RegisterBurstEffect(content, "BranchCrush",
                        {"particle_dot", {0.55f, 0.4f, 0.24f, 1.0f}, 9, 2.0f, 0.11f, 5.0f});
    RegisterBurstEffect(content, "WeedCrushEffect",
                        {"particle_dot", {0.36f, 0.66f, 0.3f, 1.0f}, 10, 1.8f, 0.12f, 3.0f});
    RegisterBurstEffect(content, "JellyCrushEffect",
                        {"spark", {0.95f, 0.7f, 0.85f, 0.9f}, 8, 1.6f, 0.16f, 1.0f});
}

}  // namespace Zarvo
