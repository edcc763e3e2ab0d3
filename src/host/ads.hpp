#pragma once

#include <functional>
#include <string>

namespace host {

/// The advertising service the game talks to: a banner at the bottom of the screen and a
/// full-screen interstitial. The game never waits for either; an interstitial reports its
/// closing through the callback it was shown with.
class Ads {
  public:
    using Closed = std::function<void(const std::string& advertiser)>;

    virtual ~Ads() = default;

    virtual void Initialize() = 0;
    /// A banner at the bottom of the screen, as wide as the screen and as tall as the
    /// service finds right for it.
    virtual void ShowBanner() = 0;
    virtual void HideBanner() = 0;
    /// A full-screen advertisement over the game; `closed` hears who closed it.
    virtual void ShowInterstitial(Closed closed) = 0;
    /// The service was started in its test mode (it then says more in the log).
    virtual bool debug() const = 0;
    /// A banner is on screen (the game keeps its own bottom buttons clear of it).
    virtual bool bannerShown() const = 0;
};

/// No advertising at all: nothing is shown, nothing is waited for, no callback ever comes.
class NoAds : public Ads {
  public:
    void Initialize() override {}
    void ShowBanner() override {}
    void HideBanner() override {}
    void ShowInterstitial(Closed) override {}
    bool debug() const override { return false; }
    bool bannerShown() const override { return false; }
};

/// Our own advertisements, drawn by the game itself: the provider keeps what should be on
/// screen and the game's pages show it. With it the whole advertising flow can be seen and
/// tested without an advertising network.
class HouseAds : public Ads {
  public:
    static constexpr const char* kAdvertiser = "House";

    explicit HouseAds(bool debugMode = true) : debug_(debugMode) {}

    void Initialize() override { initialized_ = true; }
    void ShowBanner() override {
        if (initialized_) bannerShown_ = true;
    }
    void HideBanner() override { bannerShown_ = false; }
    /// A second interstitial while one is open replaces nothing: the one showing keeps its
    /// callback and the new request is dropped, as a real network does.
    void ShowInterstitial(Closed closed) override {
        if (!initialized_ || interstitialShown_) return;
        interstitialShown_ = true;
        closed_ = std::move(closed);
        ++interstitials_;
    }
    bool debug() const override { return debug_; }

    /// The player closed the interstitial (its close button or its own time ran out).
    void CloseInterstitial() {
        if (!interstitialShown_) return;
        interstitialShown_ = false;
        Closed closed = std::move(closed_);
        closed_ = nullptr;
        if (closed) closed(kAdvertiser);
    }

    bool initialized() const { return initialized_; }
    bool bannerShown() const override { return bannerShown_; }
    bool interstitialShown() const { return interstitialShown_; }
    /// Interstitials shown so far.
    int interstitials() const { return interstitials_; }

  private:
    bool debug_;
    bool initialized_ = false;
    bool bannerShown_ = false;
    bool interstitialShown_ = false;
    int interstitials_ = 0;
    Closed closed_;
};

}  // namespace host
