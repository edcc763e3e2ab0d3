/*
 * Builds the template nodes for the colour power-ups and for the bolt drawn between chips.
 * RegisterColorBombTemplates hands over the maker functions; the two per-colour makers receive a
 * name and a colour id. Both let MakeOrb build the sprites, add the chip, its clips and the bomb
 * component, and call FinishChip last. ColorBomb plays "Destroying" by name and waits for it to
 * end, so that clip's name and length affect its timing.
 */
#include "chips/color_bomb_templates.hpp"

#include "chips/chip.hpp"
#include "chips/chip_clips.hpp"
#include "chips/color_bomb.hpp"
#include "chips/lightning.hpp"
#include "chips/powerup_parts.hpp"
#include "chips/score_bubble.hpp"
#include "chips/ultra_color_bomb.hpp"
#include "host/animation.hpp"
#include "host/node.hpp"
#include "host/render.hpp"
#include "host/scene.hpp"
#include "services/content_assistant.hpp"

#include <array>
#include <string>

namespace Zarvo {

namespace {

using host::AnimationClip;
using host::AnimationTrack;
using host::Color;
using host::Ease;
using host::Vector3;
using namespace PowerupParts;

constexpr Color kUltraGlow{1.0f, 0.95f, 0.8f, 1.0f};

Vector3 S(float s) {
    return {s, s, 1.0f};
}

Color Alpha(float a) {
    return {1.0f, 1.0f, 1.0f, a};
}

// Overwrites the track's path with the picture child, so callers leave it unset.
AnimationClip Make(const std::string& name, float length, AnimationTrack track) {
    AnimationClip clip;
    clip.name = name;
    clip.length = length;
    track.path = kSprite;
    clip.tracks.push_back(std::move(track));
    return clip;
}

// The orb gathers its charge with a slow turn while the bolts go out, then collapses.
AnimationClip ColorBombDestroying() {
    AnimationTrack t;
    t.rotation = {{0.0f, 0.0f, Ease::InOut}, {0.6f, 240.0f}};
    t.scale = {{0.0f, S(1.0f), Ease::Out},
               {0.2f, S(1.18f), Ease::InOut},
               {0.42f, S(1.1f), Ease::In},
               {0.6f, S(0.0f)}};
    // Stays opaque until 0.42 s, when the final shrink begins, so the fade and the collapse run
    // together and end with the clip at 0.6 s.
    t.tint = {{0.0f, Alpha(1.0f)}, {0.42f, Alpha(1.0f), Ease::In}, {0.6f, Alpha(0.0f)}};
    // ColorBomb::Destroying may outlast this clip: ten targets take 0.3 + 0.1 + 0.2 + 0.1 = 0.7 s,
    // so the orb has vanished before the bomb is done.
    return Make("Destroying", 0.6f, std::move(t));
}

// Landing squash and the flare that starts its strike: the same short pulse.
AnimationClip UltraHit() {
    AnimationTrack t;
    // Scale and rotation end where they began, so the pulse leaves the picture at rest.
    t.scale = {{0.0f, S(1.0f), Ease::Out},
               {0.12f, S(1.22f), Ease::InOut},
               {0.25f, S(0.95f), Ease::InOut},
               {0.35f, S(1.0f)}};
    t.rotation = {{0.0f, 0.0f, Ease::Out}, {0.12f, -15.0f, Ease::InOut}, {0.35f, 0.0f}};
    return Make("Hit", 0.35f, std::move(t));
}

AnimationClip UltraDestroying() {
    AnimationTrack t;
    t.scale = {{0.0f, S(1.0f), Ease::Out}, {0.15f, S(1.5f), Ease::In}, {0.4f, S(0.0f)}};
    t.tint = {{0.0f, Alpha(1.0f)}, {0.15f, Alpha(1.0f), Ease::In}, {0.4f, Alpha(0.0f)}};
    return Make("Destroying", 0.4f, std::move(t));
}

// The orb on the "Sprite" child, a halo behind it, and optionally a small chip of its colour
// in its core so the player sees which colour it takes.
host::Node* MakeOrb(host::Scene& scene, const std::string& name, const std::string& orb, float size,
                    Color glow, const char* core) {
    host::Node* root = ContentAssistant::NewTemplateRoot(scene, name);
    host::SpriteRenderer* picture = AddSprite(*root, kSprite, orb, {size, size}, 0);
    // Halo and core hang under the picture, so the clips that scale and turn it carry them along.
    // For a size of 0.66 the halo gets 0.858 and sorts behind at -1, and the core gets about 0.224
    // and sorts in front at 1.
    host::Node& body = picture->node();
    AddSprite(body, "Glow", "powerup_glow", {size * 1.3f, size * 1.3f}, -1)->color = glow;
    if (core) AddSprite(body, "Core", core, {size * 0.34f, size * 0.34f}, 1);
    return root;
}

host::Node* MakeColorBomb(host::Scene& scene, const std::string& name, std::int32_t id) {
    const auto index = static_cast<std::size_t>(id);
    // The id is used as an index unchecked, so it must lie within ScoreBubble::colors. The same
    // colour goes to the halo and to the bolts.
    const Color bright = ScoreBubble::colors[index];
    host::Node* root = MakeOrb(scene, name, "color_bomb", 0.66f, bright, ChipSprite(id));
    Chip* chip = AddChip(*root, id, true);
    chip->clips_serialized.emplace_back("Hit", ChipClips::Hit(kSprite));
    chip->clips_serialized.emplace_back("Destroying", ColorBombDestroying());
    root->AddComponent<ColorBomb>()->color = bright;
    FinishChip(*root);
    return root;
}

host::Node* MakeUltraColorBomb(host::Scene& scene, const std::string& name, std::int32_t id) {
    // Its colour only matters to the combinations, so every colour looks the same.
    host::Node* root = MakeOrb(scene, name, "ultra_color_bomb", 0.74f, kUltraGlow, nullptr);
    Chip* chip = AddChip(*root, id, true);
    chip->clips_serialized.emplace_back("Hit", UltraHit());
    chip->clips_serialized.emplace_back("Destroying", UltraDestroying());
    root->AddComponent<UltraColorBomb>();
    FinishChip(*root);
    return root;
}

host::Node* MakeLightning(host::Scene& scene) {
    host::Node* root = ContentAssistant::NewTemplateRoot(scene, "Lightning");
    auto* line = root->AddComponent<host::LineRenderer>();
    line->width = 0.07f;
    AnimationClip fade;
    fade.name = "LightningFadeOut";
    fade.length = 0.2f;
    AnimationTrack t;
    // The line sits on the root, so unlike the orb clips this track gets no child path.
    t.tint = {{0.0f, Color::white(), Ease::In}, {0.2f, Alpha(0.0f)}};
    fade.tracks.push_back(std::move(t));
    root->AddComponent<host::Animation>()->AddClip(std::move(fade));
    auto* bolt = root->AddComponent<Lightning>();
    bolt->sortingLayer = "Effects";
    bolt->sortingOrder = 2;
    return root;
}

}  // namespace

void RegisterColorBombTemplates(ContentAssistant& content) {
    RegisterPerColour(content, "ColorBomb", MakeColorBomb);
    RegisterPerColour(content, "UltraColorBomb", MakeUltraColorBomb);
    // One template serves every colour, since CreateLightning is given the colour of each bolt.
    content.Register("Lightning", MakeLightning, "Effects");
}

}  // namespace Zarvo
