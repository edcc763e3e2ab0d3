#pragma once

#include "host/component.hpp"

#include <string>

namespace host {
class Ads;
}

namespace Zarvo {

/// The game's only bridge to the advertising service: a banner at the bottom of the screen,
/// hidden during play, and a full-screen interstitial after a level ends. The game never
/// waits for an advertisement. With `NoAd` set every call is skipped, the service's start
/// included.
class AdMobUIManager : public host::Component {
  public:
    explicit AdMobUIManager(host::Ads& ads, bool noAd = false) : NoAd(noAd), ads_(ads) {}

    /// Height a banner takes at the bottom of the 720 x 1280 reference layout.
    static constexpr float kBannerHeight = 100.0f;

    static AdMobUIManager* main;

    bool NoAd;

    /// A banner is showing: screens keep their bottom buttons above kBannerHeight.
    bool BannerShown() const;

    void ShowBanner();
    void CreatSmallBanner();
    void HideBanner();
    /// The interstitial, with InterstitialClosed hearing its end.
    void ShowBigBanner();
    void InterstitialClosed(const std::string& advertiser);
    /// Interstitials are loaded by the service itself; nothing to do.
    void LoadBigBanner() {}

    /// Starts the service and shows the banner.
    void Awake() override;
    void OnDestroy() override;

  private:
    host::Ads& ads_;
};

}  // namespace Zarvo
