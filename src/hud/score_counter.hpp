#pragma once

#include "host/component.hpp"
#include "host/weak.hpp"

namespace host {
class UILabel;
}

namespace Zarvo {

/// The score's number on the head-up display, rolling up to the session's score at the
/// score bar's pace (real time), shown rounded to the nearest whole point.
class ScoreCounter : public host::Component {
  public:
    host::Weak<host::UILabel> label;
    float target = 0.0f;
    float current = 0.0f;

    void OnEnable() override;
    void Update() override;

  private:
    void Show();
};

}  // namespace Zarvo
