/*
 * Keeps static tallies of created power-ups and of mixes, tied to one board folder. Created and
 * Mixed sync before counting, while the readers sync only if a folder exists, which keeps the last
 * tallies readable without one.
 */
#include "chips/powerup_stats.hpp"

#include "board/slot.hpp"

#include <nlohmann/json.hpp>

namespace Zarvo {

void PowerupStats::Sync() {
    host::Node* board = Slot::folder.get();
    if (board_.get() == board) return;
    created_.clear();
    mixes_ = 0;
    board_ = board;
}

void PowerupStats::Created(std::string_view kind) {
    Sync();
    auto it = created_.find(kind);
    // The transparent comparator searches by string_view, so a string is built only for a kind's
    // first count.
    if (it == created_.end()) it = created_.emplace(std::string(kind), 0).first;
    it->second += 1;
}

void PowerupStats::Mixed() {
    Sync();
    mixes_ += 1;
}

void PowerupStats::Reset() {
    created_.clear();
    mixes_ = 0;
    board_ = nullptr;
}

std::int32_t PowerupStats::CreatedCount(std::string_view kind) {
    if (Slot::folder) Sync();
    const auto it = created_.find(kind);
    return it == created_.end() ? 0 : it->second;
}

std::string PowerupStats::ToJson() {
    if (Slot::folder) Sync();
    std::string out = "{";
    for (const auto& [kind, count] : created_)
        out += nlohmann::json(kind).dump() + ": " + std::to_string(count) + ", ";
    // "mixes" closes the list, so the comma after the last kind is valid.
    return out + "\"mixes\": " + std::to_string(mixes_) + "}";
}

}  // namespace Zarvo
