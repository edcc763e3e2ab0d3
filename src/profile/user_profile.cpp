/*
 * Reads and changes the player's record in memory; nothing here touches storage. Item counts and
 * best scores sit in two ordered maps where a missing entry reads as 0, and the getters never
 * create one. Add goes through Get and Set, so it shares their handling of missing ids.
 */
#include "profile/user_profile.hpp"

#include <algorithm>
#include <limits>

namespace Zarvo {

std::int32_t UserProfile::Get(std::string_view id) const {
    const std::int32_t* count = inventory.Find(id);
    return count ? *count : 0;
}

void UserProfile::Set(std::string_view id, std::int32_t value) {
    inventory.Set(id, value);
}

void UserProfile::Add(std::string_view id, std::int32_t delta) {
    // The sum is formed in 64 bits because a 32-bit one could overflow: 2147483647 plus 1 is
    // 2147483648 here and is then clamped back to 2147483647.
    const std::int64_t sum = std::int64_t{Get(id)} + delta;
    const std::int64_t low = std::numeric_limits<std::int32_t>::min();
    const std::int64_t high = std::numeric_limits<std::int32_t>::max();
    Set(id, static_cast<std::int32_t>(std::clamp(sum, low, high)));
}

std::int32_t UserProfile::GetScore(std::int32_t level_number) const {
    const std::int32_t* best = score.Find(level_number);
    return best ? *best : 0;
}

void UserProfile::SetScore(std::int32_t level_number, std::int32_t value) {
    // The entry is taken by reference, so the assignment below writes straight into the map. With
    // 300 stored, 250 changes nothing and 400 replaces it.
    std::int32_t& best = score.GetOrCreate(level_number);
    best = std::max(best, value);
}

// Scores, name and dates play no part, so a level 1 profile holding only those still counts as
// empty.
bool UserProfile::IsEmpty() const {
    if (current_level >= 2) return false;
    return std::none_of(inventory.begin(), inventory.end(),
                        [](const auto& entry) { return entry.second >= 1; });
}

std::string UserProfile::ToString() const {
    return "Name: " + name + ", Facebook ID: " + facebookID +
           ", Current level: " + std::to_string(current_level) +
           ", Score count: " + std::to_string(score.size()) +
           ", Last save: " + lastSave.ToString() +
           ", Next life time: " + next_life_time.ToDateString() +
           ", Daily reward: " + daily_raward.ToDateString();
}

bool operator==(const UserProfile& a, const UserProfile& b) {
    // DateTime equality looks at ticks only; a record is the same only with the same kinds.
    auto same = [](host::DateTime x, host::DateTime y) { return x == y && x.kind == y.kind; };
    return same(a.lastSave, b.lastSave) && a.name == b.name && a.current_level == b.current_level &&
           same(a.next_life_time, b.next_life_time) && same(a.daily_raward, b.daily_raward) &&
           a.inventory == b.inventory && a.score == b.score && a.facebookID == b.facebookID;
}

}  // namespace Zarvo
