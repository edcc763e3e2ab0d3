#pragma once

#include "host/component.hpp"
#include "host/weak.hpp"

namespace host {
class HouseAds;
class Node;
}  // namespace host

namespace Zarvo {

/// Our own advertisements on screen, as the house provider says: its banner along the
/// bottom edge and its interstitial over everything. The interstitial closes with its
/// buttons, or by itself after kSeconds of real time, so it never holds the player long.
class HouseAdsView : public host::Component {
  public:
    static constexpr double kSeconds = 5.0;

    explicit HouseAdsView(host::HouseAds& ads) : ads_(ads) {}

    host::Weak<host::Node> banner;
    host::Weak<host::Node> interstitial;

    /// The close button's action.
    void Close();

    void Update() override;

  private:
    host::HouseAds& ads_;
    double shownFor_ = 0.0;
};

/// The banner and the interstitial of `ads` in `layer`, a layer of the interface over every
/// page.
void BuildHouseAds(host::Node& layer, host::HouseAds& ads);

}  // namespace Zarvo
