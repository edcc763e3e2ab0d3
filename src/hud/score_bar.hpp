#pragma once

#include "host/component.hpp"
#include "host/ui_event.hpp"
#include "host/weak.hpp"

#include <cstdint>
#include <string>

namespace host {
class Animation;
class UIImage;
class UIRect;
}  // namespace host

namespace Zarvo {

enum class StarType : std::int32_t { First = 0, Second = 1, Third = 2 };

/// The score bar of the head-up display: its fill follows the session's score towards the
/// third star's score at a steady pace (a full bar in about 3.3 s of real time, so it moves
/// while the game is frozen), and as it passes each star's score it raises the session's
/// stars and calls `onStarGet`.
class ScoreBar : public host::Component {
  public:
    /// Called with each star the bar passes. Cleared when the bar is destroyed.
    static host::UIEvent<StarType> onStarGet;

    /// The fill; its right edge is at the shown share of the third star's score.
    host::Weak<host::UIRect> slider;
    /// The score the fill heads for, and the score it shows now.
    float target = 0.0f;
    float current = 0.0f;

    /// The score a star needs on the selected level (0 for none).
    static std::int32_t Threshold(StarType star);

    void OnEnable() override;
    void Update() override;
    void OnDestroy() override;
};

/// A star's notch on the bar, placed along it at the share of the third star's score that
/// its star needs.
class ScoreBarNotch : public host::Component {
  public:
    host::Weak<host::UIRect> rect;
    StarType star = StarType::First;

    void OnEnable() override;
};

/// The won star over a notch: shown once the session holds its star, popping in with the
/// clip `state` when the bar passes it.
class ScoreBarStar : public host::Component {
  public:
    bool filled = false;
    StarType starType = StarType::First;
    host::Weak<host::Animation> anim;
    host::Weak<host::UIImage> image;
    std::string state = "Get";

    void OnStarGet(StarType star);
    void Refresh();

    void Awake() override;
    void OnEnable() override { Refresh(); }
    void OnDestroy() override;

  private:
    int listener_ = 0;
};

}  // namespace Zarvo
