/*
 * Builds the store page once from the assistant's lists: the chosen booster on top, a tile per
 * offer priced in seeds, a tile per billing product below them and a status line at the bottom.
 * Each tile gets a purchaser component, which is handed the goods, the price label and the button.
 * The assistant's items, offers and products must be filled before BuildStore runs, as later
 * changes to these lists add no tiles. The booster strip and the status line read shared state
 * again through callbacks. Without an assistant the page still gets its frame and titles.
 */
#include "store/store_page.hpp"

#include "boosters/booster_button.hpp"
#include "host/node.hpp"
#include "host/ui_button.hpp"
#include "host/ui_image.hpp"
#include "host/ui_label.hpp"
#include "host/ui_rect.hpp"
#include "store/zarvo_store_assistant.hpp"
#include "store/zarvo_store_purchaser.hpp"
#include "ui/android_back_button.hpp"
#include "ui/formatted_label.hpp"
#include "ui/item_counter.hpp"
#include "ui/ui_assistant.hpp"
#include "ui/ui_kit.hpp"
#include "ui/view_binding.hpp"

#include <string>
#include <vector>

namespace Zarvo {

namespace {

constexpr float kCardWidth = 680.0f;
constexpr float kCardHeight = 1180.0f;
constexpr float kTileWidth = 156.0f;
constexpr float kTileHeight = 196.0f;
constexpr int kColumns = 4;

// Reads `main` at each call instead of keeping the pointer, since the assistant clears it when
// destroyed. Callers must handle null.
const ZarvoStoreAssistant* Store() {
    return ZarvoStoreAssistant::main;
}

// An id that is not in the catalogue, or a missing assistant, gives the "star" sprite.
std::string IconOf(const std::string& id) {
    const ZarvoStoreAssistant* store = Store();
    const auto* item = store ? store->GetItemByID(id) : nullptr;
    return item ? item->icon : "star";
}

void Close() {
    // Cleared before the null check, so the next plain opening of the store does not lead with
    // this booster.
    BoosterButton::boosterSelectedId.clear();
    UIAssistant* ui = UIAssistant::main;
    if (!ui) return;
    // With no page before this one there is nowhere to go back to, and going back to "Store" would
    // leave the player where they are; both cases lead to the level list.
    if (ui->previousPage.empty() || ui->previousPage == "Store") {
        ui->ShowPage("LevelList");
    } else {
        ui->ShowPreviousPage();
    }
}

// The top of a tile: the item's picture, its name and how many come.
void AddGoods(host::Node& tile, const std::string& good, const std::string& count) {
    ui::AddImage(tile, "Icon", IconOf(good), {0.5f, 1.0f}, {66.0f, 66.0f}, {0.0f, -40.0f});
    // `count` arrives ready to show: "×3" for an offer of three, plain "500" for a billing
    // product.
    ui::AddTemplate(tile, "Count", count, {0.5f, 1.0f}, {70.0f, 36.0f}, {44.0f, -66.0f}, 30.0f,
                    true, ui::kGold, host::TextAlign::Center, {});
    // Long names take two lines rather than shrinking out of sight.
    ui::AddPhrase(tile, "Name", "item_" + good + "_name", {0.5f, 1.0f}, {kTileWidth - 10.0f, 50.0f},
                  {0.0f, -100.0f}, 22.0f, false);
}

// A price button: a coin and the seeds, or the billing service's price text.
host::UIButton* AddPriceButton(host::Node& tile, bool coin, host::UILabel*& price) {
    // The text is blank and the click handler empty: the caller gives the button and the price
    // label to the tile's purchaser.
    host::UIButton* button = ui::AddButton(tile, "Buy", "", {0.5f, 0.0f},
                                           {kTileWidth - 16.0f, 64.0f}, {0.0f, 38.0f}, [] {});
    if (coin) {
        ui::AddImage(button->node(), "Coin", "coin", {0.0f, 0.5f}, {40.0f, 40.0f}, {30.0f, 4.0f});
    }
    // With a coin the price gets 156 - 70 = 86 of width and moves 18 to the right to make room;
    // without one it gets 126 and stays centred.
    price = ui::AddLabel(button->node(), "Price", "", {0.5f, 0.5f},
                         {kTileWidth - (coin ? 70.0f : 30.0f), 48.0f}, {coin ? 18.0f : 0.0f, 4.0f},
                         30.0f, true);
    ui::FitOneLine(*price);
    return button;
}

// Fills the grid row by row around its middle. Four columns at a step of 164 sit at x -246, -82,
// 82 and 246, so a full row is 648 wide and fits the 680 card. Index 5 gives column 1 and row 1,
// that is x -82 and y -204.
host::Node& AddTile(host::Node& grid, const std::string& name, int index) {
    const int column = index % kColumns;
    const int row = index / kColumns;
    host::UIRect* tile =
        ui::AddPlaced(grid, name, {0.5f, 1.0f}, {kTileWidth, kTileHeight},
                      {(static_cast<float>(column) - (kColumns - 1) * 0.5f) * (kTileWidth + 8.0f),
                       -static_cast<float>(row) * (kTileHeight + 8.0f)},
                      {0.5f, 1.0f});
    auto* back = tile->node().AddComponent<host::UIImage>();
    back->sprite = "cell";
    back->color = {1.0f, 1.0f, 1.0f, 0.55f};
    back->raycastTarget = false;
    return tile->node();
}

// The phrase key also serves as the node's name, so a key can be used for one title per card.
void AddSectionTitle(host::Node& card, const char* key, float y) {
    ui::FitOneLine(*ui::AddPhrase(card, std::string(key), key, {0.5f, 1.0f}, {600.0f, 50.0f},
                                  {0.0f, y}, 36.0f, true, ui::kSoft)
                        ->label);
}

// What the store was opened for: the booster that ran out, its picture, name and use.
void AddSelected(host::Node& card, float y) {
    host::UIRect* box = ui::AddPlaced(card, "Selected", {0.5f, 1.0f}, {620.0f, 120.0f}, {0.0f, y});
    host::UIImage* icon =
        ui::AddImage(box->node(), "Icon", "star", {0.0f, 0.5f}, {96.0f, 96.0f}, {60.0f, 0.0f});
    ui::FitOneLine(*ui::AddTemplate(box->node(), "Name", "{name}", {0.0f, 1.0f}, {480.0f, 46.0f},
                                    {370.0f, -26.0f}, 36.0f, true, ui::kGold, host::TextAlign::Left,
                                    {{"name", "BoosterSelectedName"}})
                        ->label);
    ui::AddTemplate(box->node(), "Description", "{text}", {0.0f, 0.0f}, {480.0f, 70.0f},
                    {370.0f, 38.0f}, 28.0f, false, ui::kCream, host::TextAlign::Left,
                    {{"text", "BoosterSelectedPackDescription"}});
    host::Node* node = &box->node();
    // The binding sits on the card and switches the box's children, not the box itself. It holds
    // raw pointers to the box's node and icon, so these must not be removed while the binding
    // still runs.
    card.AddComponent<ViewBinding>([node, icon] {
        const std::string& id = BoosterButton::boosterSelectedId;
        const bool shown = !id.empty();
        for (const auto& child : node->children())
            child->SetActive(shown);
        // With nothing selected the icon keeps its last sprite, which is hidden along with the
        // other children.
        if (shown) icon->sprite = IconOf(id);
    });
}

}  // namespace

void BuildStore(host::Node& panel) {
    host::UIRect* card = ui::AddPlaced(panel, "Card", {0.5f, 0.5f}, {kCardWidth, kCardHeight});
    ui::AddPanelBack(card->node())->sprite = "card";
    host::Node& c = card->node();
    ui::FitOneLine(*ui::AddPhrase(c, "Title", "store_title", {0.5f, 1.0f}, {400.0f, 80.0f},
                                  {0.0f, -60.0f}, 56.0f, true, ui::kGold)
                        ->label);
    // The seeds, always in sight.
    ui::AddSeedsCounter(c, {30.0f, -60.0f});
    host::UIButton* close = ui::AddButton(c, "Close", ui::Caption::Symbol("\u2715"), {1.0f, 1.0f},
                                          {84.0f, 84.0f}, {-30.0f, -30.0f}, Close);
    close->node().AddComponent<AndroidBackButton>();

    AddSelected(c, -180.0f);

    const ZarvoStoreAssistant* store = Store();
    AddSectionTitle(c, "store_section_items", -265.0f);
    host::UIRect* offers = ui::AddRect(c, "Offers");
    offers->Stretch(0.0f, 0.0f, 0.0f, 295.0f);
    if (store) {
        for (std::size_t i = 0; i < store->offers.size(); ++i) {
            const auto& offer = store->offers[i];
            host::Node& tile =
                AddTile(offers->node(), "Offer" + std::to_string(i), static_cast<int>(i));
            AddGoods(tile, offer.good, "\u00D7" + std::to_string(offer.count));
            host::UILabel* price = nullptr;
            host::UIButton* button = AddPriceButton(tile, true, price);
            // The cost and the goods are copied from the offer at build time; the label and button
            // set below belong to the same tile.
            auto* purchaser =
                tile.AddComponent<ZarvoStorePurchaser>(offer.seeds, offer.good, offer.count);
            purchaser->price = price;
            purchaser->purchaseButton = button;
        }
    }
    // Rounds up to whole rows: 5 offers give (5 + 3) / 4 = 2 rows, and no offers give 0.
    const int offerRows =
        store ? (static_cast<int>(store->offers.size()) + kColumns - 1) / kColumns : 0;
    // Each row of offers pushes the second section down by 204. Two rows give -305 - 408 = -713
    // for the title, and the products then start 743 below the card's top. The card is 1180 high,
    // so further rows use up the space above the status line.
    const float seedsTop = -305.0f - static_cast<float>(offerRows) * (kTileHeight + 8.0f);
    AddSectionTitle(c, "store_section_seeds", seedsTop);
    host::UIRect* products = ui::AddRect(c, "Products");
    products->Stretch(0.0f, 0.0f, 0.0f, -seedsTop + 30.0f);
    if (store) {
        for (std::size_t i = 0; i < store->iaps.size(); ++i) {
            const auto& iap = store->iaps[i];
            host::Node& tile =
                AddTile(products->node(), "Product" + std::to_string(i), static_cast<int>(i));
            AddGoods(tile, iap.goodId, std::to_string(iap.goodCount));
            host::UILabel* price = nullptr;
            host::UIButton* button = AddPriceButton(tile, false, price);
            // Takes the sku and not the catalogue id, because the billing service's products and
            // the prices in marketItemPrices go by the sku.
            auto* purchaser =
                tile.AddComponent<ZarvoStorePurchaserIAP>(iap.sku, iap.goodId, iap.goodCount);
            purchaser->price = price;
            purchaser->purchaseButton = button;
        }
    }
    // How the last purchase went.
    host::UILabel* status = ui::AddLabel(c, "Status", "", {0.5f, 0.0f}, {620.0f, 60.0f},
                                         {0.0f, 50.0f}, 30.0f, false, ui::kSoft);
    // The possible phrase keys are collected once, here. The callback looks the assistant up
    // afresh and returns its current `status`, or an empty string when there is no assistant.
    std::vector<std::string> keys =
        store ? store->RequriedLocalizationKeys() : std::vector<std::string>{};
    status->node().AddComponent<FormattedLabel>(std::move(keys), [] {
        const ZarvoStoreAssistant* s = Store();
        return FormattedLabel::Text{s ? s->status : std::string(), {}};
    });
}

}  // namespace Zarvo
