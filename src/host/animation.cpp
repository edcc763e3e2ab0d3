/*
 * Advances one clip at a time over a node and its descendants, writing sampled curve values into
 * the nodes and then sending out the events that the step crossed. Starting, fading and stopping
 * change only the playback state; the pose is written when Update runs. Each update moves the
 * clock, applies the pose, collects the due events and ends a finished clip before delivering
 * anything, so listeners act on settled state. A clip is identified by its index in clips_, and a
 * generation counter tells delivery when a listener has changed playback.
 */
#include "host/animation.hpp"

#include "host/node.hpp"
#include "host/scene.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

namespace host {

namespace {

// Turns progress u through a segment into a blend factor. At u = 0.5, In gives 0.25, Out gives
// 0.75 and InOut gives 0.5. Step stays at 0, so the value changes only when sampling reaches the
// next key.
float Shape(Ease ease, float u) {
    switch (ease) {
        case Ease::Linear:
            return u;
        case Ease::Step:
            return 0.0f;
        case Ease::In:
            return u * u;
        case Ease::Out:
            return u * (2.0f - u);
        case Ease::InOut:
            return u * u * (3.0f - 2.0f * u);
    }
    return u;
}

// Needs at least one key, sorted by time: Apply skips empty curves and AddClip does the sorting.
// The two end checks leave t strictly between the first and last key, so there is a key on either
// side of it.
template <class T>
T Sample(const Curve<T>& keys, float t) {
    if (t <= keys.front().time) return keys.front().value;
    if (t >= keys.back().time) return keys.back().value;
    // Finds the first key later than t. When interior keys share a time, the segment starts from
    // the last of them, so two keys at one time make a jump.
    auto next = std::upper_bound(keys.begin(), keys.end(), t,
                                 [](float v, const Keyframe<T>& k) { return v < k.time; });
    const Keyframe<T>& a = *(next - 1);
    const Keyframe<T>& b = *next;
    // a.time <= t < b.time, so the span is never zero.
    const float u = (t - a.time) / (b.time - a.time);
    return Lerp(a.value, b.value, Shape(a.ease, u));
}

template <class T>
void SortByTime(std::vector<T>& items) {
    // A stable sort keeps the authored order of items with equal times, which decides the
    // direction of a jump between keys and the order in which simultaneous events fire.
    std::stable_sort(items.begin(), items.end(),
                     [](const T& a, const T& b) { return a.time < b.time; });
}

}  // namespace

void Animation::AddClip(AnimationClip clip) {
    for (AnimationTrack& track : clip.tracks) {
        SortByTime(track.position);
        SortByTime(track.rotation);
        SortByTime(track.scale);
        SortByTime(track.tint);
    }
    SortByTime(clip.events);
    const std::size_t existing = IndexOf(clip.name);
    if (existing == kNone) {
        clips_.push_back(ClipState{std::move(clip)});
        return;
    }
    // A fade holds one start pose per track of the old clip, so it has to go along with the
    // playback before the tracks are replaced.
    if (playing_ == existing) {
        SetPlaying(kNone);
        fade_.reset();
    }
    clips_[existing] = ClipState{std::move(clip)};
    ++generation_;
}

bool Animation::HasClip(std::string_view name) const {
    return IndexOf(name) != kNone;
}

void Animation::Play(std::string_view name) {
    if (const std::size_t index = IndexOf(name); index != kNone) Begin(index);
}

void Animation::CrossFade(std::string_view name, float seconds) {
    const std::size_t index = IndexOf(name);
    if (index == kNone) return;
    if (seconds <= 0.0f) {
        Begin(index);
        return;
    }
    Fade fade;
    fade.duration = seconds;
    // One pose is stored per track even when its node is missing, because Apply pairs from[i] with
    // tracks[i]. A pose left with found = false makes that track play unblended.
    for (const AnimationTrack& track : clips_[index].clip.tracks) {
        Pose pose;
        if (const Node* target = Resolve(track.path)) {
            pose = {true, target->localPosition, target->localRotation, target->localScale,
                    target->tint};
        }
        fade.from.push_back(pose);
    }
    // Begin clears fade_, so the new fade is stored after it. If this clip is already playing, its
    // clock and the generation stay untouched and only the blend restarts.
    if (playing_ != index) Begin(index);
    fade_ = std::move(fade);
}

void Animation::Stop(std::string_view name) {
    const std::size_t index = IndexOf(name);
    if (index == kNone) return;
    clips_[index].time = 0.0;
    clips_[index].fresh = false;
    if (playing_ == index) {
        SetPlaying(kNone);
        fade_.reset();
    }
    // The generation changes even if another clip is the one playing, so a listener that stops any
    // known clip ends event delivery for that frame.
    ++generation_;
}

void Animation::Stop() {
    if (playing_ != kNone) Stop(clips_[playing_].clip.name);
}

bool Animation::IsPlaying(std::string_view name) const {
    return playing_ != kNone && IndexOf(name) == playing_;
}

bool Animation::IsPlaying() const {
    return playing_ != kNone;
}

float Animation::time(std::string_view name) const {
    const ClipState* state = Find(name);
    return state ? static_cast<float>(state->time) : 0.0f;
}

void Animation::SetTime(std::string_view name, float seconds) {
    ClipState* state = Find(name);
    if (!state) return;
    // Only the lower bound is enforced here. A once clip set past its end is brought back to its
    // length by the next Update, which also ends it.
    state->time = std::max(seconds, 0.0f);
    state->fresh = true;
    ++generation_;
}

// The result can exceed 1 for a looping clip, since its clock is not wrapped: 5 seconds into a
// clip of length 2 gives 2.5.
float Animation::normalizedTime(std::string_view name) const {
    const ClipState* state = Find(name);
    if (!state || state->clip.length <= 0.0f) return 0.0f;
    return static_cast<float>(state->time / state->clip.length);
}

void Animation::SetNormalizedTime(std::string_view name, float fraction) {
    SetTime(name, fraction * length(name));
}

float Animation::length(std::string_view name) const {
    const ClipState* state = Find(name);
    return state ? state->clip.length : 0.0f;
}

void Animation::Update() {
    if (playing_ == kNone) return;
    const FrameTime& clock = scene().time();
    const float delta = useRealTime ? clock.unscaledDeltaTime : clock.deltaTime;
    const double step = static_cast<double>(delta) * std::max(speed, 0.0f);

    ClipState& state = clips_[playing_];
    const AnimationClip& clip = state.clip;
    const double length = std::max(clip.length, 0.0f);
    // A zero-length loop would fire its events forever within one frame; it plays once.
    const bool loops = clip.wrap == WrapMode::Loop && length > 0.0;
    double from = state.time;
    double to = from + step;
    bool ended = false;
    if (!loops && to >= length) {
        to = length;
        // The clock may have been set past the end. Pulling the start back to the length lets a
        // fresh advance still match events at exactly the end.
        from = std::min(from, to);
        ended = true;
    }
    // The flag is used up before delivery, so a listener that restarts the clip or sets its time
    // can raise it again for the next advance.
    const bool inclusive = state.fresh;
    state.fresh = false;
    state.time = to;

    float weight = 1.0f;
    if (fade_) {
        // The fade runs on the same scaled step as the clip, so a speed of 0 freezes it too.
        // CrossFade stores only positive durations, which keeps the division valid.
        fade_->elapsed += step;
        weight = static_cast<float>(std::min(fade_->elapsed / fade_->duration, 1.0));
    }
    Apply(state, loops ? std::fmod(to, length) : to, weight);
    if (weight >= 1.0f) fade_.reset();

    // Copies, because a listener may add or replace clips while they are delivered.
    std::vector<AnimationEvent> due;
    if (loops) {
        // Each event at most once per frame, ordered by when it falls, across the wrap.
        std::vector<std::pair<double, std::size_t>> hits;
        for (std::size_t i = 0; i < clip.events.size(); ++i) {
            const double at = clip.events[i].time;
            if (at < 0.0 || at > length) continue;
            // Finds the event's first occurrence at or after from. With length 2, an event at 0.5
            // and an advance from 3 to 5, ceil(2.5 / 2) = 2 loops are added, giving 4.5, which
            // fires.
            double when = at + std::max(0.0, std::ceil((from - at) / length)) * length;
            // An occurrence exactly at from was already covered by the previous advance, so it
            // moves on one loop unless the clock is fresh.
            if (when < from || (!inclusive && when <= from)) when += length;
            if (when <= to) hits.emplace_back(when, i);
        }
        std::stable_sort(hits.begin(), hits.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        for (const auto& hit : hits)
            due.push_back(clip.events[hit.second]);
    } else {
        for (const AnimationEvent& e : clip.events) {
            const double at = e.time;
            // The start of the step is normally excluded and its end included, so an event that
            // falls exactly between two frames fires once.
            const bool after = inclusive ? at >= from : at > from;
            if (at >= 0.0 && after && at <= to) due.push_back(e);
        }
    }

    // Playback ends before delivery, so a clip that a listener starts from the final event is not
    // stopped again here.
    if (ended) {
        SetPlaying(kNone);
        fade_.reset();
    }
    if (!due.empty()) Deliver(due);
}

// The pointer leads into clips_, so adding a clip can invalidate it; it should not be kept beyond
// the current call.
Animation::ClipState* Animation::Find(std::string_view name) {
    const std::size_t index = IndexOf(name);
    return index == kNone ? nullptr : &clips_[index];
}

const Animation::ClipState* Animation::Find(std::string_view name) const {
    const std::size_t index = IndexOf(name);
    return index == kNone ? nullptr : &clips_[index];
}

std::size_t Animation::IndexOf(std::string_view name) const {
    for (std::size_t i = 0; i < clips_.size(); ++i) {
        if (clips_[i].clip.name == name) return i;
    }
    return kNone;
}

// Empty parts are skipped, so "a//b" finds the same node as "a/b", and a missing child ends the
// walk with null. Paths are looked up afresh on each use, so no node pointer is held between
// frames.
Node* Animation::Resolve(std::string_view path) const {
    Node* target = &node();
    while (target && !path.empty()) {
        const std::size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (!part.empty()) target = target->FindChild(part);
    }
    return target;
}

void Animation::SetPlaying(std::size_t index) {
    playing_ = index;
    // With nothing playing, Update has nothing to do, and most players are idle most of the
    // time.
    SkipUpdates(index == kNone);
}

// Shared by Play and CrossFade. Marking the clock fresh lets events at time 0 fire, and the old
// fade is dropped because its poses match another start.
void Animation::Begin(std::size_t index) {
    SetPlaying(index);
    clips_[index].time = 0.0;
    clips_[index].fresh = true;
    fade_.reset();
    ++generation_;
}

void Animation::Apply(const ClipState& state, double time, float fadeWeight) {
    const float t = static_cast<float>(time);
    const auto& tracks = state.clip.tracks;
    for (std::size_t i = 0; i < tracks.size(); ++i) {
        const AnimationTrack& track = tracks[i];
        Node* target = Resolve(track.path);
        if (!target) continue;
        // The frame is recorded for each node found by a looping clip's tracks, even when the
        // track has no keys.
        if (state.clip.wrap == WrapMode::Loop) target->loopPosedFrame = scene().time().frameCount;
        const Pose* from =
            fade_ && fadeWeight < 1.0f && fade_->from[i].found ? &fade_->from[i] : nullptr;
        if (!track.position.empty()) {
            const Vector3 v = Sample(track.position, t);
            target->localPosition = from ? Lerp(from->position, v, fadeWeight) : v;
        }
        if (!track.rotation.empty()) {
            const float v = Sample(track.rotation, t);
            // Degrees are blended as plain numbers, so half way from 350 to 10 is 180, not 0.
            target->localRotation = from ? Lerp(from->rotation, v, fadeWeight) : v;
        }
        if (!track.scale.empty()) {
            const Vector3 v = Sample(track.scale, t);
            target->localScale = from ? Lerp(from->scale, v, fadeWeight) : v;
        }
        if (!track.tint.empty()) {
            const Color v = Sample(track.tint, t);
            target->tint = from ? Lerp(from->tint, v, fadeWeight) : v;
        }
    }
}

void Animation::Deliver(const std::vector<AnimationEvent>& events) {
    const std::uint64_t generation = generation_;
    // A listener may stop or restart clips, disable the player or destroy the node; once
    // it has, the rest of this frame's events belong to a state that no longer exists.
    const auto stale = [&] {
        return generation_ != generation || destroyed() || !isActiveAndEnabled() ||
               node().destroyed();
    };
    for (const AnimationEvent& e : events) {
        // Index, not iterator: a listener may add components to the node.
        for (std::size_t i = 0; i < node().components().size(); ++i) {
            Component* c = node().components()[i].get();
            if (c->destroyed()) continue;
            auto* listener = dynamic_cast<AnimationEventListener*>(c);
            if (!listener) continue;
            listener->OnAnimationEvent(e.function, e.argument);
            // Checked after each call, not once per event, so a listener that changes playback
            // also keeps later listeners and onEvent from receiving the same event.
            if (stale()) return;
        }
        if (onEvent) {
            // A copy, so the hook may replace itself while it runs.
            const auto hook = onEvent;
            hook(e.function, e.argument);
            if (stale()) return;
        }
    }
}

}  // namespace host
