/*
 * Turns button presses into seed or billing purchases and keeps each offer's price label current.
 * Start connects the press and the shared ItemCounter::refresh signal to the virtual Purchase and
 * Refresh, so the two kinds of button differ in those overrides alone. Both hand the buying to
 * ZarvoStoreAssistant::main, and a press does nothing while that is null.
 */
#include "store/zarvo_store_purchaser.hpp"

#include "host/node.hpp"
#include "host/ui_button.hpp"
#include "host/ui_label.hpp"
#include "localization/localization_assistant.hpp"
#include "store/zarvo_store_assistant.hpp"
#include "ui/item_counter.hpp"
#include "ui/ui_assistant.hpp"

namespace Zarvo {

void StorePurchaseButton::Start() {
    host::Weak<StorePurchaseButton> self(this);
    if (host::UIButton* button = purchaseButton.get()) {
        button->onClick += [self] {
            if (StorePurchaseButton* p = self.get()) p->Purchase();
        };
    }
    listener_ = ItemCounter::refresh.AddListener([self] {
        if (StorePurchaseButton* p = self.get()) p->Refresh();
    });
    Refresh();
}

void StorePurchaseButton::OnDestroy() {
    ItemCounter::refresh.RemoveListener(listener_);
}

void ZarvoStorePurchaser::Refresh() {
    if (host::UILabel* label = price.get()) label->text = std::to_string(seedsCount);
    host::UIButton* button = purchaseButton.get();
    if (!button) return;
    // Holding exactly the price is enough. With 30 seeds and a price of 50 the button is hidden on
    // "Store" but stays active on other pages.
    const bool affordable = InventoryCount("seed") >= seedsCount;
    const bool onStore = UIAssistant::main && UIAssistant::main->currentPage == "Store";
    button->node().SetActive(affordable || !onStore);
}

void ZarvoStorePurchaser::Purchase() {
    if (ZarvoStoreAssistant::main)
        ZarvoStoreAssistant::main->Purchase(seedsCount, goodId, goodCount);
}

void ZarvoStorePurchaserIAP::Refresh() {
    host::UILabel* label = price.get();
    if (!label) return;
    // "N/A" in the player's language until the billing service names a price.
    label->text = LocalizationAssistant::main ? (*LocalizationAssistant::main)["price_unavailable"]
                                              : std::string("N/A");
    if (const ZarvoStoreAssistant* store = ZarvoStoreAssistant::main) {
        // The fallback text set above stays when no price is recorded under this sku.
        if (auto found = store->marketItemPrices.find(sku); found != store->marketItemPrices.end())
            label->text = found->second;
    }
}

void ZarvoStorePurchaserIAP::Purchase() {
    if (ZarvoStoreAssistant::main) ZarvoStoreAssistant::main->PurchaseIAP(sku, goodId, goodCount);
}

}  // namespace Zarvo
