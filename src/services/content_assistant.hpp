#pragma once

#include "host/component.hpp"
#include "host/math.hpp"
#include "host/node.hpp"
#include "host/weak.hpp"

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace host {
class Scene;
}

namespace Zarvo {

/// The registry of object templates by name. A template is a factory that builds a new,
/// inactive root node with all its components; `GetItem` activates that copy, so the
/// components wake up only once the whole object exists. Every request makes a new copy and
/// the caller owns it (destroys it, or puts it under something that will be). Reached through
/// `main`.
class ContentAssistant : public host::Component {
  public:
    /// Builds one copy of a template in `scene`: a root node, left inactive.
    using Template = std::function<host::Node*(host::Scene& scene)>;

    /// A registered template (scene data).
    struct ContentAssistantItem {
        /// Unique name the game asks for.
        std::string name;
        Template item;
        /// Kept with the item; not used for lookup.
        std::string category;
    };

    static ContentAssistant* main;

    /// The registered templates, in registration order.
    std::vector<ContentAssistantItem> cItems;
    /// The templates by their own name.
    std::map<std::string, Template, std::less<>> content;
    /// The copy made by the last positioned request.
    host::Weak<host::Node> zObj;
    /// An empty child node named "Stack", made at creation.
    host::Weak<host::Node> stack;

    /// Makes this the main assistant and fills `content` from `cItems`. A name registered
    /// twice keeps its first template and logs an error.
    void Initialize();
    /// Adds a template to `cItems` and `content`; false (with an error in the log) when the
    /// name is taken or the factory is empty.
    bool Register(std::string name, Template item, std::string category = "");

    /// A new active copy of the template `key`, as a root node; nullptr when there is none.
    host::Node* GetItem(std::string_view key);
    /// The same, placed at `position` (world) and kept in `zObj`.
    host::Node* GetItem(std::string_view key, host::Vector3 position);
    /// The same, then turned to `rotation` degrees about the view axis.
    host::Node* GetItem(std::string_view key, host::Vector3 position, float rotation);
    /// The component T of a new copy; nullptr (and no copy left behind) when the template is
    /// missing or has no T.
    template <class T>
    T* GetItem(std::string_view key) {
        host::Node* node = GetItem(key);
        if (!node) return nullptr;
        if (T* t = node->GetComponent<T>()) return t;
        node->Destroy();
        return nullptr;
    }

    /// For template factories: a new root node named `name`, inactive, to add components to.
    static host::Node* NewTemplateRoot(host::Scene& scene, std::string name);

    /// The template itself, not a copy; nullptr when there is none.
    const Template* GetTemplate(std::string_view key) const;
    bool HasItem(std::string_view key) const { return GetTemplate(key) != nullptr; }

    void Awake() override;
    void OnDestroy() override;
};

}  // namespace Zarvo
