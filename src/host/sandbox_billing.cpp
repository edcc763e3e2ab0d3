/*
 * Plays a store whose purchases are records and whose news travels as queued callbacks. Calls such
 * as StartStore and Buy only append to queue_; Poll moves waiting records on as real time passes
 * and then delivers the queue, so listeners run inside Poll alone. Products can be bought once the
 * callback queued by StartStore has filled listed_. The constructor reads the journal, and changes
 * to the records rewrite it as a whole before listeners hear of them.
 */
#include "host/sandbox_billing.hpp"

#include "host/log.hpp"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <system_error>

namespace host {

namespace {

constexpr const char* kJournalHeader = "match3-sandbox-billing 1";

// The journal holds the state as its enum number, so reordering TransactionState would change the
// meaning of existing journals. Refunded is taken as the highest value; numbers outside that range
// give nullopt.
std::optional<TransactionState> StateOf(int value) {
    if (value < 0 || value > static_cast<int>(TransactionState::Refunded)) return std::nullopt;
    return static_cast<TransactionState>(value);
}

// Ids and product names are written between tabs: keep them to one field.
bool Plain(const std::string& text) {
    // A tab would shift the fields after it and a line break would split the record in two.
    return !text.empty() && text.find_first_of("\t\n\r") == std::string::npos;
}

}  // namespace

std::optional<SandboxBilling::Outcome> ParseSandboxOutcome(const std::string& name) {
    if (name == "success") return SandboxBilling::Outcome::Success;
    if (name == "cancelled") return SandboxBilling::Outcome::Cancelled;
    if (name == "failed") return SandboxBilling::Outcome::Failed;
    if (name == "pending") return SandboxBilling::Outcome::Pending;
    if (name == "refunded") return SandboxBilling::Outcome::Refunded;
    return std::nullopt;
}

SandboxBilling::SandboxBilling(std::vector<Product> catalogue, std::filesystem::path journal)
    : catalogue_(std::move(catalogue)), journal_(std::move(journal)) {
    LoadJournal();
}

void SandboxBilling::StartStore(const std::vector<std::string>& productIds) {
    BillingStart start;
    for (const std::string& id : productIds) {
        const auto product = std::find_if(catalogue_.begin(), catalogue_.end(),
                                          [&id](const Product& p) { return p.id == id; });
        if (product == catalogue_.end()) {
            start.invalidProductIds.push_back(id);
        } else {
            start.products.push_back({product->id, product->localizedPrice});
        }
    }
    // listed_ is filled on delivery, so after a first StartStore Buy refuses every product until a
    // Poll has run this callback.
    queue_.push_back([this, start] {
        listed_ = start.products;
        onStoreStarted.Invoke(start);
    });
    // What was bought but never finished is told again, as a platform store does.
    std::vector<BillingTransaction> unfinished;
    for (const Record& r : records_) {
        if (r.transaction.state == TransactionState::Purchased && !r.finished)
            unfinished.push_back(r.transaction);
    }
    // Queued behind the start callback, so listeners learn the products before the old purchases,
    // which arrive together in one call.
    if (!unfinished.empty()) Tell(std::move(unfinished));
}

// False means no transaction was made and `error` says why. True means only that one exists: a
// cancelled or declined payment also returns true, and its result reaches listeners in the next
// Poll.
bool SandboxBilling::Buy(const std::string& productId, int quantity, std::string& error) {
    if (!available || !paymentsAllowed) {
        error = "payments are not allowed on this device";
        return false;
    }
    const auto product =
        std::find_if(listed_.begin(), listed_.end(),
                     [&productId](const BillingProduct& p) { return p.id == productId; });
    if (product == listed_.end()) {
        error = "the store does not sell \"" + productId + "\"";
        return false;
    }
    if (quantity != 1) {
        error = "the sandbox sells one unit at a time";
        return false;
    }
    const auto entry = std::find_if(catalogue_.begin(), catalogue_.end(),
                                    [&productId](const Product& p) { return p.id == productId; });
    // listed_ is built from catalogue_, so an id found there is found here too and `entry` can be
    // read without a check.
    const Outcome outcome = outcomeOverride.value_or(entry->outcome);
    Record record;
    record.transaction.id = NextId();
    record.transaction.productId = productId;
    switch (outcome) {
        case Outcome::Success:
        case Outcome::Refunded:
            record.transaction.state = TransactionState::Purchased;
            // A refund begins as an ordinary purchase: only the due time sets it apart, and Poll
            // later turns it from Purchased to Refunded.
            if (outcome == Outcome::Refunded) record.due = DueAt();
            break;
        case Outcome::Cancelled:
            record.transaction.state = TransactionState::Failed;
            record.transaction.error = "cancelled by the player";
            record.finished = true;
            break;
        case Outcome::Failed:
            record.transaction.state = TransactionState::Failed;
            record.transaction.error = "the payment was declined";
            record.finished = true;
            break;
        case Outcome::Pending:
            record.transaction.state = TransactionState::Deferred;
            record.due = DueAt();
            break;
    }
    records_.push_back(record);
    SaveJournal();
    Tell({record.transaction});
    return true;
}

void SandboxBilling::FinishTransaction(const std::string& transactionId) {
    for (Record& r : records_) {
        if (r.transaction.id == transactionId && !r.finished) {
            // `due` stays as it is, so a finished purchase can still be refunded by Poll. An
            // unknown or already finished id changes nothing and writes no file.
            r.finished = true;
            SaveJournal();
        }
    }
}

void SandboxBilling::RestorePurchases() {
    // Every good of this game is a count used up: there is nothing to restore.
    queue_.push_back([this] { onRestorePurchasesComplete.Invoke(BillingRestore{}); });
}

void SandboxBilling::Poll(double realSeconds) {
    now_ = realSeconds;
    bool changed = false;
    for (Record& r : records_) {
        // The wait counts from this poll: at 10 seconds with pendingSeconds 3 it becomes 13, and
        // the next check leaves the record waiting.
        if (r.due < 0.0) r.due = DueAt();  // waited at the last stop
        if (r.due == 0.0 || r.due > now_) continue;
        // Clearing the wait makes it end once. Without this a Deferred purchase that has just
        // become Purchased would look like a due refund at the next poll.
        r.due = 0.0;
        if (r.transaction.state == TransactionState::Deferred) {
            r.transaction.state = TransactionState::Purchased;
        } else if (r.transaction.state == TransactionState::Purchased) {
            r.transaction.state = TransactionState::Refunded;
            r.finished = true;
        }
        changed = true;
        // Tell only appends to queue_, so records_ does not change under this loop; listeners, who
        // may call Buy and grow it, run after the loop.
        Tell({r.transaction});
    }
    // One save covers all records that moved, and it comes before the deliveries.
    if (changed) SaveJournal();
    // A listener may buy again: what it queues waits for the next poll.
    std::deque<std::function<void()>> now;
    now.swap(queue_);
    for (auto& deliver : now)
        deliver();
}

void SandboxBilling::RepeatLastNotification() {
    // lastTold_ is set when news is queued, not when it is delivered, so this can repeat something
    // still waiting in the queue.
    if (!lastTold_.empty()) Tell(lastTold_);
}

void SandboxBilling::TellUnaskedPurchase(const std::string& productId) {
    // No Record is made: FinishTransaction finds nothing under this id, and a later StartStore
    // does not tell it again.
    Tell({BillingTransaction{NextId(), productId, TransactionState::Purchased, ""}});
}

// A negative pendingSeconds counts as 0. With now_ at 0 and no wait the sum would be 0, which Poll
// skips for good, so 1e-9 stands in and the first poll with a later time picks it up.
double SandboxBilling::DueAt() const {
    // 0 means "waits for nothing": a wait that ends at once still ends at a moment after it.
    return std::max(now_ + std::max(0.0, pendingSeconds), 1e-9);
}

// Buy takes the id before it saves, so the journal's "next" line is already past it: handing out
// sandbox-4 stores 5, and the next run does not reuse the id.
std::string SandboxBilling::NextId() {
    return "sandbox-" + std::to_string(nextId_++);
}

void SandboxBilling::Tell(std::vector<BillingTransaction> transactions) {
    // This copy has to come before the move into the callback, which empties `transactions`.
    lastTold_ = transactions;
    queue_.push_back([this, transactions = std::move(transactions)] {
        onTransactionStateChange.Invoke(transactions);
    });
}

void SandboxBilling::LoadJournal() {
    if (journal_.empty()) return;
    std::ifstream in(journal_, std::ios::binary);
    if (!in) return;  // no purchases yet
    std::string line;
    int number = 0;
    std::getline(in, line);
    ++number;
    if (line != kJournalHeader) {
        Log::Warning(journal_.string() +
                     ":1: not a sandbox billing journal; starting with no "
                     "transactions");
        return;
    }
    while (std::getline(in, line)) {
        ++number;
        std::istringstream fields(line);
        std::string kind;
        std::getline(fields, kind, '\t');
        if (kind == "next") {
            int next = 0;
            // The larger value wins, so a damaged or low number cannot move the counter back.
            if (fields >> next && next > 0) nextId_ = std::max(nextId_, next);
            continue;
        }
        Record r;
        int state = -1, finished = 0, pending = 0;
        std::getline(fields, r.transaction.id, '\t');
        std::getline(fields, r.transaction.productId, '\t');
        // Three numbers separated by spaces follow the product, as in "0 0 1": the state, not
        // finished, still waiting. A missing or malformed one sets the stream's fail bit, which
        // the check on `fields` below catches.
        fields >> state >> finished >> pending;
        const std::optional<TransactionState> parsed = StateOf(state);
        if (kind != "tx" || !fields || !parsed || !Plain(r.transaction.id) ||
            !Plain(r.transaction.productId)) {
            Log::Warning(journal_.string() + ":" + std::to_string(number) +
                         ": unreadable transaction line, skipped");
            continue;
        }
        r.transaction.state = *parsed;
        r.finished = finished != 0;
        // What waited at the last stop waits its time again, from this run's first poll.
        if (pending != 0) r.due = -1.0;
        records_.push_back(r);
    }
}

void SandboxBilling::SaveJournal() {
    if (journal_.empty()) return;
    // The new journal is written beside the old one and then renamed over it, so a failed write
    // leaves the old one whole.
    const std::filesystem::path temporary = journal_.string() + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << kJournalHeader << "\n"
            << "next\t" << nextId_ << "\n";
        for (const Record& r : records_) {
            // `due` is a time on this run's clock and means nothing to the next run, so only
            // whether the record waits is kept: 13.0 is written as 1.
            out << "tx\t" << r.transaction.id << "\t" << r.transaction.productId << "\t"
                << static_cast<int>(r.transaction.state) << " " << (r.finished ? 1 : 0) << " "
                << (r.due != 0.0 ? 1 : 0) << "\n";
        }
        // Flushing first brings buffered write errors out before the stream is checked. The end of
        // the block then closes the file ahead of the rename.
        out.flush();
        if (!out) {
            Log::Warning("cannot write " + temporary.string());
            return;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temporary, journal_, ec);
    if (ec) {
        Log::Warning("cannot replace " + journal_.string() + ": " + ec.message());
    }
}

}  // namespace host
