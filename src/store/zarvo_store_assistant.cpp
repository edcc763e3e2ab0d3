/*
 * Sells items for seeds at once, and billing products in two steps. Purchase moves seeds and goods
 * within the profile in one call. PurchaseIAP notes the request in `pending`, stores it and asks
 * the billing service; the answer comes back through OnTransactionStateChange, where Grant adds
 * the goods and records the transaction's id. Awake reads both saved records back, and OnEnable
 * must add the listeners before Start opens the store, or its first answers go unheard. Messages
 * to the player pass through Say, which sets the `status` that the store page shows.
 */
#include "store/zarvo_store_assistant.hpp"

#include "boosters/booster_button.hpp"
#include "host/key_value_store.hpp"
#include "host/log.hpp"
#include "host/node.hpp"
#include "host/time.hpp"
#include "profile/profile_assistant.hpp"
#include "services/audio_assistant.hpp"
#include "services/debug_panel.hpp"
#include "ui/item_counter.hpp"
#include "ui/ui_assistant.hpp"

#include <algorithm>
#include <charconv>
#include <sstream>

namespace Zarvo {

ZarvoStoreAssistant* ZarvoStoreAssistant::main = nullptr;

namespace {

// Does nothing when the store is the current page, so a purchase refused there does not show the
// page again.
void ShowStore() {
    if (UIAssistant::main && UIAssistant::main->currentPage != "Store")
        UIAssistant::main->ShowPage("Store");
}

// Empty parts are left out: an empty text gives an empty list, and "a;;b" gives two parts, not
// three. Values joined with the separator must therefore be non-empty and must not contain it.
std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> out;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, separator)) {
        if (!part.empty()) out.push_back(part);
    }
    return out;
}

}  // namespace

ZarvoStoreAssistant::ZarvoStoreAssistant(host::Billing& billing, host::KeyValueStore& store)
    : billing_(&billing), store_(&store) {}

void ZarvoStoreAssistant::Awake() {
    main = this;
    // The delegate is not taken back in OnDestroy, so it holds a weak handle and does nothing once
    // the component is gone.
    host::Weak<ZarvoStoreAssistant> self(this);
    DebugPanel::AddDelegate("Add some seeds", [self] {
        if (ZarvoStoreAssistant* s = self.get()) s->Purchase(0, "seed", 100);
    });
    // Needed before the first transaction is heard, so that one granted in an earlier run is
    // recognised.
    for (const std::string& id : Split(store_->GetString(kGrantedKey), ';'))
        granted_.insert(id);
    // "sku;good;count": a purchase asked for before the game stopped.
    const std::vector<std::string> fields = Split(store_->GetString(kPendingKey), ';');
    std::int32_t count = 0;
    // Takes exactly three non-empty fields and a count above 0: "match3.seeds.500;seed;500" is
    // read, while a missing good or a count of 0 is not. The size test must come first because
    // fields[2] is read right after it. A number too large for 32 bits is caught through `ec`.
    if (fields.size() == 3 &&
        std::from_chars(fields[2].data(), fields[2].data() + fields[2].size(), count).ec ==
            std::errc() &&
        count > 0) {
        pending = PendingPurchase{fields[0], fields[1], count};
    } else if (store_->HasKey(kPendingKey)) {
        // Reached only when the key exists, so a start without a stored purchase logs nothing.
        host::Log::Warning("the stored purchase \"" + store_->GetString(kPendingKey) +
                           "\" is unreadable; dropped");
        store_->DeleteKey(kPendingKey);
    }
}

void ZarvoStoreAssistant::OnEnable() {
    // Slots 0, 1 and 2 of listeners_ belong to the start, transaction and restore events, and
    // OnDisable removes them by the same numbers. The callbacks hold weak handles, so a late event
    // finds null instead of a destroyed component.
    host::Weak<ZarvoStoreAssistant> self(this);
    listeners_[0] = billing_->onStoreStarted.AddListener([self](const host::BillingStart& r) {
        if (ZarvoStoreAssistant* s = self.get()) s->OnInitializeStoreComplete(r);
    });
    listeners_[1] = billing_->onTransactionStateChange.AddListener(
        [self](const std::vector<host::BillingTransaction>& t) {
            if (ZarvoStoreAssistant* s = self.get()) s->OnTransactionStateChange(t);
        });
    listeners_[2] =
        billing_->onRestorePurchasesComplete.AddListener([self](const host::BillingRestore& r) {
            if (ZarvoStoreAssistant* s = self.get()) s->OnRestorePurchasesComplete(r);
        });
}

void ZarvoStoreAssistant::OnDisable() {
    billing_->onStoreStarted.RemoveListener(listeners_[0]);
    billing_->onTransactionStateChange.RemoveListener(listeners_[1]);
    billing_->onRestorePurchasesComplete.RemoveListener(listeners_[2]);
}

void ZarvoStoreAssistant::Start() {
    if (!billing_->IsAvailable()) {
        host::Log::Info("billing is not available on this device");
        return;
    }
    // The service is asked by sku; the catalogue's own product ids are not sent to it.
    std::vector<std::string> skus;
    for (const IAP& iap : iaps)
        skus.push_back(iap.sku);
    billing_->StartStore(skus);
}

void ZarvoStoreAssistant::Update() {
    billing_->Poll(host::Time::realtimeSinceStartup());
}

void ZarvoStoreAssistant::OnDestroy() {
    // Another instance may have taken `main` in its Awake, so it is cleared only if it still
    // points here.
    if (main == this) main = nullptr;
    BoosterButton::boosterSelectedId.clear();
}

// The first match wins if an id occurs twice. The result points into `items` and holds only until
// that vector changes.
const ZarvoStoreAssistant::ItemInfo* ZarvoStoreAssistant::GetItemByID(std::string_view id) const {
    const auto found =
        std::find_if(items.begin(), items.end(), [id](const ItemInfo& i) { return i.id == id; });
    return found == items.end() ? nullptr : &*found;
}

const ZarvoStoreAssistant::IAP* ZarvoStoreAssistant::GetIAPByID(std::string_view id) const {
    const auto found =
        std::find_if(iaps.begin(), iaps.end(), [id](const IAP& i) { return i.id == id; });
    return found == iaps.end() ? nullptr : &*found;
}

// Searches the service's own list, not `iaps`, so `id` is a sku here. The pointer must not be kept
// across a change of that list.
const host::BillingProduct* ZarvoStoreAssistant::GetProductByID(std::string_view id) const {
    const auto& products = billing_->products();
    const auto found = std::find_if(products.begin(), products.end(),
                                    [id](const host::BillingProduct& p) { return p.id == id; });
    return found == products.end() ? nullptr : &*found;
}

bool ZarvoStoreAssistant::Purchase(std::int32_t seedsCount, const std::string& goodId,
                                   std::int32_t goodCount) {
    UserProfile* profile = ProfileAssistant::CurrentProfile();
    if (!profile) {
        host::Log::Warning("Purchase: no profile is loaded yet; nothing bought");
        return false;
    }
    // Tested before anything changes: with 80 seeds, an offer for 90 ends here. With 100 seeds the
    // lines below leave 10 and add the goods.
    if (profile->Get("seed") < seedsCount) {
        Say("store_not_enough_seeds");
        ShowStore();
        return false;
    }
    profile->Add("seed", -seedsCount);
    profile->Add(goodId, goodCount);
    ProfileAssistant::main->SaveUserInventory();
    ItemCounter::RefreshAll();
    AudioAssistant::Shot("Buy");
    // A grant for 0 seeds, such as the debug panel's, leaves the last message as it was.
    if (seedsCount > 0) Say("store_bought");
    return true;
}

void ZarvoStoreAssistant::PurchaseIAP(const std::string& id, const std::string& goodId,
                                      std::int32_t goodCount) {
    const host::BillingProduct* product = GetProductByID(id);
    if (!product) {
        host::Log::Warning("PurchaseIAP: the store does not list \"" + id + "\"");
        Say("store_unavailable");
        return;
    }
    // There is room for one request only. A second would overwrite the goods owed for the first,
    // and its transaction would then match nothing.
    if (pending) {
        host::Log::Warning("PurchaseIAP: the purchase of \"" + pending->sku +
                           "\" is still waiting for the store; \"" + id + "\" is refused");
        Say("store_wait");
        return;
    }
    // Set and committed before the service is asked, so an answer that comes during Buy, or after
    // a restart, still finds which goods are due.
    pending = PendingPurchase{id, goodId, goodCount};
    KeepPending();
    BuyProductID(*product);
}

void ZarvoStoreAssistant::BuyProductID(const host::BillingProduct& product) {
    if (!billing_->CanMakePayments()) {
        host::Log::Warning(
            "BuyProductID: FAIL. Not purchasing product, either is not found or is not "
            "available for purchase");
        pending.reset();
        KeepPending();
        Say("store_unavailable");
        return;
    }
    std::string error;
    // A false result ends the request here, so `pending` is freed for the next purchase. On
    // success it stays set until a transaction reports how the purchase ended.
    if (!billing_->Buy(product.id, 1, error)) {
        host::Log::Warning("BuyProductID: FAIL. Exception during purchase. " + error);
        pending.reset();
        KeepPending();
        Say("store_failed");
    }
}

// Adds or replaces prices and removes none: a product absent from a later list keeps its earlier
// text.
void ZarvoStoreAssistant::UpdatePrices(const std::vector<host::BillingProduct>& products) {
    for (const host::BillingProduct& p : products) {
        marketItemPrices[p.id] = p.localizedPrice;
        host::Log::Info("UpdatePrices ID: " + p.id + " LocalizedPrice: " + p.localizedPrice);
    }
    ItemCounter::RefreshAll();
}

void ZarvoStoreAssistant::OpenFor(const std::string& itemId) {
    // Set before the page is shown. The refresh at the end also covers a store that is already
    // open, where ShowStore does nothing.
    BoosterButton::boosterSelectedId = itemId;
    ShowStore();
    ItemCounter::RefreshAll();
}

void ZarvoStoreAssistant::OnInitializeStoreComplete(const host::BillingStart& result) {
    // After an error the prices known so far stay as they are.
    if (!result.error.empty()) {
        host::Log::Warning("Store initialization failed with error. Error: " + result.error);
        return;
    }
    UpdatePrices(result.products);
    host::Log::Info("Store initialized successfully.");
    host::Log::Info("Total products fetched: " + std::to_string(result.products.size()));
    host::Log::Info("Below are the available products:");
    for (std::size_t i = 0; i < result.products.size(); ++i)
        host::Log::Info("[" + std::to_string(i) + "]: " + result.products[i].id);
    host::Log::Info("Total invalid products: " + std::to_string(result.invalidProductIds.size()));
    if (!result.invalidProductIds.empty()) {
        host::Log::Info("Here are the invalid product ids:");
        for (std::size_t i = 0; i < result.invalidProductIds.size(); ++i)
            host::Log::Info("[" + std::to_string(i) + "]: " + result.invalidProductIds[i]);
    }
}

void ZarvoStoreAssistant::OnTransactionStateChange(
    const std::vector<host::BillingTransaction>& transactions) {
    for (const host::BillingTransaction& t : transactions) {
        switch (t.state) {
            case host::TransactionState::Failed:
                host::Log::Warning("Buy product with id:" + t.productId +
                                   " failed with error. Error: " + t.error);
                // A failure of some other product must not clear the purchase that is still
                // waiting.
                if (pending && pending->sku == t.productId) {
                    pending.reset();
                    KeepPending();
                    // KeepPending does not commit when it deletes the key, so the commit is made
                    // here.
                    store_->Commit();
                    Say("store_failed");
                }
                break;
            case host::TransactionState::Purchased:
                host::Log::Info("Buy product with id:" + t.productId + " finished successfully.");
                Grant(t);
                break;
            case host::TransactionState::Deferred:
                // `pending` stays set, since the goods are due once the purchase goes through;
                // until then PurchaseIAP answers other requests with "store_wait".
                if (pending && pending->sku == t.productId) Say("store_pending");
                break;
            case host::TransactionState::Refunded:
                // A refund is only logged; the goods stay in the profile.
                host::Log::Info("the purchase " + t.id + " of " + t.productId + " was refunded");
                break;
            // Neither state brings goods: the first is not an outcome yet, and restored purchases
            // are not granted again.
            case host::TransactionState::Purchasing:
            case host::TransactionState::Restored:
                break;
        }
    }
}

void ZarvoStoreAssistant::Grant(const host::BillingTransaction& t) {
    // This test must come before the one on `pending`. A grant empties `pending`, so a repeated
    // report would otherwise land in the branch below and stay unfinished.
    if (granted_.count(t.id)) {
        // Told again: the goods are in already, the store just did not hear it.
        host::Log::Info("the purchase " + t.id + " was granted before; nothing more");
        billing_->FinishTransaction(t.id);
        return;
    }
    // The goods and their count come from `pending`, not from the transaction, so the skus must
    // match: a waiting "match3.seeds.500" does not pay out for another product.
    if (!pending || pending->sku != t.productId) {
        host::Log::Warning("a purchase " + t.id + " of \"" + t.productId +
                           "\" that the player did not ask for: nothing granted");
        return;
    }
    UserProfile* profile = ProfileAssistant::CurrentProfile();
    // `pending` is kept as well, so the repeated report can still be matched.
    if (!profile) {
        // Left unfinished: the store tells it again at the next start.
        host::Log::Warning("the purchase " + t.id + " came before the profile; granted later");
        return;
    }
    profile->Add(pending->goodId, pending->goodCount);
    granted_.insert(t.id);
    // The whole set is written each time: ids "t1" and "t2" become "t1;t2", which Awake splits
    // again.
    std::string ids;
    for (const std::string& id : granted_)
        ids += (ids.empty() ? "" : ";") + id;
    store_->SetString(kGrantedKey, ids);
    // Comes after the goods were read from `pending`. KeepPending now only deletes the key without
    // a commit; committing here would record the purchase as granted before the goods are saved.
    pending.reset();
    KeepPending();
    // The goods, the transaction's id and the cleared purchase reach the disk in one commit.
    if (!ProfileAssistant::main->WriteProfile()) {
        host::Log::Error("the purchase " + t.id + " could not be saved; it is kept for later");
        return;
    }
    // Finished only after the write succeeded. If the game stops between the two, the saved id is
    // found at the next report and the transaction is finished without a second grant.
    billing_->FinishTransaction(t.id);
    ItemCounter::RefreshAll();
    AudioAssistant::Shot("Buy");
    Say("store_thanks");
}

// Only logs the result; restored transactions change neither the profile nor `pending`.
void ZarvoStoreAssistant::OnRestorePurchasesComplete(const host::BillingRestore& result) {
    if (!result.error.empty()) {
        host::Log::Warning("Request to restore purchases failed with error. Error: " +
                           result.error);
        return;
    }
    host::Log::Info("Request to restore purchases finished successfully.");
    host::Log::Info("Total restored products: " + std::to_string(result.transactions.size()));
    for (std::size_t i = 0; i < result.transactions.size(); ++i)
        host::Log::Info("[" + std::to_string(i) + "]: " + result.transactions[i].productId);
}

std::vector<std::string> ZarvoStoreAssistant::RequriedLocalizationKeys() const {
    std::vector<std::string> keys;
    for (const ItemInfo& item : items) {
        keys.push_back(item.localization_description());
        keys.push_back(item.localization_name());
    }
    // These are the phrases that Say uses, plus the text for a missing price. A new key given to
    // Say must be added here too, since the store page takes the keys of its status label from
    // this list.
    for (const char* key :
         {"price_unavailable", "store_bought", "store_not_enough_seeds", "store_unavailable",
          "store_wait", "store_failed", "store_pending", "store_thanks"})
        keys.emplace_back(key);
    return keys;
}

// The only place that sets `status`; the refresh comes after it so that what is redrawn sees the
// new key.
void ZarvoStoreAssistant::Say(std::string key) {
    status = std::move(key);
    ItemCounter::RefreshAll();
}

// Writes the form that Awake reads, such as "match3.seeds.500;seed;500". Storing commits at once
// because the request goes out next; deleting leaves the commit to a later step, which lets Grant
// save it together with the goods.
void ZarvoStoreAssistant::KeepPending() {
    if (pending) {
        store_->SetString(kPendingKey, pending->sku + ";" + pending->goodId + ";" +
                                           std::to_string(pending->goodCount));
        store_->Commit();
    } else {
        store_->DeleteKey(kPendingKey);
    }
}

}  // namespace Zarvo
