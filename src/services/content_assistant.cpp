/*
 * Keeps named factories and builds a new node from one on request. `cItems` is the ordered list
 * and `content` the lookup map; Register fills both, while Initialize rebuilds the map from the
 * list. The GetItem forms look up the factory, run it in this component's scene and then activate
 * the result.
 */
#include "services/content_assistant.hpp"

#include "host/log.hpp"
#include "host/scene.hpp"

#include <utility>

namespace Zarvo {

ContentAssistant* ContentAssistant::main = nullptr;

void ContentAssistant::Initialize() {
    main = this;
    // Templates registered earlier are not lost, because Register put them in `cItems` too.
    content.clear();
    for (const ContentAssistantItem& entry : cItems) {
        // An entry without a factory is left out, so a lookup treats its name as unknown.
        if (!entry.item) continue;
        if (!content.emplace(entry.name, entry.item).second)
            host::Log::Error("ContentAssistant: template \"" + entry.name +
                             "\" is registered twice; the first one is kept");
    }
}

bool ContentAssistant::Register(std::string name, Template item, std::string category) {
    if (!item) {
        host::Log::Error("ContentAssistant: template \"" + name + "\" has no factory");
        return false;
    }
    if (content.contains(name)) {
        host::Log::Error("ContentAssistant: template \"" + name +
                         "\" is registered twice; the first one is kept");
        return false;
    }
    // Copies first, since the next line moves from both `name` and `item`.
    content.emplace(name, item);
    cItems.push_back({std::move(name), std::move(item), std::move(category)});
    return true;
}

host::Node* ContentAssistant::GetItem(std::string_view key) {
    const Template* make = GetTemplate(key);
    if (!make) return nullptr;
    host::Node* node = (*make)(scene());
    if (!node) return nullptr;
    node->SetActive(true);
    return node;
}

host::Node* ContentAssistant::GetItem(std::string_view key, host::Vector3 position) {
    const Template* make = GetTemplate(key);
    if (!make) return nullptr;
    host::Node* node = (*make)(scene());
    if (!node) return nullptr;
    // Placed before it wakes, so its components see where they are.
    node->SetPosition(position);
    node->SetActive(true);
    zObj = node;
    return node;
}

host::Node* ContentAssistant::GetItem(std::string_view key, host::Vector3 position,
                                      float rotation) {
    host::Node* node = GetItem(key, position);
    // Applied after the node was activated, so components that wake on activation run before the
    // turn.
    if (node) node->localRotation = rotation;
    return node;
}

host::Node* ContentAssistant::NewTemplateRoot(host::Scene& scene, std::string name) {
    host::Node* node = scene.CreateNode(std::move(name));
    node->SetActive(false);
    return node;
}

const ContentAssistant::Template* ContentAssistant::GetTemplate(std::string_view key) const {
    auto it = content.find(key);
    return it == content.end() ? nullptr : &it->second;
}

void ContentAssistant::Awake() {
    // An assistant already in charge stays so; this one's `cItems` are then not loaded into
    // `content` here.
    if (!main) Initialize();
    host::Node* s = node().CreateChild("Stack");
    stack = s;
}

void ContentAssistant::OnDestroy() {
    if (main == this) main = nullptr;
}

}  // namespace Zarvo
