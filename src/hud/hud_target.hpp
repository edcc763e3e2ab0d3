#pragma once

namespace host {
class Scene;
}

namespace Zarvo {

class LevelProfile;
class SessionAssistant;

/// What the head-up display says of the level's target.
class HudTarget {
  public:
    /// What is left of the target, counted on the board or in the session; 0 exactly when
    /// the target is met as the level's success test sees it (a sugar level also needs no
    /// drop left on the board). A score level names its goal, which does not count down (the
    /// score beside it counts up). Colour levels show their own counters: 0.
    static int Left(const host::Scene& scene, const LevelProfile& level,
                    const SessionAssistant& session);
};

}  // namespace Zarvo
