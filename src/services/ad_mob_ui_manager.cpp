/*
 * Forwards the game's advertising requests to the host service, with `NoAd` tested before a
 * request goes out. ShowBanner ends in CreatSmallBanner, so both names show the same banner.
 */
#include "services/ad_mob_ui_manager.hpp"

#include "host/ads.hpp"
#include "host/log.hpp"
#include "host/node.hpp"

namespace Zarvo {

AdMobUIManager* AdMobUIManager::main = nullptr;

void AdMobUIManager::Awake() {
    // Set before the `NoAd` return, so `main` is available with advertising off too.
    main = this;
    if (NoAd) return;
    ads_.Initialize();
    ShowBanner();
}

void AdMobUIManager::OnDestroy() {
    if (main == this) main = nullptr;
}

bool AdMobUIManager::BannerShown() const {
    return !NoAd && ads_.bannerShown();
}

void AdMobUIManager::ShowBanner() {
    CreatSmallBanner();
}

void AdMobUIManager::CreatSmallBanner() {
    if (NoAd) return;
    ads_.ShowBanner();
}

void AdMobUIManager::HideBanner() {
    if (NoAd) return;
    ads_.HideBanner();
}

void AdMobUIManager::ShowBigBanner() {
    if (NoAd) return;
    // The interstitial may close after this component is gone; the weak reference then makes the
    // callback do nothing.
    host::Weak<AdMobUIManager> self(this);
    ads_.ShowInterstitial([self](const std::string& advertiser) {
        if (AdMobUIManager* manager = self.get()) manager->InterstitialClosed(advertiser);
    });
}

void AdMobUIManager::InterstitialClosed(const std::string& advertiser) {
    if (ads_.debug())
        host::Log::Info("Interstitial closed from: " + advertiser + " -> Resume Game ");
}

}  // namespace Zarvo
