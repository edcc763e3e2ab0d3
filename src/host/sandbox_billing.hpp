#pragma once

#include "host/billing.hpp"

#include <deque>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace host {

/// A store that takes no money: a catalogue of test products with prices, and purchases that
/// end the way the product (or the sandbox setting) says. It keeps its transactions in a
/// journal file, as a platform store keeps them on its servers, so a purchase still pending
/// when the game stops completes after the next start, and a purchased one the game never
/// finished is told again.
class SandboxBilling : public Billing {
  public:
    enum class Outcome {
        Success,
        Cancelled,  ///< the player closed the payment sheet
        Failed,     ///< the payment was declined
        Pending,    ///< deferred, then purchased `pendingSeconds` later
        Refunded,   ///< purchased, then refunded `pendingSeconds` later
    };

    struct Product {
        std::string id;
        std::string localizedPrice;
        Outcome outcome = Outcome::Success;
    };

    /// One transaction as the journal keeps it.
    struct Record {
        BillingTransaction transaction;
        /// The game said its goods are granted.
        bool finished = false;
        /// Real time (of this run) at which a pending or refunded purchase moves on; 0 for
        /// one that waits for nothing, below 0 for one carried over from the last run.
        double due = 0.0;
    };

    /// `journal`: the file that keeps the transactions (empty: this run only).
    explicit SandboxBilling(std::vector<Product> catalogue, std::filesystem::path journal = {});

    /// Every purchase ends this way, whatever its product says.
    std::optional<Outcome> outcomeOverride;
    /// Seconds of real time before a pending purchase is confirmed or a refund arrives.
    double pendingSeconds = 3.0;
    bool available = true;
    bool paymentsAllowed = true;

    bool IsAvailable() const override { return available; }
    void StartStore(const std::vector<std::string>& productIds) override;
    const std::vector<BillingProduct>& products() const override { return listed_; }
    bool CanMakePayments() const override { return paymentsAllowed; }
    bool Buy(const std::string& productId, int quantity, std::string& error) override;
    void FinishTransaction(const std::string& transactionId) override;
    void RestorePurchases() override;
    void Poll(double realSeconds) override;

    /// Tells again of the last transaction told (a store that repeats itself).
    void RepeatLastNotification();
    /// Tells of a purchase of `productId` with a fresh id that nobody asked for.
    void TellUnaskedPurchase(const std::string& productId);

    const std::vector<Record>& records() const { return records_; }

  private:
    std::string NextId();
    double DueAt() const;
    void Tell(std::vector<BillingTransaction> transactions);
    void LoadJournal();
    void SaveJournal();

    std::vector<Product> catalogue_;
    std::vector<BillingProduct> listed_;
    std::filesystem::path journal_;
    std::vector<Record> records_;
    std::deque<std::function<void()>> queue_;
    std::vector<BillingTransaction> lastTold_;
    int nextId_ = 1;
    double now_ = 0.0;
};

/// What a sandbox setting names ("success", "cancelled", "failed", "pending", "refunded");
/// nullopt for anything else.
std::optional<SandboxBilling::Outcome> ParseSandboxOutcome(const std::string& name);

}  // namespace host
