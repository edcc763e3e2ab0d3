#pragma once

#include "host/clock.hpp"

#include <cstdint>

namespace Zarvo {

/// The arithmetic of the life timer, apart from the profile and the clock so that it can be
/// checked with any moments.
struct LifeRefill {
    std::int32_t lives = 0;
    host::DateTime next_life_time;
    std::int32_t added = 0;  ///< lives added by this pass

    /// One pass of the timer at `now`. While `lives` is below `lifes_limit` and
    /// `next_life_time` is at or before `now`, one life is added and `next_life_time` moves one
    /// `periodTicks` later, so every life that fell due during an absence arrives in one pass,
    /// each one period after the previous one. When the lives are then at or above the limit,
    /// `next_life_time` becomes `now` plus one period. A period below 0 counts as 0 (every due
    /// life at once). Moments compare by ticks only.
    static LifeRefill Tick(std::int32_t lives, host::DateTime next_life_time, host::DateTime now,
                           std::int32_t lifes_limit, std::int64_t periodTicks);

    /// Ticks of `minutes` minutes, 0 for a negative count.
    static std::int64_t PeriodTicks(std::int32_t minutes);
};

}  // namespace Zarvo
