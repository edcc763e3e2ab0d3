/*
 * Exercises a store sandbox in which each product has a fixed purchase outcome. Buy only accepts
 * or refuses a request; results reach the listeners from Poll, which is given the current time in
 * seconds. Listening subscribes, starts the store and polls once, so each test begins with a
 * running store. The journal tests build several sandboxes one after another on the same file to
 * imitate restarts of the game.
 */
#include "host/sandbox_billing.hpp"

#include "host/log.hpp"
#include "support/temp_dir.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace host {
namespace {

using Outcome = SandboxBilling::Outcome;
using State = TransactionState;

// One product per outcome, so a test picks an outcome by buying the product named after it.
std::vector<SandboxBilling::Product> Catalogue() {
    return {{"gems", "$0.99", Outcome::Success},
            {"cancel", "$0.99", Outcome::Cancelled},
            {"decline", "$0.99", Outcome::Failed},
            {"slow", "$0.99", Outcome::Pending},
            {"refund", "$0.99", Outcome::Refunded}};
}

// A started sandbox whose every notification is written down.
struct Listening {
    explicit Listening(SandboxBilling& b) : billing(b) {
        // The handlers capture this, so a Listening must stay in place and alive for as long as
        // its sandbox is polled. They are added before StartStore so that no start notification
        // can be missed.
        billing.onStoreStarted += [this](const BillingStart& s) { starts.push_back(s); };
        billing.onTransactionStateChange += [this](const std::vector<BillingTransaction>& t) {
            told.insert(told.end(), t.begin(), t.end());
        };
        // The last id is not in the catalogue and must come back as invalid.
        billing.StartStore({"gems", "cancel", "decline", "slow", "refund", "nothing"});
        // Delivers the start, and with a journal also the purchases left unfinished by an earlier
        // run.
        billing.Poll(0.0);
    }
    SandboxBilling& billing;
    std::vector<BillingStart> starts;
    std::vector<BillingTransaction> told;
};

TEST(SandboxBilling, StartsWithItsProductsAndNamesTheUnknownOnes) {
    SandboxBilling billing(Catalogue());
    Listening l(billing);
    ASSERT_EQ(l.starts.size(), 1u);
    EXPECT_EQ(l.starts[0].products.size(), 5u);
    EXPECT_EQ(l.starts[0].invalidProductIds, std::vector<std::string>{"nothing"});
    EXPECT_EQ(billing.products()[0].localizedPrice, "$0.99");
    std::string error;
    EXPECT_FALSE(billing.Buy("nothing", 1, error));
    EXPECT_NE(error.find("nothing"), std::string::npos);
    // With payments switched off even a known product is refused.
    billing.paymentsAllowed = false;
    EXPECT_FALSE(billing.Buy("gems", 1, error));
}

TEST(SandboxBilling, EachOutcomeEndsAsItSays) {
    struct Case {
        const char* product;
        std::vector<State> states;  // told in this order, the later ones after pendingSeconds
    };
    const Case cases[] = {
        {"gems", {State::Purchased}},
        {"cancel", {State::Failed}},
        {"decline", {State::Failed}},
        {"slow", {State::Deferred, State::Purchased}},
        {"refund", {State::Purchased, State::Refunded}},
    };
    for (const Case& c : cases) {
        SandboxBilling billing(Catalogue());
        // The delay runs from the purchase, made while the clock stood at 0.0, so slow is due at
        // 2.0 and told by Poll(2.5). Counted from the first Poll after it, at 1.0, it would be due
        // at 3.0, after the last Poll.
        billing.pendingSeconds = 2.0;
        Listening l(billing);
        std::string error;
        ASSERT_TRUE(billing.Buy(c.product, 1, error)) << error;
        EXPECT_TRUE(l.told.empty()) << "nothing is told outside Poll";
        billing.Poll(1.0);
        billing.Poll(2.5);
        // One extra Poll after everything is settled: a state told twice would make the list too
        // long.
        billing.Poll(2.6);
        std::vector<State> states;
        for (const BillingTransaction& t : l.told) {
            states.push_back(t.state);
            EXPECT_EQ(t.id, l.told.front().id) << "one payment, one id";
            EXPECT_EQ(t.productId, c.product);
        }
        EXPECT_EQ(states, c.states) << c.product;
        if (c.states.front() == State::Failed) {
            EXPECT_FALSE(l.told.front().error.empty());
        }
    }
}

TEST(SandboxBilling, TheSettingDecidesEveryPurchase) {
    SandboxBilling billing(Catalogue());
    // gems would succeed by its catalogue entry, so a failure here can only come from the
    // override.
    billing.outcomeOverride = Outcome::Cancelled;
    Listening l(billing);
    std::string error;
    ASSERT_TRUE(billing.Buy("gems", 1, error));
    billing.Poll(0.1);
    ASSERT_EQ(l.told.size(), 1u);
    EXPECT_EQ(l.told[0].state, State::Failed);
    EXPECT_EQ(l.told[0].error, "cancelled by the player");
}

TEST(SandboxBilling, TheJournalCarriesPendingAndUnfinishedPurchasesOverARestart) {
    test::TempDir dir;
    const auto journal = dir.path() / "sandbox.txt";
    std::string slowId, gemsId;
    {
        // Each sandbox lives in its own scope, so it is gone before the next one opens the same
        // journal.
        SandboxBilling billing(Catalogue(), journal);
        Listening l(billing);
        std::string error;
        ASSERT_TRUE(billing.Buy("slow", 1, error));
        ASSERT_TRUE(billing.Buy("gems", 1, error));
        billing.Poll(0.5);
        // The entries follow the order of buying: slow as deferred, then gems as purchased. The
        // ids taken here are compared after the restart.
        ASSERT_EQ(l.told.size(), 2u);
        slowId = l.told[0].id;
        gemsId = l.told[1].id;
    }  // stopped before the game finished the gems or the slow payment went through
    {
        SandboxBilling billing(Catalogue(), journal);
        billing.pendingSeconds = 1.0;
        Listening l(billing);
        // Only gems is repeated. The slow payment is still pending and is not told as deferred a
        // second time.
        ASSERT_EQ(l.told.size(), 1u) << "the unfinished purchase is told again at the start";
        EXPECT_EQ(l.told[0].id, gemsId);
        // Finishing is what keeps a purchase from being told at the next start.
        billing.FinishTransaction(gemsId);
        billing.Poll(1.5);
        ASSERT_EQ(l.told.size(), 2u);
        EXPECT_EQ(l.told[1].id, slowId);
        EXPECT_EQ(l.told[1].state, State::Purchased);
        std::string error;
        ASSERT_TRUE(billing.Buy("gems", 1, error));
        billing.Poll(1.6);
        EXPECT_NE(l.told.back().id, gemsId) << "ids are never reused";
        // Every purchase has to be finished here, this third one included, or the last sandbox
        // below would tell it again.
        billing.FinishTransaction(l.told.back().id);
        billing.FinishTransaction(slowId);
    }
    SandboxBilling billing(Catalogue(), journal);
    Listening l(billing);
    EXPECT_TRUE(l.told.empty()) << "finished purchases are not told again";
}

TEST(SandboxBilling, AnUnreadableJournalStartsEmptyWithAWarning) {
    test::TempDir dir;
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // sandbox reads it.
    std::ofstream(dir.path() / "sandbox.txt") << "not a journal\n";
    ScopedMemoryLog log;
    SandboxBilling billing(Catalogue(), dir.path() / "sandbox.txt");
    // The store was not started, so the journal is read by the constructor.
    EXPECT_TRUE(billing.records().empty());
    // The warning names the file and the line it could not read.
    EXPECT_TRUE(log.Contains("sandbox.txt:1"));
}

}  // namespace
}  // namespace host
