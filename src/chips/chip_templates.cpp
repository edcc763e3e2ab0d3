/*
 * Assembles the objects from which chips and score bubbles are made and registers a factory for
 * each under its name. MakeChip gives every chip the same build: a root carrying the behaviour and
 * a child carrying the picture, with the logic component as the part that varies by type. Clips
 * are stored on the Chip as data, and Chip::AnimationInitialize hands them to the player when the
 * chip wakes. Burst and power-up templates are registered through their own helpers.
 */
#include "chips/chip_templates.hpp"

#include "chips/burst_effect.hpp"
#include "chips/chip.hpp"
#include "chips/chip_animation_event.hpp"
#include "chips/chip_clips.hpp"
#include "chips/particle_effect.hpp"
#include "chips/powerup_templates.hpp"
#include "chips/score_bubble.hpp"
#include "chips/simple_chip.hpp"
#include "chips/stone_chip.hpp"
#include "chips/sugar_chip.hpp"
#include "host/animation.hpp"
#include "host/node.hpp"
#include "host/render.hpp"
#include "host/scene.hpp"
#include "services/content_assistant.hpp"

#include <array>
#include <string>

namespace Zarvo {

namespace {

// Serves both as the child's name and as the path in the chip clips; the two must agree or the
// clips would find nothing to animate.
constexpr const char* kSprite = "Sprite";
constexpr host::Vector2 kChipSize{0.62f, 0.62f};

// Indexed by colour id, so the order must match Chip::chipTypes.
constexpr std::array<const char*, 6> kChipSprites{"chip_red",    "chip_green",  "chip_blue",
                                                  "chip_yellow", "chip_purple", "chip_orange"};

// The picture sits on a child so that clips can scale and turn it while the root's transform stays
// free for motion.
void AddPicture(host::Node& root, const std::string& sprite, host::Vector2 size,
                const std::string& layer, int order) {
    host::Node* picture = root.CreateChild(kSprite);
    auto* sr = picture->AddComponent<host::SpriteRenderer>();
    sr->sprite = sprite;
    sr->size = size;
    sr->sorting = {layer, order};
}

// The Chip comes first so that, when the object wakes, the logic components find it.
template <class Logic>
host::Node* MakeChip(host::Scene& scene, const std::string& name, const std::string& sprite,
                     std::int32_t id, bool destroyingClip, bool stone) {
    host::Node* root = ContentAssistant::NewTemplateRoot(scene, name);
    AddPicture(*root, sprite, kChipSize, "Chips", 0);
    auto* chip = root->AddComponent<Chip>();
    chip->id = id;
    // The entry name is the key that Chip::Play looks up, here the one Awake asks for.
    chip->clips_serialized.emplace_back("Awake", ChipClips::Awake(kSprite));
    chip->clips_serialized.emplace_back("Hit", ChipClips::Hit(kSprite));
    chip->clips_serialized.emplace_back("Flashing", ChipClips::Flashing(kSprite));
    // Sugar is built without this clip, so playing "Destroying" on it through Chip::Play does
    // nothing.
    if (destroyingClip) {
        chip->clips_serialized.emplace_back("Destroying", stone
                                                              ? ChipClips::StoneDestroying(kSprite)
                                                              : ChipClips::Destroying(kSprite));
    }
    // Chip::Awake looks up both the logic and the Animation on this object, so all of them must be
    // attached before it wakes.
    root->AddComponent<Logic>();
    root->AddComponent<host::Animation>();
    root->AddComponent<ChipAnimationEvent>();
    return root;
}

host::Node* MakeScoreBubble(host::Scene& scene) {
    host::Node* root = ContentAssistant::NewTemplateRoot(scene, "ScoreBubble");
    host::Node* label = root->CreateChild("Text");
    auto* text = label->AddComponent<host::TextRenderer>();
    text->height = 0.32f;
    text->color = {1.0f, 0.97f, 0.88f, 1.0f};
    text->sorting = {"Effects", 10};
    auto* anim = root->AddComponent<host::Animation>();
    // There is no Chip here to register clips on waking, so the clip goes straight to the player.
    // Its path must match the child named above.
    anim->AddClip(ChipClips::ScoreRise("Text"));
    root->AddComponent<ScoreBubble>();
    return root;
}

}  // namespace

void RegisterChipTemplates(ContentAssistant& content) {
    for (std::int32_t id = 0; id < 6; ++id) {
        // Id 3, for example, gives "SimpleChipYellow" with the sprite "chip_yellow".
        const std::string name = "SimpleChip" + std::string(Chip::chipTypes[id]);
        const std::string sprite = kChipSprites[static_cast<std::size_t>(id)];
        content.Register(
            name,
            [name, sprite, id](host::Scene& scene) {
                return MakeChip<SimpleChip>(scene, name, sprite, id, true, false);
            },
            "Chips");
    }
    content.Register(
        "Stone",
        [](host::Scene& scene) {
            // Being uncoloured keeps a stone out of matches and out of the colour counts.
            return MakeChip<StoneChip>(scene, "Stone", "stone", Chip::uncoloredId, true, true);
        },
        "Chips");
    content.Register(
        "Sugar",
        [](host::Scene& scene) {
            return MakeChip<SugarChip>(scene, "Sugar", "sugar_drop", Chip::uncoloredId, false,
                                       false);
        },
        "Chips");
    RegisterBurstEffect(content, "StoneCrush",
                        {"particle_dot", {0.62f, 0.6f, 0.57f, 1.0f}, 10, 2.2f, 0.13f, 6.0f});
    content.Register("ScoreBubble", MakeScoreBubble, "Effects");
    RegisterPowerupTemplates(content);
}

}  // namespace Zarvo
