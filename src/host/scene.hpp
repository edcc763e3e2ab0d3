#pragma once

#include "host/node.hpp"
#include "host/random.hpp"
#include "host/scheduler.hpp"
#include "host/time.hpp"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

namespace host {

/// The world of one run: the node tree, the frame loop, the clocks, the Routines and the
/// random source. One scene is current at a time; game code reaches it through
/// `Scene::Current()` and the static helpers (`Time`, `Random`).
class Scene {
  public:
    explicit Scene(std::uint64_t seed = 0);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    /// The scene being run, or nullptr.
    static Scene* Current() { return current_; }

    Node* CreateNode(std::string name, Node* parent = nullptr);
    const std::vector<std::unique_ptr<Node>>& roots() const { return roots_; }

    /// First active node with this name anywhere in the scene (depth first, roots in order).
    Node* Find(std::string_view name) const;

    /// Every live component of kind T, in creation order; by default only active ones.
    template <class T>
    std::vector<T*> FindAll(bool includeInactive = false) const {
        std::vector<T*> out;
        if constexpr (std::is_same_v<T, Component>) {
            for (Component* c : components_) {
                if (Wanted(c, includeInactive)) out.push_back(c);
            }
        } else if (const KindIndex* kind = IndexOf<T>()) {
            for (const KindIndex::Member& m : kind->members) {
                if (Wanted(m.component, includeInactive)) out.push_back(static_cast<T*>(m.cast));
            }
        } else {
            for (Component* c : components_) {
                if (!Wanted(c, includeInactive)) continue;
                if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
            }
        }
        return out;
    }

    template <class T>
    T* FindFirst(bool includeInactive = false) const {
        if constexpr (std::is_same_v<T, Component>) {
            for (Component* c : components_) {
                if (Wanted(c, includeInactive)) return c;
            }
        } else if (const KindIndex* kind = IndexOf<T>()) {
            for (const KindIndex::Member& m : kind->members) {
                if (Wanted(m.component, includeInactive)) return static_cast<T*>(m.cast);
            }
        } else {
            for (Component* c : components_) {
                if (!Wanted(c, includeInactive)) continue;
                if (auto* t = dynamic_cast<T*>(c)) return t;
            }
        }
        return nullptr;
    }

    /// One frame: advance the clocks by `realDelta` seconds (game time by `realDelta` times
    /// the time scale), start and update components, resume Routines, then free what was
    /// destroyed during the frame.
    void Step(float realDelta);

    /// Steps `frames` frames of `delta` seconds each.
    void Run(int frames, float delta = 1.0f / 60.0f);

    FrameTime& time() { return time_; }
    const FrameTime& time() const { return time_; }
    Random& random() { return random_; }
    const Random& random() const { return random_; }
    Scheduler& scheduler() { return scheduler_; }

    std::size_t componentCount() const;

    /// Changes whenever a node or component is added or removed, a node moves to another
    /// parent, is activated or deactivated, or is queued for destruction. A walk over the tree
    /// that looks only at its shape can be kept while this stays the same.
    std::uint64_t treeVersion() const { return treeVersion_; }

  private:
    friend class Node;
    friend class Component;

    void TreeChanged() { ++treeVersion_; }
    void Register(Component* c);
    void Unregister(Component* c);
    void QueueDestroy(Node* node);
    void QueueDestroy(Component* component);
    void FlushDestroyed();
    void CompactFrameList();
    std::unique_ptr<Node> DetachRoot(Node* node);

    // The components of one kind a FindAll asked for, kept up to date as components come and
    // go: frame code looking for the few canvases or cameras among thousands of components
    // would otherwise cast every one of them every frame.
    struct KindIndex {
        struct Member {
            Component* component;
            void* cast;  ///< the component as the kind's type
        };
        void* (*cast)(Component*) = nullptr;  ///< as the kind's type, or nullptr: not of it
        std::vector<Member> members;          ///< creation order
    };

    static bool Wanted(const Component* c, bool includeInactive) {
        return c && !c->destroyed() && (includeInactive || c->node().activeInHierarchy());
    }
    template <class T>
    static void* CastTo(Component* c) {
        return dynamic_cast<T*>(c);
    }
    template <class T>
    const KindIndex* IndexOf() const {
        return Index(typeid(T), &CastTo<T>);
    }
    /// The index of a kind, built on first use; nullptr while the scene is torn down.
    const KindIndex* Index(const std::type_info& type, void* (*cast)(Component*)) const;

    static Scene* current_;

    FrameTime time_;
    Random random_;
    Scheduler scheduler_;
    std::vector<std::unique_ptr<Node>> roots_;
    std::vector<Component*> components_;  ///< creation order; nullptr where one was removed
    std::size_t removedComponents_ = 0;
    // The components a frame has to visit, in creation order: those not started yet and
    // those whose Update does something. Most components have no Update of their own and
    // leave after their first frame, so a quiet scene costs only the few that do.
    // Each entry mirrors the component's SkipUpdates flag and its last reported activation,
    // so a frame passes over sleeping components and those on hidden pages without touching
    // them. Empty where one left; closed up at the end of the frame.
    struct FrameEntry {
        Component* component;
        bool skipUpdate;
        bool activeAndEnabled;
    };
    std::vector<FrameEntry> frameList_;
    std::size_t frameListHoles_ = 0;
    std::vector<Weak<Node>> destroyNodes_;
    std::vector<Weak<Component>> destroyComponents_;
    bool tearingDown_ = false;
    std::uint64_t treeVersion_ = 0;
    mutable std::unordered_map<std::type_index, KindIndex> kinds_;
};

/// Draws from the current scene's generator (see host::Random).
class RandomSource {
  public:
    static std::int32_t Range(std::int32_t lo, std::int32_t hi);
    static float Range(float lo, float hi);
    static float Value();
};

}  // namespace host
