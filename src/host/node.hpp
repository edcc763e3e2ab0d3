#pragma once

#include "host/component.hpp"
#include "host/math.hpp"
#include "host/weak.hpp"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace host {

class Scene;

/// A scene object: a name, an active flag, a transform relative to its parent, the children
/// it owns and its components. Created through `Scene::CreateNode` or `CreateChild`.
class Node : public Tracked {
  public:
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;
    ~Node();

    std::string name;

    // Transform relative to the parent. Rotation is about the view axis, in degrees,
    // counter-clockwise.
    Vector3 localPosition;
    float localRotation = 0.0f;
    Vector3 localScale = Vector3::one();
    /// Colour and opacity multiplied into everything drawn by this node and its subtree.
    Color tint = Color::white();
    /// The frame (Scene::time().frameCount) in which a looping clip last posed this node: an
    /// ornament such as a hint's wobble, which a window may show at a lower rate than the game
    /// steps. 0: never.
    std::uint64_t loopPosedFrame = 0;

    Scene& scene() const { return *scene_; }
    Node* parent() const { return parent_; }
    const std::vector<std::unique_ptr<Node>>& children() const { return children_; }
    std::size_t childCount() const { return children_.size(); }
    Node* child(std::size_t index) const { return children_[index].get(); }
    /// Position among the parent's children (or among the scene's root nodes).
    std::size_t siblingIndex() const;

    Node* CreateChild(std::string childName);
    /// Moves this node under `newParent` (nullptr: a root node), keeping its world position
    /// when `worldPositionStays`.
    void SetParent(Node* newParent, bool worldPositionStays = true);
    bool IsChildOf(const Node* ancestor) const;

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool value);

    /// Queues this node and its whole subtree for destruction at the end of the frame.
    void Destroy();
    bool destroyed() const { return destroyQueued_ || tornDown_; }

    // World transform, derived through the parent chain.
    Vector3 position() const;
    void SetPosition(Vector3 world);
    float rotation() const;
    Vector3 lossyScale() const;
    /// `tint` multiplied through the parent chain.
    Color worldTint() const;
    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;

    /// Direct child with this name.
    Node* FindChild(std::string_view childName) const;
    /// First node with this name in the subtree below (depth first), or a '/'-separated path.
    Node* Find(std::string_view nameOrPath) const;

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = component.get();
        Attach(std::move(component));
        return raw;
    }

    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_) {
            if (c->tornDown_) continue;
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        }
        return nullptr;
    }

    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_) {
            if (c->tornDown_) continue;
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        }
        return out;
    }

    /// This node's component of kind T, else the first one found depth first below it.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (T* own = GetComponent<T>()) return own;
        for (const auto& c : children_) {
            if (T* found = c->template GetComponentInChildren<T>(includeInactive)) return found;
        }
        return nullptr;
    }

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  private:
    friend class Scene;
    friend class Component;

    Node(Scene& scene, std::string nodeName);

    void Attach(std::unique_ptr<Component> component);
    void RefreshHierarchyActivation();
    void Teardown();
    void RemoveComponent(Component* component);
    std::unique_ptr<Node> DetachChild(Node* child);

    Scene* scene_;
    Node* parent_ = nullptr;
    std::vector<std::unique_ptr<Node>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroyQueued_ = false;
    bool tornDown_ = false;
};

}  // namespace host
