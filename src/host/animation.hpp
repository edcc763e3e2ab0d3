#pragma once

#include "host/component.hpp"
#include "host/math.hpp"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace host {

class Node;

/// How the value moves from one key to the next; set on the key the segment starts from.
enum class Ease {
    Linear,
    Step,   ///< holds this key's value until the next key
    In,     ///< starts slow (quadratic)
    Out,    ///< ends slow (quadratic)
    InOut,  ///< slow at both ends (smoothstep)
};

/// One authored value at `time` seconds of clip time.
template <class T>
struct Keyframe {
    float time = 0.0f;
    T value{};
    Ease ease = Ease::Linear;
};

/// Keys of one property. Before the first key the first value holds, after the last key the
/// last value holds. An empty curve leaves the property alone.
template <class T>
using Curve = std::vector<Keyframe<T>>;

/// The properties a clip animates on one node.
struct AnimationTrack {
    /// Node to animate, as '/'-separated child names below the animated node; each name is a
    /// direct child of the one before. Empty: the animated node itself. A track whose node is
    /// missing is skipped.
    std::string path;
    Curve<Vector3> position;  ///< Node::localPosition
    Curve<float> rotation;    ///< Node::localRotation, degrees, interpolated without wrapping
    Curve<Vector3> scale;     ///< Node::localScale
    Curve<Color> tint;        ///< Node::tint
};

/// A call made when play time reaches `time` seconds of clip time.
struct AnimationEvent {
    float time = 0.0f;
    std::string function;
    std::string argument;
};

enum class WrapMode {
    Once,  ///< stops at the end, leaving the last pose applied
    Loop,  ///< starts over at the end
};

/// A named, timed set of tracks and events, authored as data.
struct AnimationClip {
    std::string name;
    float length = 0.0f;  ///< seconds of clip time
    WrapMode wrap = WrapMode::Once;
    std::vector<AnimationTrack> tracks;
    /// Events outside [0, length] never fire.
    std::vector<AnimationEvent> events;
};

/// Implemented by components that want the events of clips played on their own node.
class AnimationEventListener {
  public:
    virtual ~AnimationEventListener() = default;
    virtual void OnAnimationEvent(std::string_view function, std::string_view argument) = 0;
};

/// Plays clips on its node, one at a time: starting a clip stops the one playing. Clips
/// advance in `Update` by the frame's delta times `speed`, so they run the same in headless
/// and windowed runs. Every call taking a name ignores names that were never added.
///
/// Each advance applies the pose, then fires the events whose time it crossed, in time
/// order; a looping clip fires each event at most once per frame however far it jumps.
/// Events go to every AnimationEventListener component on this node, then to `onEvent`.
/// Listeners may stop, start or add clips, disable the player or destroy the node: the
/// rest of that frame's events are then dropped.
class Animation : public Component {
  public:
    /// Registers `clip` under its name. A clip with a name already added replaces the old
    /// one, which stops if it was playing. Keys and events are sorted by time here, so they
    /// may be authored in any order.
    void AddClip(AnimationClip clip);
    bool HasClip(std::string_view name) const;

    /// Starts `name` from time 0, stopping any other clip. The first advance after this
    /// fires the events at time 0, even when no time passes in that frame.
    void Play(std::string_view name);
    /// Starts `name` like Play, but blends every property it animates from the node's
    /// current values to the clip's over `seconds` of player time. A clip that is already
    /// playing keeps its time. `seconds` <= 0 is Play.
    void CrossFade(std::string_view name, float seconds);
    /// Rewinds `name` to time 0 and stops it if it is playing; the pose stays as it is.
    void Stop(std::string_view name);
    /// Stops whichever clip is playing.
    void Stop();

    /// A once clip stops playing on the frame it reaches its end.
    bool IsPlaying(std::string_view name) const;
    bool IsPlaying() const;

    /// Seconds of clip time played since Play. A looping clip's time keeps growing past its
    /// length (the pose uses time modulo length); a once clip's stops at its length.
    float time(std::string_view name) const;
    /// Moves the clip's time without firing the events skipped over; the next advance fires
    /// the events at exactly `seconds`. The pose follows on the next advance.
    void SetTime(std::string_view name, float seconds);
    /// `time / length`; 0 for a clip of length 0.
    float normalizedTime(std::string_view name) const;
    /// Sets the time as a fraction of the length, e.g. a random phase after Play.
    void SetNormalizedTime(std::string_view name, float fraction);
    /// Seconds; 0 for an unknown name.
    float length(std::string_view name) const;

    /// Multiplies the delta the clips advance by; negative values count as 0.
    float speed = 1.0f;
    /// Advance by real time (unscaled, running while game time is frozen) instead of game
    /// time.
    bool useRealTime = false;
    /// Called for every event, after the node's AnimationEventListener components.
    std::function<void(std::string_view function, std::string_view argument)> onEvent;

    /// Idle until a clip plays.
    Animation() { SkipUpdates(true); }

    void Update() override;

  private:
    struct ClipState {
        AnimationClip clip;
        double time = 0.0;
        /// The next advance includes events at exactly `time`.
        bool fresh = false;
    };
    struct Pose {
        bool found = false;
        Vector3 position;
        float rotation = 0.0f;
        Vector3 scale;
        Color tint;
    };
    struct Fade {
        std::vector<Pose> from;  ///< one per track of the clip fading in
        double elapsed = 0.0;
        double duration = 0.0;
    };

    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

    ClipState* Find(std::string_view name);
    const ClipState* Find(std::string_view name) const;
    std::size_t IndexOf(std::string_view name) const;
    Node* Resolve(std::string_view path) const;
    void SetPlaying(std::size_t index);
    void Begin(std::size_t index);
    void Apply(const ClipState& state, double time, float fadeWeight);
    void Deliver(const std::vector<AnimationEvent>& events);

    std::vector<ClipState> clips_;
    std::size_t playing_ = kNone;
    std::optional<Fade> fade_;
    /// Changes on every Play, Stop, SetTime and replacement, so event delivery can tell
    /// that a listener changed what plays.
    std::uint64_t generation_ = 0;
};

}  // namespace host
