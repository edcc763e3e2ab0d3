#pragma once

#include "host/animation.hpp"

#include <string>

namespace Zarvo {

/// The clips of the board's templates. Each animates the child at `path` (the sprite), so
/// the object's own transform stays free for motion, teleports and shrinking.
class ChipClips {
  public:
    ChipClips() = delete;

    /// "Awake", 0.25 s: pops in from nothing with a small overshoot.
    static host::AnimationClip Awake(const std::string& path);
    /// "Hit", 0.18 s: a squash on landing.
    static host::AnimationClip Hit(const std::string& path);
    /// "Flashing", a 0.9 s loop: the hint pulse with a small wobble.
    static host::AnimationClip Flashing(const std::string& path);
    /// "Destroying", 0.3 s: swells, then shrinks away while fading out.
    static host::AnimationClip Destroying(const std::string& path);
    /// "Destroying" of a stone, 0.35 s: a shudder, then it crumbles out of sight.
    static host::AnimationClip StoneDestroying(const std::string& path);
    /// A named 0.25 s wobble for jelly that loses a layer.
    static host::AnimationClip Wobble(const std::string& name, const std::string& path);
    /// "JellyIdle", a 2.4 s loop: jelly breathing, wider then taller, barely a few percent.
    static host::AnimationClip JellyIdle(const std::string& path);
    /// A named 0.3 s shrink and fade for a cover that breaks.
    static host::AnimationClip Vanish(const std::string& name, const std::string& path);
    /// "ScoreBubble", 0.9 s: the number pops up, rises 0.6 units and fades.
    static host::AnimationClip ScoreRise(const std::string& path);
};

}  // namespace Zarvo
