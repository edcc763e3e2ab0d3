/*
 * Builds the power-up chips and their visual effects and hands the builders to ContentAssistant.
 * The bombs share MakeBody, then take AddChip, their own logic component and FinishChip in that
 * order. The effects start from an empty root and get sparks plus a ParticleEffect, and the larger
 * ones also get an Animation with growing, fading shapes. Clip length and spark timing are tied
 * together, because the particle system's duration and lifetime decide when the effect is removed.
 */
#include "chips/powerup_templates.hpp"

#include "chips/chip.hpp"
#include "chips/chip_animation_event.hpp"
#include "chips/chip_clips.hpp"
#include "chips/color_bomb_templates.hpp"
#include "chips/cross_bomb.hpp"
#include "chips/heart_ladybird_templates.hpp"
#include "chips/particle_effect.hpp"
#include "chips/powerup_parts.hpp"
#include "chips/simple_bomb.hpp"
#include "grid/utils.hpp"
#include "host/animation.hpp"
#include "host/node.hpp"
#include "host/render.hpp"
#include "host/scene.hpp"
#include "services/content_assistant.hpp"

#include <array>
#include <string>
#include <vector>

namespace Zarvo {

namespace {

using host::AnimationClip;
using host::AnimationTrack;
using host::Color;
using host::Vector3;
using Utils::Side;
using namespace PowerupParts;

// The coloured chip with the symbol over it and the glow behind, as one "Sprite" child so the
// chip clips move all three together.
host::Node* MakeBody(host::Scene& scene, const std::string& name, std::int32_t id,
                     const std::string& symbol) {
    host::Node* root = ContentAssistant::NewTemplateRoot(scene, name);
    AddSprite(*root, kSprite, ChipSprite(id), kChipSize, 0);
    // AddSprite returns the renderer, not the node, so the new child is looked up by name to hang
    // the glow and symbol under it. Their orders -1 and 1 put them on either side of the chip's 0.
    host::Node* picture = root->FindChild(kSprite);
    AddSprite(*picture, "Glow", "powerup_glow", {0.78f, 0.78f}, -1);
    AddSprite(*picture, "Symbol", symbol, {0.5f, 0.5f}, 1);
    return root;
}

host::Node* MakeSimpleBomb(host::Scene& scene, const std::string& name, std::int32_t id) {
    host::Node* root = MakeBody(scene, name, id, "bomb");
    AddChip(*root, id);
    root->AddComponent<SimpleBomb>();
    FinishChip(*root);
    return root;
}

// One kind of line-firing bomb. `type` is used both as the prefix of the template names and as the
// value stored in CrossBomb::type, so the two agree.
struct CrossKind {
    const char* type;
    const char* symbol;
    std::vector<Side> sides;
};

// The glints at the arm tips; the bomb drops the ones it does not fire along.
void AddArms(host::Node& root) {
    constexpr std::array<std::pair<Side, const char*>, 4> arms{{{Side::Left, "SideLeft"},
                                                                {Side::Right, "SideRight"},
                                                                {Side::Top, "SideTop"},
                                                                {Side::Bottom, "SideBottom"}}};
    for (const auto& [side, name] : arms) {
        // Order 2 draws the glint above the symbol, which has order 1.
        AddSprite(root, name, "spark", {0.22f, 0.22f}, 2);
        const Utils::int2 o = Utils::Utils::SideOffset(side);
        // The side's grid offset is scaled to world units: an offset of (-1, 0) puts the glint at
        // (-0.24, 0).
        root.FindChild(name)->localPosition = {0.24f * static_cast<float>(o.x),
                                               0.24f * static_cast<float>(o.y), 0.0f};
    }
}

host::Node* MakeCrossBomb(host::Scene& scene, const std::string& name, std::int32_t id,
                          const CrossKind& kind) {
    host::Node* root = MakeBody(scene, name, id, kind.symbol);
    // The arms become direct children of the root, beside the picture child and not under it.
    AddArms(*root);
    AddChip(*root, id);
    auto* bomb = root->AddComponent<CrossBomb>();
    bomb->type = kind.type;
    bomb->sides = kind.sides;
    FinishChip(*root);
    return root;
}

// Starts a clip with no tracks; the callers push theirs before handing it to an Animation.
AnimationClip Clip(const std::string& name, float length) {
    AnimationClip clip;
    clip.name = name;
    clip.length = length;
    return clip;
}

// A track that scales the node at `path` over the whole length, easing out, and fades it near the
// end. The tint is held for the first 60 percent: with a length of 0.7 it stays full until 0.42,
// then its alpha falls to 0 at 0.7. The last key repeats the red, green and blue so that only the
// alpha changes.
AnimationTrack Grow(const std::string& path, Vector3 from, Vector3 to, float length, Color tint) {
    AnimationTrack t;
    t.path = path;
    t.scale = {{0.0f, from, host::Ease::Out}, {length, to}};
    t.tint = {{0.0f, tint}, {length * 0.6f, tint}, {length, {tint.r, tint.g, tint.b, 0.0f}}};
    return t;
}

host::ParticleSystem* AddSparks(host::Node& root, Color color, float speed, int burst,
                                float duration) {
    auto* ps = root.AddComponent<host::ParticleSystem>();
    ps->sprite = "spark";
    ps->color = color;
    ps->duration = duration;
    // The effects with a clip subtract this 0.5 from their length to get the duration, so the
    // values must change together.
    ps->startLifetime = 0.5f;
    ps->startSpeed = speed;
    ps->startSize = 0.16f;
    ps->gravity = 1.5f;
    ps->burst = burst;
    return ps;
}

// kWarm colours the effects of simple bombs alone, kPale those in which a cross bomb takes part.
constexpr Color kWarm{1.0f, 0.85f, 0.55f, 1.0f};
constexpr Color kPale{0.85f, 0.95f, 1.0f, 1.0f};

// Sparks alone: a duration of 0.1 plus the 0.5 lifetime gives about 0.6 seconds before removal.
host::Node* MakeCrush(host::Scene& scene, const std::string& name, Color color, int burst) {
    host::Node* root = ContentAssistant::NewTemplateRoot(scene, name);
    AddSparks(*root, color, 3.5f, burst, 0.1f);
    root->AddComponent<ParticleEffect>();
    return root;
}

// A ring that swells over the hit area while sparks fly; the particle effect removes it
// after the ring has faded.
host::Node* MakeRingEffect(host::Scene& scene, const std::string& name, float radius, float length,
                           Color color) {
    host::Node* root = ContentAssistant::NewTemplateRoot(scene, name);
    AddSprite(*root, "Ring", "powerup_glow", {1.0f, 1.0f}, 5, "Effects");
    auto* anim = root->AddComponent<host::Animation>();
    AnimationClip clip = Clip(name, length);
    // The ring sprite is one unit wide, so its scale equals its diameter: a radius of 3.5 ends at
    // scale 7.
    clip.tracks.push_back(
        Grow("Ring", {0.3f, 0.3f, 1.0f}, {2.0f * radius, 2.0f * radius, 1.0f}, length, color));
    anim->AddClip(std::move(clip));
    // Duration plus the 0.5 lifetime equals the clip length, so removal falls due as the ring
    // finishes: 0.7 gives 0.2 + 0.5. A length of 0.5 or less would leave no positive duration.
    AddSparks(*root, color, 5.0f, 24, length - 0.5f);
    root->AddComponent<ParticleEffect>();
    return root;
}

host::Node* MakeSimpleCrossMixEffect(host::Scene& scene) {
    const std::string name = "SimpleCrossMixEffect";
    const float length = 0.7f;
    host::Node* root = ContentAssistant::NewTemplateRoot(scene, name);
    AnimationClip clip = Clip(name, length);
    constexpr std::array<std::pair<Side, const char*>, 4> waves{{{Side::Left, "WaveLeft"},
                                                                 {Side::Right, "WaveRight"},
                                                                 {Side::Top, "WaveTop"},
                                                                 {Side::Bottom, "WaveBottom"}}};
    for (const auto& [side, wave] : waves) {
        // A beam three cells wide, its root at the bomb, stretching out to the board edge.
        host::Node* beam = root->CreateChild(wave);
        // The beam is laid out along its own y axis, hence the 90 degrees taken off: a side whose
        // angle is 90 needs no turn.
        beam->localRotation = static_cast<float>(Utils::Utils::SideToAngle(side) - 90);
        host::Node* body = beam->CreateChild("Beam");
        // A sprite 8 long centred at 4 covers 0 to 8 along the beam, which keeps its near end on
        // the pivot. Centred at 0, it would stretch both ways.
        body->localPosition = {0.0f, 4.0f, 0.0f};
        auto* sr = body->AddComponent<host::SpriteRenderer>();
        sr->sprite = "lightning_glow";
        sr->size = {2.4f, 8.0f};
        sr->sorting = {"Effects", 4};
        // The track scales the pivot, not the sprite below it, so the length grows outward from 0
        // to 8 while the width goes from 0.72 to 2.4.
        clip.tracks.push_back(
            Grow(std::string(wave), {0.3f, 0.0f, 1.0f}, {1.0f, 1.0f, 1.0f}, length, kPale));
    }
    auto* anim = root->AddComponent<host::Animation>();
    // The clip is moved away here, so all four wave tracks have to be in it by now.
    anim->AddClip(std::move(clip));
    AddSparks(*root, kPale, 4.0f, 16, length - 0.5f);
    root->AddComponent<ParticleEffect>();
    return root;
}

}  // namespace

void RegisterPowerupTemplates(ContentAssistant& content) {
    const std::vector<CrossKind> crosses{
        {"CrossBomb", "cross", {Side::Left, Side::Right, Side::Top, Side::Bottom}},
        {"HorizontalBomb", "line_h", {Side::Left, Side::Right}},
        {"VerticalBomb", "line_v", {Side::Top, Side::Bottom}},
    };
    RegisterPerColour(content, "SimpleBomb", MakeSimpleBomb);
    for (const CrossKind& kind : crosses) {
        // `kind` is captured by copy because `crosses` is local and ends with this function, while
        // the builder may be called later.
        RegisterPerColour(content, kind.type,
                          [kind](host::Scene& scene, const std::string& name, std::int32_t id) {
                              return MakeCrossBomb(scene, name, id, kind);
                          });
    }
    // The name appears twice, as the registered key and as the name of the root and its clip; keep
    // both the same.
    content.Register(
        "SimpleMixEffect",
        [](host::Scene& scene) {
            return MakeRingEffect(scene, "SimpleMixEffect", 3.5f, 0.7f, kWarm);
        },
        "Effects");
    content.Register("SimpleCrossMixEffect", MakeSimpleCrossMixEffect, "Effects");
    content.Register(
        "CrossMixEffect",
        [](host::Scene& scene) {
            return MakeRingEffect(scene, "CrossMixEffect", 5.0f, 0.8f, kPale);
        },
        "Effects");
    content.Register(
        "BombCrushEffect",
        [](host::Scene& scene) { return MakeCrush(scene, "BombCrushEffect", kWarm, 18); },
        "Effects");
    content.Register(
        "CrossBombCrushEffect",
        [](host::Scene& scene) { return MakeCrush(scene, "CrossBombCrushEffect", kPale, 12); },
        "Effects");
    // The remaining power-ups register their templates with the same ContentAssistant.
    RegisterColorBombTemplates(content);
    RegisterHeartLadybirdTemplates(content);
}

}  // namespace Zarvo
