/*
 * Takes boosters out of the player's profile and tallies them by item id. The tally is static and
 * runs on from play to play until Reset clears it.
 */
#include "boosters/booster_stats.hpp"

#include "profile/profile_assistant.hpp"
#include "ui/item_counter.hpp"

namespace Zarvo {

void BoosterStats::Used(std::string_view item) {
    auto found = used_.find(item);
    if (found == used_.end()) {
        used_.emplace(std::string(item), 1);
    } else {
        ++found->second;
    }
}

std::int32_t BoosterStats::UsedCount(std::string_view item) {
    const auto found = used_.find(item);
    return found == used_.end() ? 0 : found->second;
}

void BoosterStats::Reset() {
    used_.clear();
}

std::string BoosterStats::ToJson() {
    std::string out = "{";
    for (const auto& [item, count] : used_) {
        // While `out` holds just the brace, its size is 1 and no comma is due; each later entry
        // gets one in front.
        if (out.size() > 1) out += ", ";
        out += "\"" + item + "\": " + std::to_string(count);
    }
    return out + "}";
}

bool SpendBooster(std::string_view item) {
    if (UserProfile* profile = ProfileAssistant::CurrentProfile()) {
        if (profile->Get(item) <= 0) return false;
        profile->Add(item, -1);
    }
    BoosterStats::Used(item);
    ItemCounter::RefreshAll();
    return true;
}

}  // namespace Zarvo
