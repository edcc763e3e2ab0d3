#pragma once

#include "host/animation.hpp"
#include "host/component.hpp"
#include "host/routine.hpp"

#include <cstdint>
#include <string>
#include <string_view>

namespace Zarvo {

/// A named group of widgets (the name of its node) that pages show and hide, optionally with
/// a show clip and a hide clip. Clips play on real time, so they run while a page has frozen
/// game time. While any panel plays a clip `uiAnimation` is above 0 and the interface is busy.
class CPanel : public host::Component {
  public:
    /// Number of panels playing a show, hide or other clip through `PlayClipRoutine`. Page
    /// changes are refused while it is above 0. Back to 0 once every panel of the scene is
    /// gone.
    static int uiAnimation;

    /// A frozen panel is left as it is by page changes. Cleared whenever the panel becomes
    /// active.
    bool freez = false;
    bool _isPlaying = false;
    /// Clip played when hiding; "" hides at once.
    std::string hide;
    /// Clip played when showing; "" shows at once.
    std::string show;
    /// The clip chosen by the last visibility change ("" when none).
    std::string currentClip;
    /// The panel's clip player, taken from its node at creation (may be null: every change is
    /// then at once).
    host::Animation* anim = nullptr;

    /// Shows (activates) or hides (deactivates) the panel. Not immediate: plays the show or
    /// hide clip on real time, the panel deactivating at the end of a hide. Immediate: poses
    /// the clip at its last frame and applies the change now, with no Routine and no change
    /// to `uiAnimation`. Nothing happens when the panel is already in that state.
    void SetVisible(bool visible, bool immediate);

    /// Plays `clip` through PlayClipRoutine, even while another clip plays (that one stops).
    void Play(std::string clip);
    /// Plays `clip` only when no clip of this panel is playing.
    void PlayClip(std::string clip);
    /// Plays `clip` from its start to its end on real time (capped per frame), raising
    /// `uiAnimation` meanwhile; at the end of the `hide` clip the panel deactivates. An
    /// unknown clip ends at once.
    host::Routine PlayClipRoutine(std::string clip);

    bool isPlaying() const { return _isPlaying; }
    /// Storing a different value moves `uiAnimation` by one (up for true); the same value
    /// does nothing.
    void SetIsPlaying(bool value);

    /// Gives the panel a pop: adds the clips `PopShowClip` and `PopHideClip` to its player
    /// (creating one when missing) and names them as `show` and `hide`.
    void UsePopClips();
    /// Scale 0.85 -> 1 and opacity 0 -> 1 over 0.25 s, easing out.
    static host::AnimationClip PopShowClip(std::string name = "PanelShow");
    /// The reverse of the pop: scale 1 -> 0.85, opacity 1 -> 0 over 0.2 s, easing in.
    static host::AnimationClip PopHideClip(std::string name = "PanelHide");

    /// Longest real frame one clip step may take, seconds.
    static constexpr float kMaxClipStep = 1.0f / 3.0f;

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

  private:
    /// Counts clip Routines, so a clip cut short by a newer one leaves the busy mark and the
    /// final step (deactivating after a hide) to the newer one.
    std::uint64_t clipGeneration_ = 0;
};

}  // namespace Zarvo
