/*
 * Parses the designer tables from JSON text into the session's chip and blocker lists and the
 * project parameters. Each parser opens a JsonReader over the text, which carries the file name
 * and the fault list, and gives up early when the text or its outermost shape is wrong. Below that
 * level faults are local: a bad entry is reported and skipped while the loop goes on to the next
 * one. The two list parsers return only the entries that passed, whereas the parameters are
 * written straight into the caller's object, value by value.
 */
#include "board/designer_tables.hpp"

#include "board/json_reader.hpp"
#include "chips/chip.hpp"
#include "grid/project_parameters.hpp"

#include <set>

namespace Zarvo {

namespace {

using nlohmann::json;

// The list under `key` of a table file, or nullptr (with a fault) when it is not there.
const json* TableList(JsonReader& r, std::string_view key) {
    // The three ways to fail (not an object, no such key, not an array) all end in nullptr, which
    // the callers turn into an empty table.
    if (!r.ExpectObject(r.root(), "", "a designer table")) return nullptr;
    r.UnknownKeys(r.root(), "", {key});
    const auto it = r.root().find(key);
    if (it == r.root().end() || !it->is_array()) {
        r.Fault("", "the file needs a list \"" + std::string(key) + "\"");
        return nullptr;
    }
    // Points into the reader's own document, so it may be used only while `r` is alive.
    return &*it;
}

// Reports an empty `value` as a missing `key` and returns false, so the caller can skip the entry.
// An absent key arrives here as empty text through value_or("").
bool NeedText(JsonReader& r, const std::string& pointer, const std::string& value,
              std::string_view key) {
    if (!value.empty()) return true;
    r.Fault(pointer, "the entry needs a \"" + std::string(key) + "\"");
    return false;
}

}  // namespace

std::vector<SessionAssistant::ChipInfo> DesignerTables::ParseChipInfos(
    std::string_view text, const std::string& file, std::vector<ContentFault>& faults,
    const std::function<bool(std::string_view)>& hasTemplate) {
    std::vector<SessionAssistant::ChipInfo> out;
    JsonReader r(text, file, faults);
    // ok() is tested first so that root() is not used on text that failed to parse.
    const json* list = r.ok() ? TableList(r, "chipInfos") : nullptr;
    if (!list) return out;
    std::set<std::string> names;
    for (std::size_t i = 0; i < list->size(); ++i) {
        const std::string p = JsonReader::Child("/chipInfos", i);
        const json& e = (*list)[i];
        if (!r.ExpectObject(e, p, "a chip entry")) continue;
        r.UnknownKeys(e, p, {"name", "contentName", "color", "shirtName"});
        SessionAssistant::ChipInfo info;
        info.name = r.String(e, p, "name").value_or("");
        info.contentName = r.String(e, p, "contentName").value_or("");
        // A chip kind counts as coloured unless the table says otherwise, and so needs a template
        // per colour below.
        info.color = r.Bool(e, p, "color").value_or(true);
        info.shirtName = r.String(e, p, "shirtName").value_or("");
        // The test stops at the first failure: an entry lacking both texts is reported for its
        // name only.
        if (!NeedText(r, p, info.name, "name") || !NeedText(r, p, info.contentName, "contentName"))
            continue;
        // The name is taken before the templates are checked, so a second entry of the same name
        // is a duplicate even if the first is dropped further down.
        if (!names.insert(info.name).second) {
            r.Fault(p, "chip kind \"" + info.name + "\" is listed twice");
            continue;
        }
        if (hasTemplate) {
            std::vector<std::string> needed;
            // A coloured kind needs one template for each of Chip::chipTypes, named contentName
            // plus the colour: content name "Gem" and a colour "Red" would need "GemRed". A kind
            // without colours needs just contentName itself.
            if (info.color) {
                for (std::string_view colour : Chip::chipTypes)
                    needed.push_back(info.contentName + std::string(colour));
            } else {
                needed.push_back(info.contentName);
            }
            // All the names are tried before the entry is dropped, so each missing template gets
            // its own fault.
            bool complete = true;
            for (const std::string& name : needed) {
                if (hasTemplate(name)) continue;
                r.Fault(JsonReader::Child(p, "contentName"), "chip kind \"" + info.name +
                                                                 "\": no template \"" + name +
                                                                 "\" in the content pool");
                complete = false;
            }
            if (!complete) continue;
        }
        out.push_back(std::move(info));
    }
    return out;
}

std::vector<SessionAssistant::BlockInfo> DesignerTables::ParseBlockInfos(
    std::string_view text, const std::string& file, std::vector<ContentFault>& faults) {
    std::vector<SessionAssistant::BlockInfo> out;
    JsonReader r(text, file, faults);
    const json* list = r.ok() ? TableList(r, "blockInfos") : nullptr;
    if (!list) return out;
    std::set<std::string> names;
    for (std::size_t i = 0; i < list->size(); ++i) {
        const std::string p = JsonReader::Child("/blockInfos", i);
        const json& e = (*list)[i];
        if (!r.ExpectObject(e, p, "a blocker entry")) continue;
        r.UnknownKeys(e, p, {"name", "contentName", "shirtName", "levelCount", "chip"});
        SessionAssistant::BlockInfo info;
        info.name = r.String(e, p, "name").value_or("");
        info.contentName = r.String(e, p, "contentName").value_or("");
        info.shirtName = r.String(e, p, "shirtName").value_or("");
        // Without a levelCount the blocker has one level; 1 and 100 are the limits handed to the
        // reader.
        info.levelCount = r.Int(e, p, "levelCount", 1, 100).value_or(1);
        info.chip = r.Bool(e, p, "chip").value_or(false);
        if (!NeedText(r, p, info.name, "name") || !NeedText(r, p, info.contentName, "contentName"))
            continue;
        // As with chips, the name stays taken even when the contentName check below drops the
        // entry.
        if (!names.insert(info.name).second) {
            r.Fault(p, "blocker \"" + info.name + "\" is listed twice");
            continue;
        }
        // Levels name a blocker by `name` and the board builds it from the template of that
        // name, while the checks look `contentName` up: two names would pass the checks and
        // leave the blocker off the board.
        if (info.contentName != info.name) {
            r.Fault(JsonReader::Child(p, "contentName"),
                    "blocker \"" + info.name + "\": its contentName \"" + info.contentName +
                        "\" differs from its name; the board builds a blocker from the "
                        "template its name gives, so the two must be the same");
            continue;
        }
        out.push_back(std::move(info));
    }
    return out;
}

// Changes only the fields for which the reader returns a value; the others keep what `into` held
// before. Nothing is rolled back, so a fault in a later field leaves the earlier ones applied.
void DesignerTables::ParseProjectParameters(std::string_view text, const std::string& file,
                                            ProjectParameters& into,
                                            std::vector<ContentFault>& faults) {
    JsonReader r(text, file, faults);
    if (!r.ok() || !r.ExpectObject(r.root(), "", "the tuning values")) return;
    const json& o = r.root();
    // Keep this list in step with the reads below: a new parameter has to be added in both places.
    r.UnknownKeys(o, "",
                  {"square_combination", "chip_acceleration", "chip_max_velocity", "swap_duration",
                   "refilling_time", "dailyreward_hour", "lifes_limit", "slot_offset",
                   "music_volume_max", "ios_AppID", "feedbacks"});
    if (auto v = r.Bool(o, "", "square_combination")) into.square_combination = *v;
    if (auto v = r.Number(o, "", "chip_acceleration", 0.1f, 1000.0f)) into.chip_acceleration = *v;
    if (auto v = r.Number(o, "", "chip_max_velocity", 0.1f, 1000.0f)) into.chip_max_velocity = *v;
    if (auto v = r.Number(o, "", "swap_duration", 0.01f, 10.0f)) into.swap_duration = *v;
    // The upper limit works out at 1440.
    if (auto v = r.Int(o, "", "refilling_time", 1, 24 * 60)) into.refilling_time = *v;
    if (auto v = r.Int(o, "", "dailyreward_hour", 0, 23)) into.dailyreward_hour = *v;
    if (auto v = r.Int(o, "", "lifes_limit", 1, 1000)) into.lifes_limit = *v;
    if (auto v = r.Number(o, "", "slot_offset", 0.05f, 10.0f)) into.slot_offset = *v;
    if (auto v = r.Number(o, "", "music_volume_max", 0.0f, 1.0f)) into.music_volume_max = *v;
    if (auto v = r.String(o, "", "ios_AppID")) into.ios_AppID = *v;
    // Without this key the old combo words stay. If it is present but not a list, they stay too,
    // and the values read above remain in force.
    if (const auto list = o.find("feedbacks"); list != o.end()) {
        if (!list->is_array()) {
            r.Fault("/feedbacks", "\"feedbacks\" must list the combo words");
            return;
        }
        // Gathered apart and moved in at the end, so the new words replace the old list instead of
        // adding to it. An empty list therefore clears them, as does one in which every entry is
        // faulty.
        std::vector<ComboFeedbackEntry> read;
        for (std::size_t i = 0; i < list->size(); ++i) {
            const std::string at = JsonReader::Child("/feedbacks", i);
            const json& entry = (*list)[i];
            if (!r.ExpectObject(entry, at, "a combo word")) continue;
            r.UnknownKeys(entry, at, {"text", "audioClipName", "matches"});
            ComboFeedbackEntry feedback;
            const auto key = r.String(entry, at, "text");
            // Only the text is required. Without a clip name or a match count, the entry keeps the
            // defaults of ComboFeedbackEntry.
            if (!key || key->empty()) {
                r.Fault(at, "a combo word needs a \"text\" (its phrase key)");
                continue;
            }
            feedback.text = *key;
            if (auto clip = r.String(entry, at, "audioClipName")) feedback.audioClipName = *clip;
            if (auto matches = r.Int(entry, at, "matches", 3, 1000)) feedback.matches = *matches;
            read.push_back(std::move(feedback));
        }
        into.feedbacks = std::move(read);
    }
}

}  // namespace Zarvo
