#pragma once

#include "host/math.hpp"

#include <cstdint>
#include <functional>
#include <string>

namespace host {
class Node;
class Scene;
class SpriteRenderer;
}  // namespace host

namespace Zarvo {

class Chip;
class ContentAssistant;

/// The pieces every power-up template is built from, so they look and animate alike.
namespace PowerupParts {

/// The child that carries the picture; the chip clips animate it, leaving the object's own
/// transform to motion.
inline constexpr const char* kSprite = "Sprite";
/// A plain chip's drawn size, in world units.
inline constexpr host::Vector2 kChipSize{0.62f, 0.62f};

/// The plain chip sprite of colour `id` (0..5).
const char* ChipSprite(std::int32_t id);

/// A child `name` of `parent` drawing `sprite` at `size` on `layer` at `order`.
host::SpriteRenderer* AddSprite(host::Node& parent, const std::string& name,
                                const std::string& sprite, host::Vector2 size, int order,
                                const std::string& layer = "Chips");

/// The Chip of colour `id` with the plain chips' "Awake" and "Flashing" clips, and their "Hit"
/// and "Destroying" unless the kind brings its own. Added before the logic, so that the logic
/// finds it when the object wakes.
Chip* AddChip(host::Node& root, std::int32_t id, bool ownHitAndDestroying = false);

/// The clip player and the relay of its events to the chip; added last.
void FinishChip(host::Node& root);

/// Registers "<kind><Colour>" for each of the six colours, built by `make(scene, name, id)`.
void RegisterPerColour(
    ContentAssistant& content, const std::string& kind,
    const std::function<host::Node*(host::Scene&, const std::string&, std::int32_t)>& make);

}  // namespace PowerupParts

}  // namespace Zarvo
