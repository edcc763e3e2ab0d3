/*
 * Builds a power-up object in steps: a drawn child, a Chip with its list of clips, then the clip
 * player and event relay. A builder adds its own logic component between AddChip and FinishChip,
 * so the components end up on the root in call order. RegisterPerColour turns one such builder
 * into six templates that differ only in name and colour id.
 */
#include "chips/powerup_parts.hpp"

#include "chips/chip.hpp"
#include "chips/chip_animation_event.hpp"
#include "chips/chip_clips.hpp"
#include "host/animation.hpp"
#include "host/node.hpp"
#include "host/render.hpp"
#include "services/content_assistant.hpp"

#include <algorithm>
#include <array>

namespace Zarvo::PowerupParts {

const char* ChipSprite(std::int32_t id) {
    static constexpr std::array<const char*, 6> sprites{
        "chip_red", "chip_green", "chip_blue", "chip_yellow", "chip_purple", "chip_orange"};
    // Clamping keeps the index inside the table: -1 gives "chip_red" and 9 gives "chip_orange".
    return sprites[static_cast<std::size_t>(std::clamp(id, 0, 5))];
}

host::SpriteRenderer* AddSprite(host::Node& parent, const std::string& name,
                                const std::string& sprite, host::Vector2 size, int order,
                                const std::string& layer) {
    host::Node* child = parent.CreateChild(name);
    auto* sr = child->AddComponent<host::SpriteRenderer>();
    sr->sprite = sprite;
    sr->size = size;
    sr->sorting = {layer, order};
    return sr;
}

Chip* AddChip(host::Node& root, std::int32_t id, bool ownHitAndDestroying) {
    auto* chip = root.AddComponent<Chip>();
    chip->id = id;
    chip->clips_serialized.emplace_back("Awake", ChipClips::Awake(kSprite));
    // A kind that brings its own "Hit" and "Destroying" gets only "Awake" and "Flashing" here.
    if (!ownHitAndDestroying) chip->clips_serialized.emplace_back("Hit", ChipClips::Hit(kSprite));
    chip->clips_serialized.emplace_back("Flashing", ChipClips::Flashing(kSprite));
    if (!ownHitAndDestroying)
        chip->clips_serialized.emplace_back("Destroying", ChipClips::Destroying(kSprite));
    return chip;
}

void FinishChip(host::Node& root) {
    root.AddComponent<host::Animation>();
    root.AddComponent<ChipAnimationEvent>();
}

void RegisterPerColour(
    ContentAssistant& content, const std::string& kind,
    const std::function<host::Node*(host::Scene&, const std::string&, std::int32_t)>& make) {
    for (std::int32_t id = 0; id < 6; ++id) {
        const std::string name = kind + std::string(Chip::chipTypes[static_cast<std::size_t>(id)]);
        // Everything is captured by value, so the builder stays usable after this loop and the
        // caller's arguments are gone.
        content.Register(
            name, [name, id, make](host::Scene& scene) { return make(scene, name, id); }, "Chips");
    }
}

}  // namespace Zarvo::PowerupParts
