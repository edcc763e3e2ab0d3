#pragma once

#include "host/math.hpp"

#include <string>

namespace host {
class Node;
class Scene;
}  // namespace host

namespace Zarvo {

class ContentAssistant;

/// A crumb or splinter burst where something breaks: one short emission that removes itself.
struct Burst {
    const char* sprite;
    host::Color color;
    int count;
    float speed;
    float size;
    float gravity;
};

/// The template of a burst effect named `name` (an inactive root, as every template).
host::Node* MakeBurstEffect(host::Scene& scene, const std::string& name, const Burst& burst);

/// Registers `name` as a burst effect template in the "Effects" category.
void RegisterBurstEffect(ContentAssistant& content, const std::string& name, Burst burst);

}  // namespace Zarvo
