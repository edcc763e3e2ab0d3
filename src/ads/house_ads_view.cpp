/*
 * Shows the house provider's banner and interstitial by following its state. BuildHouseAds makes
 * both as hidden nodes and hands them to a HouseAdsView on the same layer; from then on Update
 * switches them on and off from what HouseAds reports. Closing runs the other way: the buttons and
 * the timeout call Close, which only tells the provider, and the page goes when an Update finds
 * the interstitial no longer shown.
 */
#include "ads/house_ads_view.hpp"

#include "host/ads.hpp"
#include "host/node.hpp"
#include "host/time.hpp"
#include "host/ui_button.hpp"
#include "host/ui_image.hpp"
#include "host/ui_label.hpp"
#include "host/ui_rect.hpp"
#include "services/ad_mob_ui_manager.hpp"
#include "ui/ui_kit.hpp"

namespace Zarvo {

namespace {

constexpr host::Color kBannerBack{0.16f, 0.10f, 0.32f, 1.0f};

// A small "Ad" badge, so nobody takes our own advertisement for a part of the game.
void AddAdBadge(host::Node& parent, host::Vector2 anchor, host::Vector2 position) {
    host::UIImage* badge =
        ui::AddImage(parent, "AdBadge", "badge", anchor, {56.0f, 40.0f}, position);
    badge->preserveAspect = false;
    ui::AddPhrase(badge->node(), "house_ad_badge", 26.0f, true);
}

}  // namespace

void HouseAdsView::Close() {
    ads_.CloseInterstitial();
}

void HouseAdsView::Update() {
    if (host::Node* strip = banner.get()) strip->SetActive(ads_.bannerShown());
    const bool open = ads_.interstitialShown();
    if (host::Node* page = interstitial.get()) page->SetActive(open);
    if (!open) {
        // Cleared whenever no interstitial is open, so the next one starts with its full kSeconds.
        shownFor_ = 0.0;
        return;
    }
    // Unscaled time keeps the countdown running even when the game's time scale is zero.
    shownFor_ += host::Time::unscaledDeltaTime();
    if (shownFor_ >= kSeconds) Close();
}

// The view keeps `ads` by reference, so the provider must outlive it.
void BuildHouseAds(host::Node& layer, host::HouseAds& ads) {
    auto* view = layer.AddComponent<HouseAdsView>(ads);

    // The banner: the free spin, our best reason to come back each day.
    host::UIRect* banner = ui::AddRect(layer, "Banner");
    // With the top anchor brought down to the parent's bottom edge, offsetMax alone sets how high
    // the strip reaches.
    banner->anchorMax = {1.0f, 0.0f};
    banner->offsetMax = {0.0f, AdMobUIManager::kBannerHeight};
    auto* back = banner->node().AddComponent<host::UIImage>();
    back->color = kBannerBack;
    ui::AddImage(banner->node(), "Icon", "item_spin", {0.0f, 0.5f}, {76.0f, 76.0f}, {110.0f, 0.0f});
    ui::FitOneLine(*ui::AddPhrase(banner->node(), "Text", "house_banner", {0.5f, 0.5f},
                                  {470.0f, 60.0f}, {70.0f, 0.0f}, 34.0f, true, ui::kGold)
                        ->label);
    AddAdBadge(banner->node(), {0.0f, 0.5f}, {40.0f, 0.0f});
    banner->node().SetActive(false);
    view->banner = &banner->node();

    // The interstitial: a card over a dimmed screen, closable at once.
    host::UIRect* page = ui::AddRect(layer, "Interstitial");
    ui::AddDim(page->node())->color = {0.02f, 0.03f, 0.10f, 0.9f};
    host::Node& card = ui::AddCard(page->node(), 860.0f, "house_ad_title");
    ui::AddImage(card, "Picture", "item_spin", {0.5f, 0.5f}, {300.0f, 300.0f}, {0.0f, 60.0f});
    ui::AddPhrase(card, "Text", "house_ad_text", {0.5f, 0.0f}, {540.0f, 150.0f}, {0.0f, 250.0f},
                  38.0f, false);
    // The buttons' action holds the view weakly: a click after the view is gone finds null and
    // does nothing, where a raw pointer would dangle.
    host::Weak<HouseAdsView> self(view);
    const auto close = [self] {
        if (HouseAdsView* v = self.get()) v->Close();
    };
    ui::AddButton(card, "Ok", "house_ad_ok", {0.5f, 0.0f}, {360.0f, 100.0f}, {0.0f, 100.0f}, close);
    ui::AddButton(card, "Close", ui::Caption::Symbol("\u2715"), {1.0f, 1.0f}, {92.0f, 92.0f},
                  {-46.0f, -46.0f}, close);
    AddAdBadge(card, {0.0f, 0.0f}, {56.0f, 40.0f});
    page->node().SetActive(false);
    view->interstitial = &page->node();
}

}  // namespace Zarvo
