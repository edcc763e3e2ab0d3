#pragma once

#include "grid/project_parameters.hpp"
#include "host/clock.hpp"
#include "host/component.hpp"
#include "host/routine.hpp"
#include "host/weak.hpp"

#include <cstdint>
#include <string>
#include <vector>

namespace host {
class Animation;
class Node;
class Random;
class UIButton;
class UIImage;
}  // namespace host

namespace Zarvo {

/// The daily spin wheel: eight sectors, one free spin a day from the reward hour, further
/// spins for a "spin" item or seeds. The player starts it, stops it once it is at full speed,
/// and it settles, with a last little twist, on a sector drawn by weight before it slowed.
/// The reward goes into the profile and the page "SpinWheelReward" announces it.
class SpinWheel : public host::Component {
  public:
    host::Weak<host::UIButton> spinButton;
    host::Weak<host::UIButton> stopButton;
    host::Weak<host::Node> freeCounter;
    host::Weak<host::Node> spinCounter;
    host::Weak<host::Node> seedCounter;
    host::Weak<host::Node> locker;
    host::Weak<host::UIImage> rewardIcon;
    /// The turning wheel; its children "Icon0" to "Icon7" show the sectors' icons.
    host::Weak<host::Node> wheel;
    /// The pointer's tick clip, scrubbed by the wheel's angle.
    host::Weak<host::Animation> cursor;
    std::string cursorClipName;

    /// Degrees per second.
    float speed = 45.0f;
    /// Seeds a paid spin costs.
    std::int32_t spinCost = 30;
    /// Copy of spinCost for labels.
    static std::int32_t _spinCost;
    std::int32_t target = 0;
    float target_angle = 0.0f;
    float current_angle = 0.0f;
    float intrigue = 0.0f;
    /// Text of the last reward, for labels.
    static std::string lastReward;

    /// Starts a spin (the spin button's press).
    void Spin();
    /// Shows the cost indicator that applies: free, a "spin" item, or seeds.
    void UpdateCounters();
    host::Routine WheelRoutine();

    /// Whether the free spin is due now.
    bool FreeSpinDue() const;

    /// The sector drawn by weight: r uniform in [0, total), the first whose running sum
    /// exceeds it. -1 when every weight is 0 or less.
    static int ChooseSector(const std::vector<SpinWheelReward>& rewards, host::Random& random);
    /// When the free spin is due again after one taken at `now` (a local reading): today at
    /// `hour`:00 when that is still ahead, else tomorrow.
    static host::DateTime NextFreeSpin(host::DateTime now, int hour);
    /// "Spoon (x3), Seeds (x50)": the names of a reward's items, a count from 2 shown.
    static std::string RewardText(const SpinWheelReward& reward);

    void Awake() override;
    void OnEnable() override;
    void Update() override;

  private:
    const std::vector<SpinWheelReward>& Rewards() const;
    void TurnTo(float angle);
    /// Places the sector icons around the hub at the wheel's angle.
    void PlaceIcons();
    float angle_ = 0.0f;
    bool stop_ = false;
};

}  // namespace Zarvo
