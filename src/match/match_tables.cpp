/*
 * Turns the two designer tables from JSON text into the rows the session matches and mixes with.
 * Load reads a file and passes its text to a parser, which opens the list and checks the rows one
 * by one against the chip catalogue and, for mixes, against the table of operations. Problems are
 * gathered in one shared fault vector instead of stopping the load, so a bad row costs just
 * itself.
 */
#include "match/match_tables.hpp"

#include "board/json_reader.hpp"
#include "grid/portable_sort.hpp"
#include "host/resources.hpp"

#include <algorithm>
#include <array>

namespace Zarvo {

namespace {

using nlohmann::json;
using Combinations = SessionAssistant::Combinations;
using Mix = SessionAssistant::Mix;
using ChipInfo = SessionAssistant::ChipInfo;

// Each combination operation and the chip kind that owns it; "" where several kinds can
// (cross bombs take their kind from the template, so line bombs own them too).
struct Operation {
    std::string_view function;
    std::string_view owner;
};
constexpr std::array<Operation, 8> kOperations{{
    {"SimpleMix", "SimpleBomb"},
    {"CrossSimpleMix", ""},
    {"CrossMix", ""},
    {"LineMix", ""},
    {"ColorMix", "ColorBomb"},
    {"UltraColorMix", "UltraColorBomb"},
    {"RainbowMix", "RainbowHeart"},
    {"LadybirdsMix", "Ladybird"},
}};

// The result points into the constant table, so it stays valid for the whole run; null means the
// name is no operation.
const Operation* FindOperation(std::string_view function) {
    for (const Operation& op : kOperations) {
        if (op.function == function) return &op;
    }
    return nullptr;
}

// Kinds whose logic owns a named operation of their own, and so cannot own a cross bomb's.
bool OwnsANamedOperation(std::string_view kind) {
    // An empty kind equals the "" owners in the table and so counts as owning an operation. That
    // makes the owner check in ParseMixes refuse a row whose first kind is empty.
    return std::any_of(kOperations.begin(), kOperations.end(),
                       [kind](const Operation& op) { return op.owner == kind; });
}

bool Known(const std::vector<ChipInfo>& chipInfos, std::string_view kind) {
    return std::any_of(chipInfos.begin(), chipInfos.end(),
                       [kind](const ChipInfo& info) { return info.name == kind; });
}

// The list under `key` of a table file, or nullptr (with a fault) when it is not there.
const json* TableList(JsonReader& r, std::string_view key) {
    if (!r.ExpectObject(r.root(), "", "a designer table")) return nullptr;
    r.UnknownKeys(r.root(), "", {key, "note"});
    const auto it = r.root().find(key);
    if (it == r.root().end() || !it->is_array()) {
        r.Fault("", "the file needs a list \"" + std::string(key) + "\"");
        return nullptr;
    }
    // Points into the document held by `r`, so the reader has to outlive every use of the list.
    return &*it;
}

// A kind a row names: known to the catalogue, or excused by "pending".
bool KindAvailable(JsonReader& r, const std::string& pointer, const std::string& kind, bool pending,
                   const std::vector<ChipInfo>& chipInfos) {
    if (kind.empty()) {
        r.Fault(pointer, "the row names no chip kind");
        return false;
    }
    // "pending" excuses a kind missing from the catalogue, but not an empty name, which was
    // refused above.
    if (pending || Known(chipInfos, kind)) return true;
    r.Fault(pointer, "chip kind \"" + kind +
                         "\" is not in chips.json (mark the row \"pending\" until it is)");
    return false;
}

}  // namespace

std::vector<Combinations> MatchTables::ParseCombinations(std::string_view text,
                                                         const std::string& file,
                                                         const std::vector<ChipInfo>& chipInfos,
                                                         std::vector<ContentFault>& faults) {
    std::vector<Combinations> out;
    JsonReader r(text, file, faults);
    const json* list = r.ok() ? TableList(r, "combinations") : nullptr;
    if (!list) return out;
    for (std::size_t i = 0; i < list->size(); ++i) {
        const std::string p = JsonReader::Child("/combinations", i);
        const json& e = (*list)[i];
        if (!r.ExpectObject(e, p, "a combination row")) continue;
        // Counted anew for each row, so faults from the top level or from earlier rows do not drop
        // this one.
        const std::size_t before = faults.size();
        r.UnknownKeys(e, p,
                      {"priority", "chip", "horizontal", "vertical", "square", "minCount",
                       "pending", "note"});
        Combinations row;
        row.priority = r.Int(e, p, "priority", -1000000, 1000000).value_or(row.priority);
        // A missing chip becomes "", which KindAvailable reports, so the key is required although
        // it has a fallback here.
        row.chip = r.String(e, p, "chip").value_or("");
        row.horizontal = r.Bool(e, p, "horizontal").value_or(row.horizontal);
        row.vertical = r.Bool(e, p, "vertical").value_or(row.vertical);
        row.square = r.Bool(e, p, "square").value_or(row.square);
        // No line shorter than three is ever a match.
        row.minCount = r.Int(e, p, "minCount", 3, 1000).value_or(row.minCount);
        const bool pending = r.Bool(e, p, "pending").value_or(false);
        // Runs before the fault count is compared, so a row with a bad number still gets its
        // unknown chip kind reported in the same load.
        if (!KindAvailable(r, JsonReader::Child(p, "chip"), row.chip, pending, chipInfos)) continue;
        if (faults.size() != before) continue;
        out.push_back(std::move(row));
    }
    // As the session sorts its table: equal priorities have no defined order.
    Utils::PortableSort(out.begin(), out.end(), [](const Combinations& a, const Combinations& b) {
        // Lower numbers go first because MatchSolutions walks the rows in order and stops at the
        // first one it can use. With two line rows, minCount 5 at priority 0 and minCount 4 at
        // priority 1, a match of five takes the first and a match of four falls through to the
        // second.
        return a.priority < b.priority;
    });
    return out;
}

std::vector<Mix> MatchTables::ParseMixes(std::string_view text, const std::string& file,
                                         const std::vector<ChipInfo>& chipInfos,
                                         std::vector<ContentFault>& faults) {
    std::vector<Mix> out;
    JsonReader r(text, file, faults);
    const json* list = r.ok() ? TableList(r, "mixes") : nullptr;
    if (!list) return out;
    for (std::size_t i = 0; i < list->size(); ++i) {
        const std::string p = JsonReader::Child("/mixes", i);
        const json& e = (*list)[i];
        if (!r.ExpectObject(e, p, "a mix row")) continue;
        const std::size_t before = faults.size();
        r.UnknownKeys(e, p, {"pair", "function", "pending", "note"});
        const std::string pairPointer = JsonReader::Child(p, "pair");
        const auto pair = r.Strings(e, p, "pair");
        const std::string function = r.String(e, p, "function").value_or("");
        const bool pending = r.Bool(e, p, "pending").value_or(false);
        // Stops here, unlike the combinations parser, so a value already reported as unreadable
        // does not also draw a fault about the pair or the function.
        if (faults.size() != before) continue;
        if (!pair || pair->size() != 2) {
            r.Fault(pairPointer, "the row needs a \"pair\" of two chip kinds");
            continue;
        }
        const Operation* op = FindOperation(function);
        if (!op) {
            r.Fault(JsonReader::Child(p, "function"),
                    "\"" + function + "\" is not a combination operation");
            continue;
        }
        const std::string& owner = (*pair)[0];
        // For CrossSimpleMix, whose owner is "", the pair CrossBomb, SimpleBomb passes because
        // CrossBomb owns no named operation; the reverse order fails because SimpleBomb owns
        // SimpleMix. An operation with a named owner accepts just that kind in first place.
        const bool ownerFits = op->owner.empty() ? !OwnsANamedOperation(owner) : owner == op->owner;
        if (!ownerFits) {
            r.Fault(pairPointer,
                    "\"" + owner + "\" cannot run \"" + function + "\"" +
                        (op->owner.empty() ? std::string(" (a cross bomb's)")
                                           : " (only " + std::string(op->owner) + " can)"));
            continue;
        }
        // One "pending" flag covers both kinds. The second is checked after the first passes, so
        // two unknown kinds give a single fault.
        if (!KindAvailable(r, pairPointer, (*pair)[0], pending, chipInfos) ||
            !KindAvailable(r, pairPointer, (*pair)[1], pending, chipInfos))
            continue;
        // Duplicates are not looked for. Mix::Compare ignores order, so a later row with the same
        // two kinds swapped is hidden by the earlier one as well.
        out.push_back(Mix{Utils::Pair<>((*pair)[0], (*pair)[1]), function});
    }
    return out;
}

std::vector<ContentFault> MatchTables::Load(const host::Resources& resources,
                                            SessionAssistant& session) {
    std::vector<ContentFault> faults;
    const auto read = [&](std::string_view path) -> std::optional<std::string> {
        auto text = resources.LoadText(path);
        if (!text) faults.push_back({std::string(path), 0, "the file is missing"});
        return text;
    };
    // The table is replaced as a whole, which invalidates row pointers obtained earlier from
    // FindMix. When the text could not be read, nothing is assigned.
    if (auto text = read(kCombinationsPath))
        session.combinations =
            ParseCombinations(*text, std::string(kCombinationsPath), session.chipInfos, faults);
    if (auto text = read(kMixesPath))
        session.mixes = ParseMixes(*text, std::string(kMixesPath), session.chipInfos, faults);
    return faults;
}

}  // namespace Zarvo
