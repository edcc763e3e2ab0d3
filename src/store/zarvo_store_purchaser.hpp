#pragma once

#include "host/component.hpp"
#include "host/weak.hpp"

#include <cstdint>
#include <string>

namespace host {
class UIButton;
class UILabel;
}  // namespace host

namespace Zarvo {

/// What both kinds of purchase button share: a price label, the button, the goods, and a
/// refresh whenever the counters refresh (seeds spent, prices reported, language changed).
class StorePurchaseButton : public host::Component {
  public:
    StorePurchaseButton(std::string good, std::int32_t count)
        : goodId(std::move(good)), goodCount(count) {}

    host::Weak<host::UILabel> price;
    host::Weak<host::UIButton> purchaseButton;
    std::string goodId;
    std::int32_t goodCount = 1;

    virtual void Refresh() = 0;
    virtual void Purchase() = 0;

    /// Wires the press and the refresh once the scene has set the fields.
    void Start() override;
    void OnEnable() override { Refresh(); }
    void OnDestroy() override;

  private:
    int listener_ = 0;
};

/// A button that buys `goodCount` of `goodId` for `seedsCount` seeds. On the store page an
/// offer the player cannot afford is hidden; elsewhere it stays, and a press leads to the
/// store.
class ZarvoStorePurchaser : public StorePurchaseButton {
  public:
    ZarvoStorePurchaser(std::int32_t seeds, std::string good, std::int32_t count)
        : StorePurchaseButton(std::move(good), count), seedsCount(seeds) {}

    std::int32_t seedsCount = 0;

    void Refresh() override;
    void Purchase() override;
};

/// A button that buys the billing product `sku` for `goodCount` of `goodId`; its price label
/// says what the billing service asks, "N/A" until it has said.
class ZarvoStorePurchaserIAP : public StorePurchaseButton {
  public:
    ZarvoStorePurchaserIAP(std::string product, std::string good, std::int32_t count)
        : StorePurchaseButton(std::move(good), count), sku(std::move(product)) {}

    std::string sku;

    void Refresh() override;
    void Purchase() override;
};

}  // namespace Zarvo
