#pragma once

#include "host/ui_event.hpp"

#include <string>
#include <vector>

namespace host {

/// A product of the platform's in-app store, as the store describes it.
struct BillingProduct {
    std::string id;
    /// The price as the store shows it to this user, currency included ("0,99 €").
    std::string localizedPrice;
};

/// Where a payment stands. The numbers are the platform stores' own.
enum class TransactionState {
    Purchasing = 0,
    Purchased = 1,
    Failed = 2,
    Restored = 3,
    Deferred = 4,  ///< waiting for someone (a parent, a bank) to approve it
    Refunded = 5,
};

struct BillingTransaction {
    /// Unique for the store's whole life on this device: a notification that repeats an id
    /// is the same payment told again.
    std::string id;
    std::string productId;
    TransactionState state = TransactionState::Purchasing;
    /// Why it failed ("cancelled by the player"), for the log.
    std::string error;
};

/// What the store said when it started.
struct BillingStart {
    std::vector<BillingProduct> products;
    /// Ids asked for that the store does not sell.
    std::vector<std::string> invalidProductIds;
    /// Empty on success.
    std::string error;
};

/// What a restore of earlier purchases found.
struct BillingRestore {
    std::vector<BillingTransaction> transactions;
    std::string error;
};

/// The platform's in-app billing: a product list with localized prices, purchases and their
/// outcomes. Notifications are queued and delivered only from Poll, which the frame loop
/// calls, so they reach the game on its own thread between frames.
class Billing {
  public:
    virtual ~Billing() = default;

    /// Whether the device has a store at all.
    virtual bool IsAvailable() const = 0;
    /// Asks the store for these products; onStoreStarted follows.
    virtual void StartStore(const std::vector<std::string>& productIds) = 0;
    /// The products the store listed when it started; empty before.
    virtual const std::vector<BillingProduct>& products() const = 0;
    /// Whether this user may pay (a device can forbid it).
    virtual bool CanMakePayments() const = 0;
    /// Asks to buy `quantity` of the product; onTransactionStateChange tells how it went.
    /// False, with the reason in `error`, when the request could not even be made.
    virtual bool Buy(const std::string& productId, int quantity, std::string& error) = 0;
    /// Tells the store the goods of a purchased transaction are safely granted: an
    /// unfinished one is told again at the next start.
    virtual void FinishTransaction(const std::string& transactionId) = 0;
    /// Asks for earlier purchases; onRestorePurchasesComplete follows.
    virtual void RestorePurchases() = 0;
    /// Delivers what happened since the last call; `realSeconds` is the frame loop's real
    /// time, for stores whose answers take a while.
    virtual void Poll(double realSeconds) = 0;

    UIEvent<const BillingStart&> onStoreStarted;
    UIEvent<const std::vector<BillingTransaction>&> onTransactionStateChange;
    UIEvent<const BillingRestore&> onRestorePurchasesComplete;
};

}  // namespace host
