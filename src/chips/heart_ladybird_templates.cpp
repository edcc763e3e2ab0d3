/*
 * Builds the template nodes of the rainbow heart and the ladybird for each colour.
 * RegisterHeartLadybirdTemplates passes the two makers on, and each receives a name and a colour
 * id. A maker lays out the sprites under the "Sprite" child, adds the chip with its looping clip
 * and the power-up's component, and calls FinishChip last. Match and Flying animate that child, so
 * whatever hangs beneath it moves along.
 */
#include "chips/heart_ladybird_templates.hpp"

#include "chips/chip.hpp"
#include "chips/chip_clips.hpp"
#include "chips/ladybird.hpp"
#include "chips/powerup_parts.hpp"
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
using namespace PowerupParts;

// Shell tints that read as the chip colours.
constexpr std::array<Color, 6> kShellTints{{{0.93f, 0.25f, 0.30f, 1.0f},
                                            {0.35f, 0.78f, 0.28f, 1.0f},
                                            {0.22f, 0.55f, 0.96f, 1.0f},
                                            {1.00f, 0.80f, 0.15f, 1.0f},
                                            {0.66f, 0.38f, 0.92f, 1.0f},
                                            {1.00f, 0.55f, 0.14f, 1.0f}}};

Vector3 S(float k) {
    return {k, k, 1.0f};
}

// Leaves the track's path to the caller. Since the clip repeats, the first and last keys must
// agree or the picture would jump at each turn.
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
    // The flutter starts and ends at 1.18, so the insect stays enlarged in flight; halfway it is
    // stretched to 1.28 wide and 1.1 high.
    t.scale = {{0.0f, S(1.18f), Ease::InOut},
               {0.08f, {1.28f, 1.1f, 1.0f}, Ease::InOut},
               {0.16f, S(1.18f)}};
    return Loop("Flying", 0.16f, std::move(t));
}

host::Node* MakeRainbowHeart(host::Scene& scene, const std::string& name, std::int32_t id) {
    host::Node* root = ContentAssistant::NewTemplateRoot(scene, name);
    host::Node* picture = &AddSprite(*root, kSprite, ChipSprite(id), kChipSize, 0)->node();
    AddSprite(*picture, "Glow", "powerup_glow", {0.78f, 0.78f}, -1);
    AddSprite(*picture, "Symbol", "rainbow_heart", {0.56f, 0.56f}, 1);
    Chip* chip = AddChip(*root, id);
    chip->clips_serialized.emplace_back("Match", Match());
    root->AddComponent<RainbowHeart>();
    FinishChip(*root);
    return root;
}

host::Node* MakeLadybird(host::Scene& scene, const std::string& name, std::int32_t id) {
    host::Node* root = ContentAssistant::NewTemplateRoot(scene, name);
    // This node carries no picture of its own. The flutter scales it, while the body one level
    // down is what Ladybird gets as directionSprite, so the clip does not write to that node.
    host::Node* picture = root->CreateChild(kSprite);
    AddSprite(*picture, "Glow", "powerup_glow", {0.78f, 0.78f}, -1);
    host::Node* body = &AddSprite(*picture, "LadybirdBody", "ladybird", {0.66f, 0.66f}, 0)->node();
    // The id picks one of six tints without a check, so it must be 0 to 5. The shell is a child of
    // the body and moves with it.
    AddSprite(*body, "Shell", "ladybird_shell", {0.66f, 0.66f}, 1)->color =
        kShellTints[static_cast<std::size_t>(id)];
    Chip* chip = AddChip(*root, id);
    chip->clips_serialized.emplace_back("Flying", Flying());
    auto* ladybird = root->AddComponent<Ladybird>();
    ladybird->directionSprite = body;
    FinishChip(*root);
    return root;
}

}  // namespace

void RegisterHeartLadybirdTemplates(ContentAssistant& content) {
    RegisterPerColour(content, "RainbowHeart", MakeRainbowHeart);
    RegisterPerColour(content, "Ladybird", MakeLadybird);
}

}  // namespace Zarvo
