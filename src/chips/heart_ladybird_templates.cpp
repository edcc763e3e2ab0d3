#include "chips/heart_ladybird_templates.hpp"

#include "chips/chip.hpp"
#include "chips/chip_animation_event.hpp"
#include "chips/chip_clips.hpp"
#include "chips/ladybird.hpp"
#include "chips/rainbow_heart.hpp"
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

constexpr const char* kSprite = "Sprite";
constexpr host::Vector2 kChipSize{0.62f, 0.62f};
constexpr std::array<const char*, 6> kChipSprites{"chip_red",    "chip_green",  "chip_blue",
                                                  "chip_yellow", "chip_purple", "chip_orange"};
// Shell tints that read as the chip colours.
constexpr std::array<Color, 6> kShellTints{{{0.93f, 0.25f, 0.30f, 1.0f},
                                            {0.35f, 0.78f, 0.28f, 1.0f},
                                            {0.22f, 0.55f, 0.96f, 1.0f},
                                            {1.00f, 0.80f, 0.15f, 1.0f},
                                            {0.66f, 0.38f, 0.92f, 1.0f},
                                            {1.00f, 0.55f, 0.14f, 1.0f}}};

host::Node* AddSprite(host::Node& parent, const std::string& name, const std::string& sprite,
                      host::Vector2 size, int order) {
    host::Node* child = parent.CreateChild(name);
    auto* sr = child->AddComponent<host::SpriteRenderer>();
    sr->sprite = sprite;
    sr->size = size;
    sr->sorting = {"Chips", order};
    return child;
}

Vector3 S(float k) {
    return {k, k, 1.0f};
}

AnimationClip Loop(const std::string& name, float length, AnimationTrack track) {
    AnimationClip clip;
    clip.name = name;
    clip.length = length;
    clip.wrap = host::WrapMode::Loop;
    clip.tracks.push_back(std::move(track));
    return clip;
}

// While the branches run the heart beats.
AnimationClip Match() {
    AnimationTrack t;
    t.path = kSprite;
    t.scale = {{0.0f, S(1.0f), Ease::Out},
               {0.12f, S(1.25f), Ease::InOut},
               {0.24f, S(1.08f), Ease::InOut},
               {0.32f, S(1.2f), Ease::InOut},
               {0.4f, S(1.0f)}};
    return Loop("Match", 0.4f, std::move(t));
}

// Lifted off the board, it flutters.
AnimationClip Flying() {
    AnimationTrack t;
    t.path = kSprite;
    t.scale = {{0.0f, S(1.18f), Ease::InOut},
               {0.08f, {1.28f, 1.1f, 1.0f}, Ease::InOut},
               {0.16f, S(1.18f)}};
    return Loop("Flying", 0.16f, std::move(t));
}

Chip* AddChip(host::Node& root, std::int32_t id) {
    auto* chip = root.AddComponent<Chip>();
    chip->id = id;
    chip->clips_serialized.emplace_back("Awake", ChipClips::Awake(kSprite));
    chip->clips_serialized.emplace_back("Hit", ChipClips::Hit(kSprite));
    chip->clips_serialized.emplace_back("Flashing", ChipClips::Flashing(kSprite));
    chip->clips_serialized.emplace_back("Destroying", ChipClips::Destroying(kSprite));
    return chip;
}

host::Node* MakeRainbowHeart(host::Scene& scene, const std::string& name, std::int32_t id) {
    host::Node* root = ContentAssistant::NewTemplateRoot(scene, name);
    host::Node* picture =
        AddSprite(*root, kSprite, kChipSprites[static_cast<std::size_t>(id)], kChipSize, 0);
    AddSprite(*picture, "Glow", "powerup_glow", {0.78f, 0.78f}, -1);
    AddSprite(*picture, "Symbol", "rainbow_heart", {0.56f, 0.56f}, 1);
    Chip* chip = AddChip(*root, id);
    chip->clips_serialized.emplace_back("Match", Match());
    root->AddComponent<RainbowHeart>();
    root->AddComponent<host::Animation>();
    root->AddComponent<ChipAnimationEvent>();
    return root;
}

host::Node* MakeLadybird(host::Scene& scene, const std::string& name, std::int32_t id) {
    host::Node* root = ContentAssistant::NewTemplateRoot(scene, name);
    host::Node* picture = root->CreateChild(kSprite);
    AddSprite(*picture, "Glow", "powerup_glow", {0.78f, 0.78f}, -1);
    host::Node* body = AddSprite(*picture, "LadybirdBody", "ladybird", {0.66f, 0.66f}, 0);
    host::Node* shell = AddSprite(*body, "Shell", "ladybird_shell", {0.66f, 0.66f}, 1);
    shell->GetComponent<host::SpriteRenderer>()->color = kShellTints[static_cast<std::size_t>(id)];
    Chip* chip = AddChip(*root, id);
    chip->clips_serialized.emplace_back("Flying", Flying());
    auto* ladybird = root->AddComponent<Ladybird>();
    ladybird->directionSprite = body;
    root->AddComponent<host::Animation>();
    root->AddComponent<ChipAnimationEvent>();
    return root;
}

}  // namespace

void RegisterHeartLadybirdTemplates(ContentAssistant& content) {
    for (std::int32_t id = 0; id < 6; ++id) {
        const std::string colour(Chip::chipTypes[static_cast<std::size_t>(id)]);
        const std::string heart = "RainbowHeart" + colour;
        content.Register(
            heart, [heart, id](host::Scene& scene) { return MakeRainbowHeart(scene, heart, id); },
            "Chips");
        const std::string ladybird = "Ladybird" + colour;
        content.Register(
            ladybird,
            [ladybird, id](host::Scene& scene) { return MakeLadybird(scene, ladybird, id); },
            "Chips");
    }
}

}  // namespace Zarvo
