/*
 * Reads the store catalogue and the sandbox store settings from JSON and checks them against each
 * other. Both Parse methods add each problem to `faults` and go on, leaving out entries they
 * cannot use, so one pass reports as much as possible and the result holds what remains. The Load
 * methods wrap Parse for the running game and log the faults, while CheckStoreContent returns them
 * to its caller. ForEachObject and Required are the shared steps that walk a list and read a text
 * field.
 */
#include "store/store_catalogue.hpp"

#include "board/json_reader.hpp"
#include "host/log.hpp"
#include "host/resources.hpp"

#include <algorithm>
#include <limits>
#include <set>

namespace Zarvo {

namespace {

// Upper bound for the counts and seed prices below; the lower bound is 1, so nothing is given or
// sold in zero or negative amounts.
constexpr std::int32_t kMaxCount = 1000000;

using Json = nlohmann::json;

// The objects of the list at `key`, each with its pointer; a fault for anything else.
template <class Each>
void ForEachObject(JsonReader& reader, const Json& root, std::string_view key, Each each) {
    const auto list = root.find(key);
    // An absent list is no fault; it just adds no entries.
    if (list == root.end()) return;
    const std::string pointer = JsonReader::Child("", key);
    if (!list->is_array()) {
        reader.Fault(pointer, "\"" + std::string(key) + "\" must be a list");
        return;
    }
    for (std::size_t i = 0; i < list->size(); ++i) {
        const std::string at = JsonReader::Child(pointer, i);
        // An entry that is not an object is passed over and the rest of the list is still read.
        if (reader.ExpectObject((*list)[i], at, "an entry of \"" + std::string(key) + "\""))
            each((*list)[i], at);
    }
}

// A required text field; a fault when missing or empty.
std::optional<std::string> Required(JsonReader& reader, const Json& object,
                                    const std::string& pointer, std::string_view key) {
    // A key that is present but could not be read as text comes back as nullopt, with no second
    // fault added here.
    std::optional<std::string> value = reader.String(object, pointer, key);
    if (!object.contains(key)) {
        reader.Fault(pointer, "\"" + std::string(key) + "\" is missing");
        return std::nullopt;
    }
    if (value && value->empty()) {
        reader.Fault(JsonReader::Child(pointer, key), "\"" + std::string(key) + "\" is empty");
        return std::nullopt;
    }
    return value;
}

// Rejects the separators ';' and ':' as well as space, tab and newline: "extra_move" passes,
// "extra move" does not. An empty id would pass, but Required has already refused it.
bool ValidItemId(const std::string& id) {
    return id.find_first_of(";: \t\n") == std::string::npos;
}

}  // namespace

// `faults` is appended to, not cleared, so one list can collect the results of several calls.
// `hasSprite` may be empty, which skips the icon check.
StoreCatalogue StoreCatalogue::Parse(std::string_view text, std::vector<ContentFault>& faults,
                                     const std::function<bool(std::string_view)>& hasSprite) {
    StoreCatalogue catalogue;
    JsonReader reader(text, std::string(kPath), faults);
    if (!reader.ok() || !reader.ExpectObject(reader.root(), "", "the store catalogue"))
        return catalogue;
    const Json& root = reader.root();
    reader.UnknownKeys(root, "", {"items", "offers", "iaps"});
    // Filled by the items pass and read by `goods`, so items must be walked before offers and
    // iaps, whatever their order in the text.
    std::set<std::string> ids;
    ForEachObject(reader, root, "items", [&](const Json& entry, const std::string& at) {
        reader.UnknownKeys(entry, at, {"id", "name", "icon"});
        const auto id = Required(reader, entry, at, "id");
        const auto name = Required(reader, entry, at, "name");
        const auto icon = Required(reader, entry, at, "icon");
        // Tested after all three reads, so an entry with several bad fields gets a fault for each
        // of them.
        if (!id || !name || !icon) return;
        if (!ValidItemId(*id)) {
            reader.Fault(JsonReader::Child(at, "id"),
                         "item id \"" + *id + "\" may hold no ';', ':' or spaces");
            return;
        }
        // insert reports false for an id already present, so the first entry with an id wins and
        // later ones are dropped.
        if (!ids.insert(*id).second) {
            reader.Fault(JsonReader::Child(at, "id"), "item \"" + *id + "\" is listed twice");
            return;
        }
        // A missing sprite is reported but the item stays in the catalogue, unlike the faults
        // above, which drop it.
        if (hasSprite && !hasSprite(*icon))
            reader.Fault(JsonReader::Child(at, "icon"), "no sprite \"" + *icon + "\"");
        catalogue.items.push_back({*id, *name, *icon});
    });
    // Reads the item an entry sells. `ids` holds accepted items only, so an entry that names an
    // item refused above is refused as well.
    const auto goods = [&](const Json& entry, const std::string& at) -> std::optional<std::string> {
        const auto good = Required(reader, entry, at, "good");
        if (good && !ids.count(*good)) {
            reader.Fault(JsonReader::Child(at, "good"),
                         "\"" + *good + "\" is not an item of the catalogue");
            return std::nullopt;
        }
        return good;
    };
    ForEachObject(reader, root, "offers", [&](const Json& entry, const std::string& at) {
        reader.UnknownKeys(entry, at, {"good", "count", "seeds"});
        const auto good = goods(entry, at);
        const auto count = reader.Int(entry, at, "count", 1, kMaxCount);
        const auto seeds = reader.Int(entry, at, "seeds", 1, kMaxCount);
        if (!entry.contains("seeds")) reader.Fault(at, "\"seeds\" is missing: the price");
        // Repeated goods are allowed here: one offer for 1 piece and another for 5 of the same
        // item both stay.
        if (good && count && seeds) catalogue.offers.push_back({*good, *count, *seeds});
    });
    std::set<std::string> iapIds, skus;
    ForEachObject(reader, root, "iaps", [&](const Json& entry, const std::string& at) {
        reader.UnknownKeys(entry, at, {"id", "sku", "good", "count"});
        const auto id = Required(reader, entry, at, "id");
        const auto sku = Required(reader, entry, at, "sku");
        const auto good = goods(entry, at);
        const auto count = reader.Int(entry, at, "count", 1, kMaxCount);
        if (!entry.contains("count")) reader.Fault(at, "\"count\" is missing");
        if (!id || !sku || !good || !count) return;
        // Ids and skus must each be unique. After (a, s1), both (a, s2) and (b, s1) are refused.
        if (!iapIds.insert(*id).second || !skus.insert(*sku).second) {
            reader.Fault(at, "product \"" + *id + "\" (" + *sku + ") is listed twice");
            return;
        }
        catalogue.iaps.push_back({*id, *sku, *good, *count});
    });
    return catalogue;
}

// Never fails: a missing file gives an empty catalogue and a warning, and a faulty one gives its
// usable entries with the faults logged.
StoreCatalogue StoreCatalogue::Load(const host::Resources& content) {
    std::vector<ContentFault> faults;
    const std::optional<std::string> text = content.LoadText(kPath);
    if (!text) {
        host::Log::Warning(std::string(kPath) + ": missing; the store sells nothing");
        return {};
    }
    StoreCatalogue catalogue = Parse(*text, faults);
    LogFaults(faults);
    return catalogue;
}

// The pointer leads into `items`, so it holds only as long as that vector is neither changed nor
// destroyed. Parse keeps ids unique, so the first hit is the only one in a parsed catalogue.
const StoreCatalogue::Item* StoreCatalogue::FindItem(std::string_view id) const {
    const auto found =
        std::find_if(items.begin(), items.end(), [id](const Item& i) { return i.id == id; });
    return found == items.end() ? nullptr : &*found;
}

SandboxSettings SandboxSettings::Parse(std::string_view text, std::vector<ContentFault>& faults) {
    SandboxSettings settings;
    JsonReader reader(text, std::string(kPath), faults);
    if (!reader.ok() || !reader.ExpectObject(reader.root(), "", "the sandbox store"))
        return settings;
    const Json& root = reader.root();
    reader.UnknownKeys(root, "", {"outcome", "pendingSeconds", "products"});
    // The two optional layers tell apart two cases. An empty outer one means an unknown name,
    // already reported; an empty inner one inside a filled outer one means that no outcome was
    // given, which is allowed.
    const auto outcomeOf =
        [&](const Json& object,
            const std::string& at) -> std::optional<std::optional<host::SandboxBilling::Outcome>> {
        const auto name = reader.String(object, at, "outcome");
        if (!name || name->empty()) return std::optional<host::SandboxBilling::Outcome>();
        if (auto outcome = host::ParseSandboxOutcome(*name)) return outcome;
        reader.Fault(
            JsonReader::Child(at, "outcome"),
            "\"" + *name + "\" is no outcome (success, cancelled, failed, pending, refunded)");
        return std::nullopt;
    };
    // An unknown name leaves the setting at its default; a missing one stores an empty outcome.
    if (auto outcome = outcomeOf(root, "")) settings.outcome = *outcome;
    // Takes 0 to 3600 seconds; without a usable number the default stays.
    if (auto seconds = reader.Number(root, "", "pendingSeconds", 0.0f, 3600.0f))
        settings.pendingSeconds = *seconds;
    std::set<std::string> ids;
    ForEachObject(reader, root, "products", [&](const Json& entry, const std::string& at) {
        reader.UnknownKeys(entry, at, {"id", "price", "outcome"});
        const auto id = Required(reader, entry, at, "id");
        const auto price = Required(reader, entry, at, "price");
        const auto outcome = outcomeOf(entry, at);
        // `!outcome` tests the outer layer, so a product is dropped for an unknown outcome name
        // but kept when it gives none. It then gets Success below.
        if (!id || !price || !outcome) return;
        if (!ids.insert(*id).second) {
            reader.Fault(JsonReader::Child(at, "id"), "product \"" + *id + "\" is listed twice");
            return;
        }
        settings.products.push_back(
            {*id, *price, outcome->value_or(host::SandboxBilling::Outcome::Success)});
    });
    return settings;
}

SandboxSettings SandboxSettings::Load(const host::Resources& content) {
    std::vector<ContentFault> faults;
    const std::optional<std::string> text = content.LoadText(kPath);
    if (!text) {
        host::Log::Warning(std::string(kPath) + ": missing; the sandbox store sells nothing");
        return {};
    }
    SandboxSettings settings = Parse(*text, faults);
    LogFaults(faults);
    return settings;
}

// Checks both files together, since a purchase needs an entry in each. The comparison runs one
// way: a sandbox product that no iap uses is not reported.
std::vector<ContentFault> CheckStoreContent(
    const host::Resources& content, const std::function<bool(std::string_view)>& hasSprite) {
    std::vector<ContentFault> faults;
    const std::optional<std::string> storeText = content.LoadText(StoreCatalogue::kPath);
    const std::optional<std::string> sandboxText = content.LoadText(SandboxSettings::kPath);
    if (!storeText)
        faults.push_back({std::string(StoreCatalogue::kPath), 0, "the file is missing"});
    if (!sandboxText)
        faults.push_back({std::string(SandboxSettings::kPath), 0, "the file is missing"});
    // Comes after both tests so that two missing files give two faults; the comparison below needs
    // both texts.
    if (!storeText || !sandboxText) return faults;
    const StoreCatalogue catalogue = StoreCatalogue::Parse(*storeText, faults, hasSprite);
    const SandboxSettings sandbox = SandboxSettings::Parse(*sandboxText, faults);
    const JsonLines lines(*storeText);
    for (std::size_t i = 0; i < catalogue.iaps.size(); ++i) {
        const StoreCatalogue::Iap& iap = catalogue.iaps[i];
        // The sandbox knows a product by the sku of the iap, not by the iap's own id.
        const bool sold = std::any_of(sandbox.products.begin(), sandbox.products.end(),
                                      [&iap](const auto& p) { return p.id == iap.sku; });
        if (!sold) {
            faults.push_back({std::string(StoreCatalogue::kPath),
                              lines.Line("/iaps/" + std::to_string(i) + "/sku"),
                              "the sandbox store (" + std::string(SandboxSettings::kPath) +
                                  ") does not sell \"" + iap.sku + "\""});
        }
    }
    return faults;
}

}  // namespace Zarvo
