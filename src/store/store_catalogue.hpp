#pragma once

#include "board/content_fault.hpp"
#include "host/sandbox_billing.hpp"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace host {
class Resources;
}

namespace Zarvo {

/// The store's designer data, content/store.json: the items it can show and name, the
/// offers of items for seeds on the store page, and the billing products it sells.
///
///     {"items":  [{"id": "spoon", "name": "Spoon", "icon": "item_spoon"}],
///      "offers": [{"good": "spoon", "count": 3, "seeds": 90}],
///      "iaps":   [{"id": "seeds_500", "sku": "match3.seeds.500", "good": "seed", "count": 500}]}
struct StoreCatalogue {
    static constexpr std::string_view kPath = "store.json";

    struct Item {
        std::string id;
        /// The designer's name; players read the phrase "item_<id>_name".
        std::string name;
        /// Sprite of the item.
        std::string icon;
    };
    /// Goods for seeds.
    struct Offer {
        std::string good;
        std::int32_t count = 1;
        std::int32_t seeds = 0;
    };
    /// A billing product and the goods it buys.
    struct Iap {
        std::string id;
        std::string sku;
        std::string good;
        std::int32_t count = 1;
    };

    std::vector<Item> items;
    std::vector<Offer> offers;
    std::vector<Iap> iaps;

    /// Reads `text`; each fault names the file and line and leaves its entry out.
    /// `hasSprite` tells whether an icon exists (nullptr: not checked).
    static StoreCatalogue Parse(std::string_view text, std::vector<ContentFault>& faults,
                                const std::function<bool(std::string_view)>& hasSprite = {});
    /// Loads the file; faults go to the host log and the store sells what could be read.
    static StoreCatalogue Load(const host::Resources& content);

    const Item* FindItem(std::string_view id) const;
};

/// The sandbox store's test products, content/billing/sandbox.json:
///
///     {"outcome": "", "pendingSeconds": 3,
///      "products": [{"id": "match3.seeds.500", "price": "$0.99", "outcome": "success"}]}
///
/// A product's outcome ("success", "cancelled", "failed", "pending", "refunded") is how its
/// purchases end; a non-empty top-level outcome makes every purchase end that way.
struct SandboxSettings {
    static constexpr std::string_view kPath = "billing/sandbox.json";

    std::vector<host::SandboxBilling::Product> products;
    std::optional<host::SandboxBilling::Outcome> outcome;
    double pendingSeconds = 3.0;

    static SandboxSettings Parse(std::string_view text, std::vector<ContentFault>& faults);
    static SandboxSettings Load(const host::Resources& content);
};

/// Every fault of the store's files: each file's own, an offer or product whose goods are
/// not a catalogue item, and a billing product the sandbox does not sell.
std::vector<ContentFault> CheckStoreContent(const host::Resources& content,
                                            const std::function<bool(std::string_view)>& hasSprite);

}  // namespace Zarvo
