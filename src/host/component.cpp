/*
 * Turns changes of the enabled flag and of the node's activity into lifecycle calls. SetEnabled
 * leads to RefreshActivation, which compares the present state with the last one reported and
 * calls a hook only when they differ. Teardown closes that path for good. While the component is
 * in the scene's frame list, its entry there mirrors the activity and skip flags.
 */
#include "host/component.hpp"

#include "host/node.hpp"
#include "host/scene.hpp"

namespace host {

Component::~Component() {
    // Frees the Routines' frames while the component they point into is still intact.
    if (node_ && !tornDown_ && startedRoutines_) node_->scene().scheduler().StopOwnedBy(this);
}

Scene& Component::scene() const {
    return node_->scene();
}

void Component::SetEnabled(bool value) {
    if (enabled_ == value) return;
    enabled_ = value;
    RefreshActivation();
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && !tornDown_ && node_ && node_->activeInHierarchy();
}

void Component::Update() {
    updateIsEmpty_ = true;
}

void Component::SkipUpdates(bool skip) {
    skipUpdates_ = skip;
    if (node_ && inFrameList_) scene().frameList_[frameIndex_].skipUpdate = skip;
}

RoutineHandle Component::StartRoutine(Routine routine) {
    if (tornDown_) return {};
    startedRoutines_ = true;
    return scene().scheduler().Start(std::move(routine), this);
}

void Component::StopAllRoutines() {
    if (startedRoutines_) scene().scheduler().StopOwnedBy(this);
}

void Component::Destroy() {
    if (destroyQueued_ || tornDown_) return;
    destroyQueued_ = true;
    scene().QueueDestroy(this);
}

void Component::RefreshActivation() {
    if (tornDown_ || !node_) return;
    if (!awoken_ && node_->activeInHierarchy()) {
        // Set before the call, so an Awake that calls SetEnabled cannot run Awake again.
        awoken_ = true;
        Awake();
    }
    // Read after Awake, which may disable the component: then OnEnable is not called.
    const bool now = isActiveAndEnabled();
    if (now == activeAndEnabled_) return;
    activeAndEnabled_ = now;
    if (inFrameList_) scene().frameList_[frameIndex_].activeAndEnabled = now;
    if (now) {
        OnEnable();
    } else {
        OnDisable();
    }
}

void Component::Teardown() {
    if (tornDown_) return;
    if (activeAndEnabled_) {
        activeAndEnabled_ = false;
        if (inFrameList_) scene().frameList_[frameIndex_].activeAndEnabled = false;
        OnDisable();
    }
    if (awoken_) OnDestroy();
    // Set after OnDestroy, so a Routine started by that hook is still stopped below.
    tornDown_ = true;
    scene().TreeChanged();
    StopAllRoutines();
    scene().Unregister(this);
}

}  // namespace host
