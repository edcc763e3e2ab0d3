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

/// A button that buys `goodCount` of `goodId` for `seedsCount` seeds. On the store page an
/// offer the player cannot afford is hidden; elsewhere it stays, and a press leads to the
/// store.
class ZarvoStorePurchaser : public host::Component {
  public:
    ZarvoStorePurchaser(std::int32_t seeds, std::string good, std::int32_t count)
        : seedsCount(seeds), goodId(std::move(good)), goodCount(count) {}

    host::Weak<host::UILabel> price;
    host::Weak<host::UIButton> purchaseButton;
    std::int32_t seedsCount = 0;
    std::string goodId;
    std::int32_t goodCount = 1;

    void Refresh();
    void Purchase();

    void Start() override;
    void OnEnable() override { Refresh(); }
    void OnDestroy() override;

  private:
    int listener_ = 0;
};

/// A button that buys a billing product for `goodCount` of `goodId`; its price label says
/// what the billing service asks, "N/A" until it has said.
class ZarvoStorePurchaserIAP : public host::Component {
  public:
    ZarvoStorePurchaserIAP(std::string product, std::string good, std::int32_t count)
        : sku(std::move(product)), goodId(std::move(good)), goodCount(count) {}

    host::Weak<host::UILabel> price;
    host::Weak<host::UIButton> purchaseButton;
    std::string sku;
    std::string goodId;
    std::int32_t goodCount = 1;

    void Refresh();
    void Purchase();

    void Start() override;
    void OnEnable() override { Refresh(); }
    void OnDestroy() override;

  private:
    int listener_ = 0;
};

}  // namespace Zarvo
