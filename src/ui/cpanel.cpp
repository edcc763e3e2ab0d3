#include "ui/cpanel.hpp"

#include "host/node.hpp"
#include "host/time.hpp"
#include "host/weak.hpp"

#include <algorithm>
#include <utility>

namespace Zarvo {

int CPanel::uiAnimation = 0;

void CPanel::Awake() {
    anim = node().GetComponent<host::Animation>();
    // Panels animate while a page has frozen game time.
    if (anim) anim->useRealTime = true;
}

void CPanel::OnEnable() {
    freez = false;
}

void CPanel::OnDestroy() {
    // The clip Routine dies with the panel; its busy mark must not outlive it, or every later
    // page change would be refused.
    SetIsPlaying(false);
}

void CPanel::SetIsPlaying(bool value) {
    if (value == _isPlaying) return;
    _isPlaying = value;
    uiAnimation += value ? 1 : -1;
}

void CPanel::SetVisible(bool visible, bool immediate) {
    // A panel still playing its hide clip is active but on its way out: showing it again must
    // win over the hide instead of being taken for "already shown".
    const bool leaving = _isPlaying && !hide.empty() && currentClip == hide;
    if (node().activeSelf() == visible && !(visible && leaving)) return;
    currentClip.clear();
    std::string clip;
    if (visible) {
        node().SetActive(true);
        if (show.empty()) return;
        clip = show;
    } else {
        if (hide.empty()) {
            node().SetActive(false);
            return;
        }
        clip = hide;
    }
    currentClip = clip;
    if (!immediate) {
        StartRoutine(PlayClipRoutine(currentClip));
        return;
    }
    // Pose the clip at its last frame. A clip Routine still running is superseded, so it
    // neither deactivates the panel later nor keeps it marked busy.
    ++clipGeneration_;
    SetIsPlaying(false);
    if (anim && anim->HasClip(clip)) {
        anim->Play(clip);
        anim->SetTime(clip, anim->length(clip));
    }
    // An immediate hide deactivates at once: a panel left active in its hidden pose would
    // still catch the pointer, and could never be shown again (it already counts as active).
    if (!visible) node().SetActive(false);
}

void CPanel::Play(std::string clip) {
    StartRoutine(PlayClipRoutine(std::move(clip)));
}

void CPanel::PlayClip(std::string clip) {
    if (!isPlaying()) Play(std::move(clip));
}

host::Routine CPanel::PlayClipRoutine(std::string clip) {
    const std::uint64_t generation = ++clipGeneration_;
    host::Weak<CPanel> self(this);
    SetIsPlaying(true);
    float length = 0.0f;
    if (anim && anim->HasClip(clip)) {
        anim->Play(clip);
        anim->SetTime(clip, 0.0f);
        length = anim->length(clip);
    }
    // The player advances the pose on real time; this loop keeps its own real clock so that a
    // player that stops advancing (its node deactivated from outside) cannot hold the
    // interface busy forever.
    float position = 0.0f;
    while (position < length) {
        co_await host::NextFrame();
        if (!self || self->clipGeneration_ != generation) co_return;
        position += std::min(host::Time::unscaledDeltaTime(), kMaxClipStep);
    }
    if (!self || self->clipGeneration_ != generation) co_return;
    self->SetIsPlaying(false);
    if (clip == self->hide && !self->hide.empty()) self->node().SetActive(false);
}

void CPanel::UsePopClips() {
    if (!anim) {
        anim = node().AddComponent<host::Animation>();
        anim->useRealTime = true;
    }
    anim->AddClip(PopShowClip());
    anim->AddClip(PopHideClip());
    show = "PanelShow";
    hide = "PanelHide";
}

host::AnimationClip CPanel::PopShowClip(std::string name) {
    host::AnimationClip clip;
    clip.name = std::move(name);
    clip.length = 0.25f;
    host::AnimationTrack track;
    track.scale = {{0.0f, {0.85f, 0.85f, 1.0f}, host::Ease::Out}, {0.25f, host::Vector3::one()}};
    track.tint = {{0.0f, host::Color::clear(), host::Ease::Out}, {0.18f, host::Color::white()}};
    clip.tracks.push_back(std::move(track));
    return clip;
}

host::AnimationClip CPanel::PopHideClip(std::string name) {
    host::AnimationClip clip;
    clip.name = std::move(name);
    clip.length = 0.2f;
    host::AnimationTrack track;
    track.scale = {{0.0f, host::Vector3::one(), host::Ease::In}, {0.2f, {0.85f, 0.85f, 1.0f}}};
    track.tint = {{0.0f, host::Color::white(), host::Ease::In}, {0.2f, host::Color::clear()}};
    clip.tracks.push_back(std::move(track));
    return clip;
}

}  // namespace Zarvo
