/*
 * Computes in one step how many lives fell due and when the next one comes, from its arguments
 * alone.
 */
#include "profile/life_refill.hpp"

#include <algorithm>
#include <limits>

namespace Zarvo {

LifeRefill LifeRefill::Tick(std::int32_t lives, host::DateTime next_life_time, host::DateTime now,
                            std::int32_t lifes_limit, std::int64_t periodTicks) {
    LifeRefill result{lives, next_life_time, 0};
    const std::int64_t period = std::max<std::int64_t>(periodTicks, 0);
    if (lives < lifes_limit && next_life_time <= now) {
        // Counted rather than looped: after years away with a large limit the loop would be
        // millions of passes. `missing` fits because lives < lifes_limit.
        const std::int64_t missing = std::int64_t{lifes_limit} - lives;
        // The 1 is the life due at next_life_time itself. With 2 lives of 5, a 30 minute period
        // and a due time 40 minutes ago, 40 / 30 + 1 = 2 lives arrive and the next is due in 20
        // minutes. A zero period is kept out of the division.
        const std::int64_t due =
            period == 0 ? missing : (now.ticks - next_life_time.ticks) / period + 1;
        const std::int64_t add = std::min(missing, due);
        std::int64_t moved = 0;
        // A huge period times many lives may not fit in 64 bits, so the product is capped.
        if (__builtin_mul_overflow(add, period, &moved)) {
            moved = std::numeric_limits<std::int64_t>::max();
        }
        result.added = static_cast<std::int32_t>(add);
        result.lives = static_cast<std::int32_t>(lives + add);
        result.next_life_time = next_life_time.AddTicks(moved);
    }
    // At the limit the timer restarts from now, so a life spent later takes about a full period to
    // return.
    if (result.lives >= lifes_limit) result.next_life_time = now.AddTicks(period);
    return result;
}

std::int64_t LifeRefill::PeriodTicks(std::int32_t minutes) {
    return std::max<std::int64_t>(minutes, 0) * 60 * host::DateTime::kTicksPerSecond;
}

}  // namespace Zarvo
