#pragma once

#include "host/billing.hpp"
#include "host/component.hpp"
#include "localization/i_need_localization.hpp"
#include "store/store_catalogue.hpp"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace host {
class KeyValueStore;
}

namespace Zarvo {

/// The store: turns seeds into items, and billing products into items or seeds. It keeps the
/// prices the billing service reports and grants every good into the profile. Reached
/// through `main`.
///
/// A billing good is granted only for a purchased transaction of the product the player
/// asked for, and each transaction only once ever: the purchase asked for and the ids
/// granted are kept in the saves, written in the same commit as the goods, so a game killed
/// mid-purchase neither loses nor doubles them.
class ZarvoStoreAssistant : public host::Component, public INeedLocalization {
  public:
    struct ItemInfo {
        std::string name;
        std::string id;
        /// Sprite of the item.
        std::string icon;
        std::string localization_name() const { return "item_" + id + "_name"; }
        std::string localization_description() const { return "item_" + id + "_description"; }
    };
    /// A billing product and the goods it buys.
    struct IAP {
        std::string id;
        std::string sku;
        std::string goodId;
        std::int32_t goodCount = 1;
    };
    /// A billing purchase asked for and not answered yet.
    struct PendingPurchase {
        std::string sku;
        std::string goodId;
        std::int32_t goodCount = 0;
    };

    /// Saves: the purchase waiting for its answer, and the transactions granted.
    static constexpr std::string_view kPendingKey = "Store_pending";
    static constexpr std::string_view kGrantedKey = "Store_granted";

    /// `billing` and `store` must outlive this component.
    ZarvoStoreAssistant(host::Billing& billing, host::KeyValueStore& store);

    static ZarvoStoreAssistant* main;

    std::vector<ItemInfo> items;
    std::vector<IAP> iaps;
    /// Items for seeds, as the store page offers them.
    std::vector<StoreCatalogue::Offer> offers;
    /// Price text by billing product id, as the service reports it.
    std::map<std::string, std::string> marketItemPrices;
    std::optional<PendingPurchase> pending;
    /// Phrase key of what the store page tells the player about the last purchase ("" for
    /// nothing).
    std::string status;

    const ItemInfo* GetItemByID(std::string_view id) const;
    const IAP* GetIAPByID(std::string_view id) const;
    const host::BillingProduct* GetProductByID(std::string_view id) const;

    /// Pays `seedsCount` seeds for `goodCount` of `goodId`. Without enough seeds it opens the
    /// "Store" page and changes nothing (false). Saves a frame later, refreshes the counters
    /// and plays "Buy". 0 seeds is a plain grant.
    bool Purchase(std::int32_t seedsCount, const std::string& goodId, std::int32_t goodCount);
    /// Asks the billing service for product `id` for `goodCount` of `goodId`. Refused, with a
    /// message, for a product the service does not list and while another purchase waits.
    void PurchaseIAP(const std::string& id, const std::string& goodId, std::int32_t goodCount);
    void BuyProductID(const host::BillingProduct& product);
    void UpdatePrices(const std::vector<host::BillingProduct>& products);
    /// Shows the "Store" page leading with `itemId` (a booster the player has none of): it
    /// becomes BoosterButton::boosterSelectedId.
    void OpenFor(const std::string& itemId);

    void OnInitializeStoreComplete(const host::BillingStart& result);
    void OnTransactionStateChange(const std::vector<host::BillingTransaction>& transactions);
    void OnRestorePurchasesComplete(const host::BillingRestore& result);

    /// For every catalogue item: its description and its name.
    std::vector<std::string> RequriedLocalizationKeys() const override;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

  private:
    void Say(std::string key);
    void KeepPending();
    void Grant(const host::BillingTransaction& transaction);

    host::Billing* billing_;
    host::KeyValueStore* store_;
    std::set<std::string> granted_;
    int listeners_[3] = {0, 0, 0};
};

}  // namespace Zarvo
