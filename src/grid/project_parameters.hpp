#pragma once

#include "host/component.hpp"

#include <cstdint>
#include <string>
#include <vector>

namespace Zarvo {

/// One sector of the spin wheel (designer data).
struct SpinWheelReward {
    /// Sprite name of the sector's picture.
    std::string icon;
    /// Inventory entries, each "id:count" ("seed:50").
    std::vector<std::string> items;
    /// Relative weight of the sector.
    std::int32_t probability = 1;
};

/// One combo feedback entry (designer data): a text and the sound played with it.
struct ComboFeedbackEntry {
    /// Phrase key of the word shown.
    std::string text;
    std::string audioClipName;
    /// Matches one move must make, at least, to earn this word (the greatest earned shows).
    std::int32_t matches = 3;
};

/// The game's global tuning values. One per scene, reached through `main` once created.
class ProjectParameters : public host::Component {
  public:
    static ProjectParameters* main;

    /// Kept for the designer; the match rules read the session's own switch.
    bool square_combination = true;
    /// Falling chips: world units per second squared, and the speed cap in units per second.
    float chip_acceleration = 20.0f;
    float chip_max_velocity = 17.0f;
    /// Seconds of game time a swap takes.
    float swap_duration = 0.2f;
    /// Minutes for one life to refill.
    std::int32_t refilling_time = 30;
    /// Hour of the day (0..23) from which the daily reward is due.
    std::int32_t dailyreward_hour = 10;
    /// Most lives a player can hold.
    std::int32_t lifes_limit = 5;
    /// World units between the centres of neighbouring cells.
    float slot_offset = 0.7f;
    /// Music volume at the full setting (0..1).
    float music_volume_max = 0.4f;
    /// Store identifier used for the store page link.
    std::string ios_AppID;
    /// The wheel's eight sectors, clockwise from the top, and the seeds a paid spin costs.
    std::vector<SpinWheelReward> spinWheelRewards;
    std::int32_t spinCost = 30;
    std::vector<ComboFeedbackEntry> feedbacks;

    void Awake() override;
    void OnDestroy() override;
};

}  // namespace Zarvo
