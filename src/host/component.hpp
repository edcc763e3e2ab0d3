#pragma once

#include "host/routine.hpp"
#include "host/weak.hpp"

#include <cstddef>

namespace host {

class Node;
class Scene;

/// Behaviour attached to a node. The scene calls the lifecycle in this order: `Awake` once,
/// when the node is first active; `OnEnable` each time the component becomes active and
/// enabled; `Start` once, before its first `Update`; `Update` once per frame while active and
/// enabled; `OnDisable` when it stops being so; `OnDestroy` once, before it is freed.
class Component : public Tracked {
  public:
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    virtual ~Component();

    Node& node() const { return *node_; }
    Scene& scene() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool value);
    /// Enabled, on a node that is active together with all its ancestors, and not destroyed.
    bool isActiveAndEnabled() const;
    bool destroyed() const { return tornDown_ || destroyQueued_; }
    /// Rises with creation: of two components of one scene, the one made first has the
    /// smaller value (it changes when the scene compacts its list, the order never).
    std::size_t creationRank() const { return registryIndex_; }

    /// Runs `routine` at once up to its first wait, then once per frame. It belongs to this
    /// component: it ends with `StopAllRoutines` or when the component is destroyed.
    RoutineHandle StartRoutine(Routine routine);
    void StopAllRoutines();

    /// Removes this component at the end of the frame.
    void Destroy();

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    /// Once per frame while active and enabled. This default does nothing and tells the scene
    /// so, which then stops calling it: an override must not call it.
    virtual void Update();
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

  protected:
    /// While set, the scene does not call Update (Start still runs): for a component whose
    /// Update has nothing to do until one of its own calls changes that, such as an idle clip
    /// player. Takes effect at once, also later in the frame being stepped.
    void SkipUpdates(bool skip);

  private:
    friend class Node;
    friend class Scene;

    void RefreshActivation();
    void Teardown();

    Node* node_ = nullptr;
    std::size_t registryIndex_ = 0;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool activeAndEnabled_ = false;  ///< last state reported through OnEnable/OnDisable
    bool destroyQueued_ = false;
    bool tornDown_ = false;
    bool startedRoutines_ = false;  ///< lets the many components without Routines skip the scan
    // The scene's list of components that still need Start or Update (see Scene::Step).
    std::size_t frameIndex_ = 0;
    bool inFrameList_ = false;
    bool updateIsEmpty_ = false;  ///< the default Update ran: it is never worth calling again
    bool skipUpdates_ = false;
};

}  // namespace host
