/*
 * Keeps a tree of nodes in which each parent owns its children, and derives world transforms,
 * tints and activation from the parent chain. World values are computed on each call and not
 * cached, but the active state is stored, so a change of parent or flag has to be pushed down
 * through RefreshHierarchyActivation. Changes to the structure also call the scene's TreeChanged.
 * Destroy only queues the node with the scene; Teardown ends the lifecycle of the subtree, and the
 * memory goes when the owning pointer does.
 */
#include "host/node.hpp"

#include "host/scene.hpp"

#include <algorithm>
#include <cmath>

namespace host {

namespace {

// Turns x and y about the origin and leaves z alone: (1, 0) by 90 degrees gives (0, 1), apart from
// float rounding.
Vector3 Rotate(Vector3 v, float degrees) {
    if (degrees == 0.0f) return v;
    const float r = degrees * kDegToRad;
    const float c = std::cos(r);
    const float s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
}

// A scale of 0 flattens an axis and cannot be undone, so the inverse transform answers 0 there
// instead of infinity or NaN.
float SafeDivide(float a, float b) {
    return b == 0.0f ? 0.0f : a / b;
}

}  // namespace

Node::Node(Scene& scene, std::string nodeName) : name(std::move(nodeName)), scene_(&scene) {}

Node::~Node() {
    // Anything created under this node while it was being torn down gets its lifecycle too.
    Teardown();
}

std::size_t Node::siblingIndex() const {
    const auto& list = parent_ ? parent_->children_ : scene_->roots_;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i].get() == this) return i;
    }
    return 0;
}

Node* Node::CreateChild(std::string childName) {
    return scene_->CreateNode(std::move(childName), this);
}

void Node::SetParent(Node* newParent, bool worldPositionStays) {
    // Moving a node under itself or its own descendant would make a cycle that owns itself and
    // that the parent walks never leave.
    if (newParent == parent_ || newParent == this || (newParent && newParent->IsChildOf(this)))
        return;
    // Both are read before parent_ changes, because they are computed through the old parent.
    const Vector3 world = position();
    const float worldRotation = rotation();
    // Holds the only ownership of this node between the two lists; dropping it here would delete
    // the node in mid-call.
    std::unique_ptr<Node> self = parent_ ? parent_->DetachChild(this) : scene_->DetachRoot(this);
    parent_ = newParent;
    scene_->TreeChanged();
    if (newParent) {
        newParent->children_.push_back(std::move(self));
    } else {
        scene_->roots_.push_back(std::move(self));
    }
    if (worldPositionStays) {
        // A world rotation of 90 under a parent turned by 30 becomes a local 60. Scale is not
        // compensated, so the node's world size may change.
        localRotation = worldRotation - (parent_ ? parent_->rotation() : 0.0f);
        SetPosition(world);
    }
    RefreshHierarchyActivation();
}

bool Node::IsChildOf(const Node* ancestor) const {
    for (const Node* p = parent_; p; p = p->parent_) {
        if (p == ancestor) return true;
    }
    return false;
}

void Node::SetActive(bool value) {
    if (activeSelf_ == value) return;
    activeSelf_ = value;
    scene_->TreeChanged();
    RefreshHierarchyActivation();
}

void Node::RefreshHierarchyActivation() {
    // Set before the loops below, since each child reads its parent's stored value.
    activeInHierarchy_ = activeSelf_ && (!parent_ || parent_->activeInHierarchy_);
    // Index loops: lifecycle callbacks may add components or children.
    for (std::size_t i = 0; i < components_.size(); ++i)
        components_[i]->RefreshActivation();
    for (std::size_t i = 0; i < children_.size(); ++i)
        children_[i]->RefreshHierarchyActivation();
}

void Node::Destroy() {
    if (destroyQueued_ || tornDown_) return;
    destroyQueued_ = true;
    scene_->TreeChanged();
    scene_->QueueDestroy(this);
}

Vector3 Node::TransformPoint(Vector3 local) const {
    // Scale, then rotate, then move. With scale 2, rotation 90 and position (5, 0), the point (1,
    // 0) becomes (2, 0), then (0, 2), then (5, 2).
    Vector3 p{local.x * localScale.x, local.y * localScale.y, local.z * localScale.z};
    p = Rotate(p, localRotation) + localPosition;
    return parent_ ? parent_->TransformPoint(p) : p;
}

Vector3 Node::InverseTransformPoint(Vector3 world) const {
    Vector3 p = parent_ ? parent_->InverseTransformPoint(world) : world;
    // The steps of TransformPoint undone in reverse order, after the ancestors' own have been
    // undone.
    p = Rotate(p - localPosition, -localRotation);
    return {SafeDivide(p.x, localScale.x), SafeDivide(p.y, localScale.y),
            SafeDivide(p.z, localScale.z)};
}

Vector3 Node::position() const {
    // localPosition is already in the parent's space, so this node's own scale and rotation take
    // no part.
    return parent_ ? parent_->TransformPoint(localPosition) : localPosition;
}

void Node::SetPosition(Vector3 world) {
    localPosition = parent_ ? parent_->InverseTransformPoint(world) : world;
}

float Node::rotation() const {
    return localRotation + (parent_ ? parent_->rotation() : 0.0f);
}

Vector3 Node::lossyScale() const {
    Vector3 s = localScale;
    for (const Node* p = parent_; p; p = p->parent_) {
        s = {s.x * p->localScale.x, s.y * p->localScale.y, s.z * p->localScale.z};
    }
    return s;
}

Color Node::worldTint() const {
    return parent_ ? parent_->worldTint() * tint : tint;
}

Node* Node::FindChild(std::string_view childName) const {
    for (const auto& c : children_) {
        if (c->name == childName) return c.get();
    }
    return nullptr;
}

Node* Node::Find(std::string_view nameOrPath) const {
    // Each part before a slash must be a direct child, but the last part gets the full search:
    // "a/b" also finds a "b" deeper under "a".
    if (const auto slash = nameOrPath.find('/'); slash != std::string_view::npos) {
        Node* next = FindChild(nameOrPath.substr(0, slash));
        return next ? next->Find(nameOrPath.substr(slash + 1)) : nullptr;
    }
    // Direct children come first, so a near match wins over a deeper one under an earlier sibling.
    if (Node* direct = FindChild(nameOrPath)) return direct;
    for (const auto& c : children_) {
        if (Node* deep = c->Find(nameOrPath)) return deep;
    }
    return nullptr;
}

void Node::Attach(std::unique_ptr<Component> component) {
    Component* c = component.get();
    // The component needs its node before it is registered and activated, as its callbacks may run
    // from there.
    c->node_ = this;
    components_.push_back(std::move(component));
    scene_->TreeChanged();
    scene_->Register(c);
    c->RefreshActivation();
}

void Node::Teardown() {
    if (tornDown_) return;
    // Marked before the callbacks run, so a nested call, or the later one from the destructor,
    // returns at once.
    tornDown_ = true;
    activeInHierarchy_ = false;
    scene_->TreeChanged();
    for (std::size_t i = 0; i < components_.size(); ++i)
        components_[i]->Teardown();
    for (std::size_t i = 0; i < children_.size(); ++i)
        children_[i]->Teardown();
}

void Node::RemoveComponent(Component* component) {
    auto it = std::find_if(components_.begin(), components_.end(),
                           [component](const auto& c) { return c.get() == component; });
    if (it == components_.end()) return;
    components_.erase(it);
    scene_->TreeChanged();
}

std::unique_ptr<Node> Node::DetachChild(Node* child) {
    auto it = std::find_if(children_.begin(), children_.end(),
                           [child](const auto& c) { return c.get() == child; });
    if (it == children_.end()) return nullptr;
    std::unique_ptr<Node> owned = std::move(*it);
    children_.erase(it);
    scene_->TreeChanged();
    return owned;
}

}  // namespace host
