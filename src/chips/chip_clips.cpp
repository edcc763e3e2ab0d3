/*
 * Builds the board's animations in code as key frames, with no asset files behind them. Each
 * builder fills one track for the child at the given path and passes it to Make, which wraps it in
 * a clip with a name, a length and a wrap mode. Times are in seconds and scales are relative to
 * one. Clips that leave the picture visible end at scale one with no offset or rotation, so they
 * can follow one another without a jump.
 */
#include "chips/chip_clips.hpp"

namespace Zarvo {

namespace {

using host::AnimationClip;
using host::AnimationTrack;
using host::Color;
using host::Ease;
using host::Vector3;

// The length is taken as given, not derived from the keys, so a clip may run on after its last
// key.
AnimationClip Make(std::string name, float length, AnimationTrack track,
                   host::WrapMode wrap = host::WrapMode::Once) {
    AnimationClip clip;
    clip.name = std::move(name);
    clip.length = length;
    clip.wrap = wrap;
    clip.tracks.push_back(std::move(track));
    return clip;
}

// Depth stays at one, so the keys stretch the picture in its plane alone.
Vector3 S(float x, float y) {
    return {x, y, 1.0f};
}

// White at every opacity, so a tint track changes the fade and not the hue.
Color Alpha(float a) {
    return {1.0f, 1.0f, 1.0f, a};
}

}  // namespace

AnimationClip ChipClips::Awake(const std::string& path) {
    AnimationTrack t;
    t.path = path;
    t.scale = {{0.0f, S(0.0f, 0.0f), Ease::Out},
               {0.17f, S(1.12f, 1.12f), Ease::InOut},
               {0.25f, S(1.0f, 1.0f)}};
    return Make("Awake", 0.25f, std::move(t));
}

AnimationClip ChipClips::Hit(const std::string& path) {
    AnimationTrack t;
    t.path = path;
    t.scale = {{0.0f, S(1.0f, 1.0f), Ease::Out},
               {0.06f, S(1.12f, 0.86f), Ease::InOut},
               {0.12f, S(0.96f, 1.05f), Ease::InOut},
               {0.18f, S(1.0f, 1.0f)}};
    // The dip of 0.04 coincides with the flattest moment at 0.06 s, so the squash seems to press
    // downwards.
    t.position = {{0.0f, {0.0f, 0.0f, 0.0f}, Ease::Out},
                  {0.06f, {0.0f, -0.04f, 0.0f}, Ease::InOut},
                  {0.18f, {0.0f, 0.0f, 0.0f}}};
    return Make("Hit", 0.18f, std::move(t));
}

AnimationClip ChipClips::Flashing(const std::string& path) {
    // A beat of swelling and swaying, then a breath of stillness: the eye catches the beat,
    // and a still board between beats costs nothing to show.
    AnimationTrack t;
    t.path = path;
    t.scale = {{0.0f, S(1.0f, 1.0f), Ease::InOut},
               {0.4f, S(1.14f, 1.14f), Ease::InOut},
               {0.8f, S(1.0f, 1.0f)}};
    // The sway peaks at 0.2 and 0.6 s, on either side of the largest swelling at 0.4 s.
    t.rotation = {{0.0f, 0.0f, Ease::InOut},
                  {0.2f, 7.0f, Ease::InOut},
                  {0.6f, -7.0f, Ease::InOut},
                  {0.8f, 0.0f}};
    // The last keys are at 0.8 s, which leaves 0.7 s of stillness in each cycle.
    return Make("Flashing", 1.5f, std::move(t), host::WrapMode::Loop);
}

AnimationClip ChipClips::Destroying(const std::string& path) {
    AnimationTrack t;
    t.path = path;
    t.scale = {
        {0.0f, S(1.0f, 1.0f), Ease::Out}, {0.1f, S(1.3f, 1.3f), Ease::In}, {0.3f, S(0.0f, 0.0f)}};
    // Stays opaque until just after the swelling peaks at 0.1 s, then fades out as the scale
    // reaches zero.
    t.tint = {{0.0f, Alpha(1.0f)}, {0.12f, Alpha(1.0f), Ease::In}, {0.3f, Alpha(0.0f)}};
    return Make("Destroying", 0.3f, std::move(t));
}

AnimationClip ChipClips::StoneDestroying(const std::string& path) {
    AnimationTrack t;
    t.path = path;
    t.rotation = {{0.0f, 0.0f}, {0.05f, -9.0f}, {0.1f, 9.0f}, {0.15f, 0.0f}};
    t.scale = {{0.0f, S(1.0f, 1.0f)}, {0.15f, S(1.08f, 1.08f), Ease::In}, {0.35f, S(0.5f, 0.5f)}};
    t.tint = {{0.0f, Alpha(1.0f)}, {0.15f, Alpha(1.0f), Ease::In}, {0.35f, Alpha(0.0f)}};
    // Shares its name with the ordinary destruction clip, so code that plays "Destroying" need not
    // know the kind.
    return Make("Destroying", 0.35f, std::move(t));
}

AnimationClip ChipClips::Wobble(const std::string& name, const std::string& path) {
    AnimationTrack t;
    t.path = path;
    t.scale = {{0.0f, S(1.0f, 1.0f), Ease::Out},
               {0.08f, S(1.1f, 0.9f), Ease::InOut},
               {0.16f, S(0.95f, 1.05f), Ease::InOut},
               {0.25f, S(1.0f, 1.0f)}};
    return Make(name, 0.25f, std::move(t));
}

AnimationClip ChipClips::JellyIdle(const std::string& path) {
    AnimationTrack t;
    t.path = path;
    // The first and last keys are equal, so the loop has no visible seam.
    t.scale = {{0.0f, S(1.0f, 1.0f), Ease::InOut},
               {0.6f, S(1.035f, 0.97f), Ease::InOut},
               {1.2f, S(1.0f, 1.0f), Ease::InOut},
               {1.8f, S(0.975f, 1.03f), Ease::InOut},
               {2.4f, S(1.0f, 1.0f)}};
    return Make("JellyIdle", 2.4f, std::move(t), host::WrapMode::Loop);
}

AnimationClip ChipClips::Vanish(const std::string& name, const std::string& path) {
    AnimationTrack t;
    t.path = path;
    // The scale stops at 0.2; it is the fade to zero that hides the picture.
    t.scale = {{0.0f, S(1.0f, 1.0f), Ease::In}, {0.3f, S(0.2f, 0.2f)}};
    t.tint = {{0.0f, Alpha(1.0f), Ease::In}, {0.3f, Alpha(0.0f)}};
    return Make(name, 0.3f, std::move(t));
}

AnimationClip ChipClips::ScoreRise(const std::string& path) {
    AnimationTrack t;
    t.path = path;
    t.position = {{0.0f, {0.0f, 0.0f, 0.0f}, Ease::Out}, {0.9f, {0.0f, 0.6f, 0.0f}}};
    t.scale = {{0.0f, S(0.5f, 0.5f), Ease::Out},
               {0.15f, S(1.15f, 1.15f), Ease::InOut},
               {0.3f, S(1.0f, 1.0f)}};
    // Fully readable until 0.55 s, well after the pop settles at 0.3 s, then fades during the rest
    // of the rise.
    t.tint = {{0.0f, Alpha(1.0f)}, {0.55f, Alpha(1.0f), Ease::In}, {0.9f, Alpha(0.0f)}};
    return Make("ScoreBubble", 0.9f, std::move(t));
}

}  // namespace Zarvo
