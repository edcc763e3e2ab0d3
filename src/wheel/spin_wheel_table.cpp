/*
 * Turns the wheel's JSON text into a price and a list of sectors, gathering every problem it meets
 * instead of stopping at the first bad sector. Load fetches the text, hands it to Parse and logs
 * the faults; ValidEntry checks each prize. The sectors are accepted all together or not at all,
 * and an empty list makes the wheel decline to spin before it charges anything.
 */
#include "wheel/spin_wheel_table.hpp"

#include "board/json_reader.hpp"
#include "host/log.hpp"
#include "host/resources.hpp"

#include <charconv>
#include <string>

namespace Zarvo {

namespace {

// "id:count" with a count from 1.
bool ValidEntry(std::string_view entry, std::string_view& id) {
    const std::size_t colon = entry.find(':');
    if (colon == std::string_view::npos || colon == 0) return false;
    id = entry.substr(0, colon);
    const std::string_view digits = entry.substr(colon + 1);
    std::int32_t count = 0;
    // The whole rest must be digits of a number that fits: "seed:", "seed:5x", "seed:0" and an
    // overflowing count all fail. The id is a view into the entry and lives only as long as it
    // does.
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), count);
    return error == std::errc() && end == digits.data() + digits.size() && count >= 1;
}

}  // namespace

SpinWheelTable SpinWheelTable::Parse(std::string_view text, std::vector<ContentFault>& faults,
                                     const std::function<bool(std::string_view)>& isItem,
                                     const std::function<bool(std::string_view)>& hasSprite) {
    SpinWheelTable table;
    JsonReader reader(text, std::string(kPath), faults);
    if (!reader.ok() || !reader.ExpectObject(reader.root(), "", "the spin wheel")) return table;
    const nlohmann::json& root = reader.root();
    // The caller's list may already hold faults, so only those added from here on decide whether
    // the sectors are kept.
    const std::size_t before = faults.size();
    reader.UnknownKeys(root, "", {"spinCost", "rewards"});
    // Stored at once, so a valid price survives faults in the sectors; otherwise the default of 30
    // stays.
    if (auto cost = reader.Int(root, "", "spinCost", 0, 1000000)) table.spinCost = *cost;
    const auto rewards = root.find("rewards");
    if (rewards == root.end() || !rewards->is_array() || rewards->size() != kSectors) {
        reader.Fault(rewards == root.end() ? "" : "/rewards",
                     "\"rewards\" must list the wheel's 8 sectors");
        return table;
    }
    std::int64_t total = 0;
    std::vector<SpinWheelReward> read;
    for (std::size_t i = 0; i < kSectors; ++i) {
        const std::string at = JsonReader::Child("/rewards", i);
        const nlohmann::json& entry = (*rewards)[i];
        if (!reader.ExpectObject(entry, at, "a sector")) continue;
        reader.UnknownKeys(entry, at, {"icon", "items", "probability"});
        SpinWheelReward reward;
        if (auto icon = reader.String(entry, at, "icon")) {
            reward.icon = *icon;
            if (hasSprite && !hasSprite(*icon))
                reader.Fault(JsonReader::Child(at, "icon"), "no sprite \"" + *icon + "\"");
        } else if (!entry.contains("icon")) {
            // Names only an absent key; a key that is present but unreadable does not get this
            // message.
            reader.Fault(at, "\"icon\" is missing");
        }
        if (auto items = reader.Strings(entry, at, "items")) {
            if (items->empty())
                reader.Fault(JsonReader::Child(at, "items"), "a sector wins nothing");
            for (std::size_t k = 0; k < items->size(); ++k) {
                std::string_view id;
                const std::string where = JsonReader::Child(JsonReader::Child(at, "items"), k);
                if (!ValidEntry((*items)[k], id)) {
                    reader.Fault(where, "\"" + (*items)[k] + "\" is not \"item:count\" (seed:50)");
                } else if (isItem && !isItem(id)) {
                    reader.Fault(where, "\"" + std::string(id) + "\" is not an item of the store");
                }
            }
            reward.items = *items;
        } else if (!entry.contains("items")) {
            reader.Fault(at, "\"items\" is missing");
        }
        // Read as any whole number, so a negative weight is named as such.
        if (auto weight = reader.Int(entry, at, "probability", -1000000, 1000000)) {
            if (*weight < 0) {
                reader.Fault(JsonReader::Child(at, "probability"),
                             "a weight of " + std::to_string(*weight) + ": weights are 0 or more");
            }
            // When the reader yields no weight, the default of SpinWheelReward stays.
            reward.probability = *weight;
        }
        // Negative weights count as 0, just as in SpinWheel::ChooseSector. Eight weights of at
        // most 1000000 make 8000000, far below that method's 32-bit limit.
        total += std::max(0, reward.probability);
        read.push_back(std::move(reward));
    }
    if (total <= 0) reader.Fault("/rewards", "every weight is 0: no sector could ever be won");
    // One fault drops all sectors, because a shortened list would shift the remaining ones to
    // other places on the wheel.
    if (faults.size() == before) table.rewards = std::move(read);
    return table;
}

SpinWheelTable SpinWheelTable::Load(const host::Resources& content) {
    std::vector<ContentFault> faults;
    const std::optional<std::string> text = content.LoadText(kPath);
    if (!text) {
        host::Log::Warning(std::string(kPath) + ": missing; the wheel does not turn");
        return {};
    }
    // No item or sprite check is passed, so loading tests the form of the entries but not whether
    // their ids and icons exist.
    SpinWheelTable table = Parse(*text, faults);
    LogFaults(faults);
    return table;
}

}  // namespace Zarvo
