/*
 * Owns the node tree through roots_ and drives it frame by frame: clocks, Start, Update, routines,
 * queued destruction, then tidying of the frame list. Removing a component only empties its slots
 * in components_ and frameList_ and counts the holes, so the indexes kept in other components and
 * in running loops stay right until the lists are compacted. kinds_ caches the components of each
 * type asked for; Index builds an entry on first use, and Register and Unregister keep it current.
 */
#include "host/scene.hpp"

#include <algorithm>

namespace host {

namespace {

// Component::isActiveAndEnabled, inlined for the per-frame walk.
bool ActiveAndEnabled(const Component& c, const Node* node) {
    return c.enabled() && node && node->activeInHierarchy();
}

}  // namespace

Scene* Scene::current_ = nullptr;

Scene::Scene(std::uint64_t seed) : random_(seed), scheduler_(time_) {
    current_ = this;
}

Scene::~Scene() {
    // Set before any OnDestroy runs: from here Index gives nullptr and Unregister drops kinds_
    // instead of updating it.
    tearingDown_ = true;
    // Two passes: every component hears OnDestroy while the whole tree is still intact,
    // then the memory goes.
    for (std::size_t i = 0; i < roots_.size(); ++i)
        roots_[i]->Teardown();
    while (!roots_.empty()) {
        // The node leaves roots_ before it is destroyed, so code run by its destructor does not
        // meet it there.
        std::unique_ptr<Node> last = std::move(roots_.back());
        roots_.pop_back();
        last.reset();
    }
    scheduler_.StopAll();
    // Another scene may have become current since; it keeps its place.
    if (current_ == this) current_ = nullptr;
}

Node* Scene::CreateNode(std::string name, Node* parent) {
    auto node = std::unique_ptr<Node>(new Node(*this, std::move(name)));
    Node* raw = node.get();
    TreeChanged();
    if (parent) {
        raw->parent_ = parent;
        // A node made under an inactive or torn down parent starts inactive.
        raw->activeInHierarchy_ = parent->activeInHierarchy_ && !parent->tornDown_;
        parent->children_.push_back(std::move(node));
    } else {
        roots_.push_back(std::move(node));
    }
    return raw;
}

Node* Scene::Find(std::string_view name) const {
    // Roots are compared first, so a root with this name wins over a deeper node in an earlier
    // root.
    for (const auto& root : roots_) {
        if (!root->activeInHierarchy()) continue;
        if (root->name == name) return root.get();
    }
    for (const auto& root : roots_) {
        if (!root->activeInHierarchy()) continue;
        if (Node* n = root->Find(name); n && n->activeInHierarchy()) return n;
    }
    return nullptr;
}

void Scene::Step(float realDelta) {
    current_ = this;
    time_.frameCount++;
    time_.unscaledDeltaTime = realDelta;
    // With a realDelta of 0.02 and a timeScale of 0.5, game time gains 0.01 and realtime 0.02. At
    // scale 0 only realtime and the frame count advance.
    time_.deltaTime = realDelta * time_.timeScale;
    time_.time += time_.deltaTime;
    time_.realtime += realDelta;

    // Components added during this frame wait for the next one.
    const std::size_t count = frameList_.size();
    for (std::size_t i = 0; i < count; ++i) {
        // Index each time: a Start may add components, which moves the list.
        if (!frameList_[i].activeAndEnabled) continue;
        Component* c = frameList_[i].component;
        // started_ lets Start run once. A component that is inactive now stays in the list and is
        // looked at again in later frames.
        if (!c || c->started_ || c->tornDown_ || c->destroyQueued_) continue;
        if (!ActiveAndEnabled(*c, c->node_)) continue;
        c->started_ = true;
        c->Start();
    }
    // A separate pass, so no Update runs before the Starts of this frame are done. If the Start at
    // index 5 enables the component at index 2, the first loop is already past it: the started_
    // check holds back its Update, and it starts next frame.
    for (std::size_t i = 0; i < count; ++i) {
        // Index each time: an Update may add components, which moves the list.
        if (frameList_[i].skipUpdate || !frameList_[i].activeAndEnabled) continue;
        Component* c = frameList_[i].component;
        if (!c || !c->started_ || c->tornDown_ || !ActiveAndEnabled(*c, c->node_)) continue;
        c->Update();
        if (c->updateIsEmpty_) {
            // Started and with nothing to do each frame: nothing brings it back.
            frameList_[i].component = nullptr;
            c->inFrameList_ = false;
            ++frameListHoles_;
        }
    }
    // Destruction comes after the updates and routines, so what they queued for removal stays
    // allocated until they have run. Compaction is last because the loops above and FlushDestroyed
    // all leave holes.
    scheduler_.Step();
    FlushDestroyed();
    CompactFrameList();
}

void Scene::CompactFrameList() {
    if (frameListHoles_ == 0) return;
    std::erase_if(frameList_, [](const FrameEntry& e) { return e.component == nullptr; });
    // Unregister finds a slot by frameIndex_, so it must follow the move: with holes at 1 and 3 of
    // five entries, the components at 0, 2 and 4 become 0, 1 and 2.
    for (std::size_t i = 0; i < frameList_.size(); ++i)
        frameList_[i].component->frameIndex_ = i;
    frameListHoles_ = 0;
}

void Scene::Run(int frames, float delta) {
    for (int i = 0; i < frames; ++i)
        Step(delta);
}

std::size_t Scene::componentCount() const {
    return components_.size() - removedComponents_;
}

void Scene::Register(Component* c) {
    c->registryIndex_ = components_.size();
    components_.push_back(c);
    c->frameIndex_ = frameList_.size();
    c->inFrameList_ = true;
    frameList_.push_back({c, c->skipUpdates_, c->activeAndEnabled_});
    // Kinds already asked for must learn of the new component here, since Index scans components_
    // only once for each type. A null cast means it is not of that kind.
    for (auto& [type, kind] : kinds_) {
        if (void* cast = kind.cast(c)) kind.members.push_back({c, cast});
    }
}

void Scene::Unregister(Component* c) {
    if (c->registryIndex_ < components_.size() && components_[c->registryIndex_] == c) {
        components_[c->registryIndex_] = nullptr;
        ++removedComponents_;
    }
    // A component that left the list in Step keeps its old frameIndex_, which may now belong to
    // another, so both the flag and the slot are checked.
    if (c->inFrameList_ && c->frameIndex_ < frameList_.size() &&
        frameList_[c->frameIndex_].component == c) {
        frameList_[c->frameIndex_].component = nullptr;
        c->inFrameList_ = false;
        ++frameListHoles_;
    }
    if (tearingDown_) {
        // Everything goes: keeping the indexes right one removal at a time would cost more
        // than scanning while the last OnDestroys look around.
        kinds_.clear();
        return;
    }
    for (auto& [type, kind] : kinds_) {
        // Recent components go first as a rule: search from the back.
        auto& members = kind.members;
        for (std::size_t i = members.size(); i-- > 0;) {
            if (members[i].component != c) continue;
            members.erase(members.begin() + static_cast<std::ptrdiff_t>(i));
            break;
        }
    }
}

// The first request for a type scans all components; later ones return the stored entry. `cast` is
// kept so that Register can test newcomers. Members stand in order of registration.
const Scene::KindIndex* Scene::Index(const std::type_info& type, void* (*cast)(Component*)) const {
    if (tearingDown_) return nullptr;
    auto [it, added] = kinds_.try_emplace(std::type_index(type));
    KindIndex& kind = it->second;
    if (added) {
        kind.cast = cast;
        for (Component* c : components_) {
            if (!c) continue;
            if (void* t = cast(c)) kind.members.push_back({c, t});
        }
    }
    return &kind;
}

void Scene::QueueDestroy(Node* node) {
    destroyNodes_.emplace_back(node);
}

void Scene::QueueDestroy(Component* component) {
    destroyComponents_.emplace_back(component);
}

void Scene::FlushDestroyed() {
    // OnDestroy may destroy more; keep going until nothing is queued.
    while (!destroyNodes_.empty() || !destroyComponents_.empty()) {
        // The batch is moved out first, so what an OnDestroy queues lands in the emptied list and
        // is taken by the next round.
        auto components = std::move(destroyComponents_);
        destroyComponents_.clear();
        for (auto& weak : components) {
            if (Component* c = weak.get(); c && !c->tornDown_) {
                c->Teardown();
                c->node_->RemoveComponent(c);
            }
        }
        auto nodes = std::move(destroyNodes_);
        destroyNodes_.clear();
        // All queued nodes are torn down before the first is freed, so each OnDestroy still finds
        // the others in memory.
        for (auto& weak : nodes) {
            if (Node* n = weak.get()) n->Teardown();
        }
        for (auto& weak : nodes) {
            Node* n = weak.get();
            if (!n) continue;  // freed with an ancestor in this pass
            std::unique_ptr<Node> owned = n->parent_ ? n->parent_->DetachChild(n) : DetachRoot(n);
            owned.reset();
        }
    }
    // Compacts only when at least half the slots are empty: 5 of 10 does, 4 of 10 does not. This
    // spreads the cost of renumbering over many removals.
    if (removedComponents_ > 0 && removedComponents_ * 2 >= components_.size()) {
        std::erase(components_, nullptr);
        for (std::size_t i = 0; i < components_.size(); ++i)
            components_[i]->registryIndex_ = i;
        removedComponents_ = 0;
    }
}

// Hands ownership to the caller, who frees the node by dropping the result; nullptr when it is not
// a root.
std::unique_ptr<Node> Scene::DetachRoot(Node* node) {
    auto it = std::find_if(roots_.begin(), roots_.end(),
                           [node](const auto& r) { return r.get() == node; });
    if (it == roots_.end()) return nullptr;
    std::unique_ptr<Node> owned = std::move(*it);
    roots_.erase(it);
    TreeChanged();
    return owned;
}

// Draws from the current scene's generator, so the scene's seed governs the results. With no scene
// the answer is `lo`.
std::int32_t RandomSource::Range(std::int32_t lo, std::int32_t hi) {
    Scene* s = Scene::Current();
    return s ? s->random().Range(lo, hi) : lo;
}

float RandomSource::Range(float lo, float hi) {
    Scene* s = Scene::Current();
    return s ? s->random().Range(lo, hi) : lo;
}

float RandomSource::Value() {
    Scene* s = Scene::Current();
    return s ? s->random().Value() : 0.0f;
}

}  // namespace host
