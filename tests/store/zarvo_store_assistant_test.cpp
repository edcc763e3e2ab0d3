/*
 * Checks the two ways to buy, with seeds through Purchase and through the billing service with
 * PurchaseIAP. Billing answers arrive later, so those tests ask, run frames and then compare the
 * live profile, the saved one, the status text and the billing records. The rule behind them is
 * that a grant needs a matching request and happens once, even when the news is repeated or the
 * game restarts. The sandbox's outcomeOverride and its Tell and Repeat calls produce the less
 * usual answers.
 */
#include "store/zarvo_store_assistant.hpp"

#include "host/log.hpp"
#include "services/debug_panel.hpp"
#include "store/store_fixture.hpp"

#include <gtest/gtest.h>

namespace Zarvo {
namespace {

using test_support::EconomyGame;

TEST(ZarvoStoreAssistant, BuyingForSeedsSpendsThemAddsTheGoodsSavesAFrameLaterAndSounds) {
    EconomyGame game(100);
    EXPECT_EQ(ZarvoStoreAssistant::main, game.store);
    // The first argument is the price of the whole lot, not of one piece: 100 seeds buy three
    // spoons and leave 0.
    ASSERT_TRUE(game.store->Purchase(100, "spoon", 3));
    EXPECT_EQ(game.Profile().Get("seed"), 0);
    EXPECT_EQ(game.Profile().Get("spoon"), 3);
    EXPECT_EQ(game.audio.CountEffect("Buy"), 1);
    EXPECT_EQ(game.Saved().Get("spoon"), 0) << "the save waits a frame";
    game.Run(2);
    EXPECT_EQ(game.Saved().Get("spoon"), 3);
    EXPECT_EQ(game.Saved().Get("seed"), 0);
}

TEST(ZarvoStoreAssistant, WithoutEnoughSeedsTheStoreOpensAndNothingChanges) {
    EconomyGame game(90);
    // 90 seeds fall short of 100, so the purchase is refused before anything is taken or added,
    // and no sound plays.
    EXPECT_FALSE(game.store->Purchase(100, "spoon", 3));
    EXPECT_EQ(game.Profile().Get("seed"), 90);
    EXPECT_EQ(game.Profile().Get("spoon"), 0);
    EXPECT_EQ(game.ui->currentPage, "Store");
    EXPECT_EQ(game.store->status, "store_not_enough_seeds");
    EXPECT_EQ(game.audio.CountEffect("Buy"), 0);
}

TEST(ZarvoStoreAssistant, TheDebugCommandAddsSomeSeeds) {
    EconomyGame game(10);
    // at throws for a name that was never registered, so a missing command fails the test. One
    // click adds 100.
    DebugPanel::buttons.at("Add some seeds").Click();
    EXPECT_EQ(game.Profile().Get("seed"), 110);
}

TEST(ZarvoStoreAssistant, PricesComeFromTheBillingService) {
    EconomyGame game;
    EXPECT_EQ(game.store->marketItemPrices.at("gems"), "$0.99");
    EXPECT_EQ(game.store->marketItemPrices.at("slow"), "$1.99");
    // Prices are keyed by billing product, not by the name of the entry in iaps.
    EXPECT_EQ(game.store->marketItemPrices.count("seeds_500"), 0u);
}

TEST(ZarvoStoreAssistant, ABillingPurchaseGrantsOnceAndIsSavedWithItsTransaction) {
    EconomyGame game(100);
    game.store->PurchaseIAP("gems", "seed", 500);
    game.Run(2);
    EXPECT_EQ(game.Profile().Get("seed"), 600);
    EXPECT_EQ(game.Saved().Get("seed"), 600) << "written at once, with its transaction";
    EXPECT_FALSE(game.store->pending);
    EXPECT_EQ(game.store->status, "store_thanks");
    ASSERT_EQ(game.billing->records().size(), 1u);
    EXPECT_TRUE(game.billing->records()[0].finished);
    // The store tells it again: nothing more.
    game.billing->RepeatLastNotification();
    // The repeat carries the same transaction. Granting for each notice would make it 1100.
    game.Run(2);
    EXPECT_EQ(game.Profile().Get("seed"), 600);
}

TEST(ZarvoStoreAssistant, APurchaseNobodyAskedForGrantsNothing) {
    EconomyGame game(100);
    host::ScopedMemoryLog log;
    // No request is open here, so the notice has nothing to match.
    game.billing->TellUnaskedPurchase("gems");
    game.Run(2);
    EXPECT_EQ(game.Profile().Get("seed"), 100);
    // Asked for one product, told of another.
    game.store->PurchaseIAP("slow", "seed", 50);
    // A request for "slow" is open, so checking merely that something is pending would let this
    // through; the product has to match too. Two frames are too few for "slow" itself to settle,
    // so 100 must stand.
    game.billing->TellUnaskedPurchase("other");
    game.Run(2);
    EXPECT_EQ(game.Profile().Get("seed"), 100);
    EXPECT_TRUE(log.Contains("did not ask for"));
}

TEST(ZarvoStoreAssistant, FailedAndCancelledPurchasesGrantNothingAndFreeTheStore) {
    for (const auto outcome :
         {host::SandboxBilling::Outcome::Failed, host::SandboxBilling::Outcome::Cancelled}) {
        EconomyGame game(100);
        // "gems" normally succeeds; the override turns it into a failure or a cancellation, and
        // the store reports both with the same status.
        game.billing->outcomeOverride = outcome;
        game.store->PurchaseIAP("gems", "seed", 500);
        game.Run(2);
        EXPECT_EQ(game.Profile().Get("seed"), 100);
        EXPECT_FALSE(game.store->pending);
        EXPECT_EQ(game.store->status, "store_failed");
    }
}

TEST(ZarvoStoreAssistant, ARefundedPurchaseWasGrantedOnce) {
    EconomyGame game(100);
    game.billing->outcomeOverride = host::SandboxBilling::Outcome::Refunded;
    game.store->PurchaseIAP("gems", "seed", 500);
    // Long enough for the grant and the refund after it. The seeds stay at 600 although the record
    // ends as Refunded: a refund does not take the goods back.
    game.RunSeconds(1.5);
    EXPECT_EQ(game.Profile().Get("seed"), 600);
    EXPECT_EQ(game.billing->records().back().transaction.state, host::TransactionState::Refunded);
}

TEST(ZarvoStoreAssistant, OnePurchaseAtATimeAndOnlyOfListedProducts) {
    EconomyGame game(100);
    game.store->PurchaseIAP("slow", "seed", 50);
    game.Run(2);
    EXPECT_EQ(game.store->status, "store_pending");
    game.store->PurchaseIAP("gems", "seed", 500);
    EXPECT_EQ(game.store->status, "store_wait");
    // The answer is "unavailable" and not "wait" although "slow" is still pending, so the product
    // is looked up before the pending check.
    game.store->PurchaseIAP("nothing", "seed", 5);
    EXPECT_EQ(game.store->status, "store_unavailable");
    EXPECT_EQ(game.billing->records().size(), 1u) << "only the first reached the billing";
    // The refused requests did not disturb the first: 100 + 50 = 150. With it settled the store is
    // free again, and "gems" brings 650.
    game.RunSeconds(1.5);
    EXPECT_EQ(game.Profile().Get("seed"), 150);
    game.store->PurchaseIAP("gems", "seed", 500);
    game.Run(2);
    EXPECT_EQ(game.Profile().Get("seed"), 650);
}

TEST(ZarvoStoreAssistant, APurchasePendingAtAStopIsGrantedOnceAfterTheNextStart) {
    EconomyGame game(100);
    game.store->PurchaseIAP("slow", "seed", 50);
    game.Run(2);
    ASSERT_TRUE(game.store->pending);
    game.Restart();  // killed while the payment waits
    ASSERT_TRUE(game.store->pending) << "the purchase asked for is in the saves";
    game.RunSeconds(1.5);
    EXPECT_EQ(game.Profile().Get("seed"), 150);
    EXPECT_EQ(game.Saved().Get("seed"), 150);
    game.Restart();
    // Runs as long as before, so a second grant from the journal would have time to show as 200.
    game.RunSeconds(1.5);
    EXPECT_EQ(game.Profile().Get("seed"), 150) << "granted once, ever";
}

TEST(ZarvoStoreAssistant, APurchaseTheGameDidNotHearOfBeforeAKillIsGrantedAfterIt) {
    EconomyGame game(100);
    game.store->PurchaseIAP("gems", "seed", 500);
    // The store took the payment, but the game was killed before it heard.
    game.Restart();
    // No frame ran between the request and the kill, so the 500 come from the frames inside Start,
    // where the saved request meets the payment in the journal. The second restart has to find it
    // settled.
    EXPECT_EQ(game.Profile().Get("seed"), 600);
    game.Restart();
    EXPECT_EQ(game.Profile().Get("seed"), 600);
}

}  // namespace
}  // namespace Zarvo
