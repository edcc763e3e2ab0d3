#pragma once

#include "board/content_fault.hpp"
#include "grid/project_parameters.hpp"

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

namespace host {
class Resources;
}

namespace Zarvo {

/// The spin wheel's designer data, content/spin_wheel.json: the seed price of a paid spin and
/// the eight sectors, clockwise from the top.
///
///     {"spinCost": 30,
///      "rewards": [{"icon": "coin", "items": ["seed:50"], "probability": 6}, ...]}
///
/// `probability` is a whole weight (0: never won); the weights must not all be 0.
struct SpinWheelTable {
    static constexpr std::string_view kPath = "spin_wheel.json";
    static constexpr std::size_t kSectors = 8;

    std::int32_t spinCost = 30;
    std::vector<SpinWheelReward> rewards;

    /// Reads `text`. `isItem` tells whether an id is a store catalogue item, `hasSprite`
    /// whether an icon exists (either nullptr: not checked). With any fault in the sectors the
    /// table has no rewards, and the wheel refuses to turn rather than pay out wrongly.
    static SpinWheelTable Parse(std::string_view text, std::vector<ContentFault>& faults,
                                const std::function<bool(std::string_view)>& isItem = {},
                                const std::function<bool(std::string_view)>& hasSprite = {});
    /// Loads the file; faults go to the host log.
    static SpinWheelTable Load(const host::Resources& content);
};

}  // namespace Zarvo
