/*
 * Simulates an App-Store-like store in memory, driven by a script. Requests from the app arrive
 * through small facade objects that hold the store weakly; they are recorded at once and mostly
 * answered in a later frame through Later. A paid purchase goes into the receipt and the open list
 * before HandOver offers it to the listener, and Confirm takes it out of the open list again. What
 * is still open is offered anew by the next successful Initialize. The facades, the script and the
 * pending answers all work on the one instance that Get returns.
 */
#include "platform/purchasing/desktop_store.h"

#include <algorithm>
#include <mutex>

#include <nlohmann/json.hpp>

#include "platform/base/process_state.h"
#include "platform/crypto/base64.h"
#include "platform/engine/engine.h"

namespace Platform::Purchasing {
namespace {

std::mutex instance_mu;
std::shared_ptr<DesktopStore> instance;

// Drops the shared instance when the process state is reset, so the next Get builds an empty
// store. Answers still queued hold weak pointers and do not keep the old one alive.
const bool registered = ProcessState::Register(
    "purchasing.desktop_store",
    [] {
      std::lock_guard lock(instance_mu);
      instance.reset();
    },
    ProcessState::kPlatform);

// Product type codes as written into receipt entries. Purchase compares against the 0 for
// non-consumables, so the two must change together.
int ReceiptType(ProductType type) {
  switch (type) {
    case ProductType::NonConsumable: return 0;
    case ProductType::Consumable: return 1;
    case ProductType::Subscription: return 3;
  }
  return 1;
}

// Runs action in a later frame while the store lives.
template <typename F>
void Later(const std::weak_ptr<DesktopStore>& store, double seconds, F action) {
  // The callback locks the store for the length of the action; if the store has gone by then, the
  // action is dropped and its caller gets no answer.
  Engine::InvokeAfter(
      [store, action = std::move(action)]() mutable {
        if (auto alive = store.lock()) action(*alive);
      },
      seconds, true);
}

}  // namespace

// The controller given to the listener. Once the store is gone, its queries come back empty and
// its requests do nothing.
class DesktopStore::Controller : public StoreController {
 public:
  explicit Controller(std::weak_ptr<DesktopStore> store) : store_(std::move(store)) {}
  std::vector<Product> AllProducts() const override {
    std::vector<Product> all;
    if (auto store = store_.lock())
      for (const auto& definition : store->configured_)
        if (auto product = store->ProductOf(definition.id)) all.push_back(*product);
    return all;
  }
  std::optional<Product> WithId(std::string_view id) const override {
    auto store = store_.lock();
    if (!store) return std::nullopt;
    // Looks through the products of the last start, not the whole catalogue: a product that is
    // sold but was not configured is not found.
    for (const auto& definition : store->configured_)
      if (definition.id == id) return store->ProductOf(id);
    return std::nullopt;
  }
  void InitiatePurchase(const Product& product, const std::string& payload) override {
    if (auto store = store_.lock()) store->Purchase(product, payload);
  }
  void ConfirmPendingPurchase(const Product& product) override {
    if (auto store = store_.lock()) store->Confirm(product);
  }

 private:
  std::weak_ptr<DesktopStore> store_;
};

// One object is both the provider and the Apple extension. It must be owned by a shared_ptr, as
// Apple returns a further reference to itself; the const cast is needed because shared_from_this
// in a const method yields a pointer to const.
class DesktopStore::Extensions : public ExtensionProvider, public AppleExtensions,
                                 public std::enable_shared_from_this<Extensions> {
 public:
  explicit Extensions(std::weak_ptr<DesktopStore> store) : store_(std::move(store)) {}
  std::shared_ptr<AppleExtensions> Apple() const override {
    return std::const_pointer_cast<Extensions>(shared_from_this());
  }
  void SetApplicationUsername(const std::string& name) override {
    if (auto store = store_.lock()) {
      store->Record("SetApplicationUsername", {name});
      // Applies to purchases started from now on; Purchase copies the name when it is called.
      store->username_ = name;
    }
  }
  void RestoreTransactions(std::function<void(bool)> done) override {
    auto store = store_.lock();
    if (!store) return;
    store->Record("RestoreTransactions");
    Later(store_, 0, [done = std::move(done)](DesktopStore& s) {
      // The script is read when the answer runs, so a change made after the call but before that
      // frame still counts.
      const bool ok = s.script_.restore_succeeds;
      if (ok) s.receipt_present_ = true;
      if (done) done(ok);
    });
  }
  void RefreshAppReceipt(std::function<void(const std::string&)> success, std::function<void()> error) override {
    auto store = store_.lock();
    if (!store) return;
    store->Record("RefreshAppReceipt");
    Later(store_, 0, [success = std::move(success), error = std::move(error)](DesktopStore& s) {
      if (s.script_.refresh_succeeds) {
        // Set before the receipt is read, since AppReceipt returns an empty string while the flag
        // is off.
        s.receipt_present_ = true;
        if (success) success(s.AppReceipt());
      } else if (error) {
        error();
      }
    });
  }
  // Open purchases are kept by catalogue id while the caller asks by store id, so each one is
  // mapped through the catalogue. With several open for one product, the oldest is returned.
  std::optional<HeldTransaction> HeldTransactionOf(std::string_view storeProductId) const override {
    auto store = store_.lock();
    if (!store) return std::nullopt;
    for (const auto& open : store->open_) {
      auto product = store->ProductOf(open.productId);
      if (product && product->definition.storeSpecificId == storeProductId)
        return HeldTransaction{product->definition.storeSpecificId, open.transactionId};
    }
    return std::nullopt;
  }

 private:
  std::weak_ptr<DesktopStore> store_;
};

// Needs no prior Initialize: both methods read the store's current state on every call.
class DesktopStore::Configuration : public AppleConfiguration {
 public:
  explicit Configuration(std::weak_ptr<DesktopStore> store) : store_(std::move(store)) {}
  bool canMakePayments() const override {
    auto store = store_.lock();
    return store && store->script_.can_make_payments;
  }
  std::string appReceipt() const override {
    auto store = store_.lock();
    return store ? store->AppReceipt() : std::string();
  }

 private:
  std::weak_ptr<DesktopStore> store_;
};

std::shared_ptr<DesktopStore> DesktopStore::Get() {
  (void)registered;
  // The lock covers creating and resetting the instance, not the use of the store itself.
  std::lock_guard lock(instance_mu);
  if (!instance) instance = std::make_shared<DesktopStore>();
  return instance;
}

// With id "gem_60", price "4.99" and the default currency, the store id becomes "gem_60" and the
// price string "USD 4.99". Should an id be added twice, ProductOf keeps finding the first one.
void DesktopStore::AddProduct(DesktopProduct product) {
  if (product.store_id.empty()) product.store_id = product.id;
  if (product.price_string.empty()) product.price_string = product.currency + " " + product.price;
  catalogue_.push_back(std::move(product));
}

void DesktopStore::AddReceiptEntry(InAppPurchaseReceipt entry) { receipt_.inAppPurchaseReceipts.push_back(std::move(entry)); }

std::vector<DesktopStoreCall> DesktopStore::Calls(std::string_view method) const {
  std::vector<DesktopStoreCall> out;
  for (const auto& call : calls_)
    if (method.empty() || call.method == method) out.push_back(call);
  return out;
}

std::shared_ptr<AppleConfiguration> DesktopStore::Apple() { return std::make_shared<Configuration>(weak_from_this()); }

void DesktopStore::Record(std::string method, std::vector<std::string> args) {
  calls_.push_back({std::move(method), std::move(args)});
}

// Builds a fresh product from the catalogue, without transaction or receipt; PurchaseRecord adds
// those. Unavailable products are returned too, and Purchase turns them down.
std::optional<Product> DesktopStore::ProductOf(std::string_view id) const {
  for (const auto& item : catalogue_) {
    if (item.id != id) continue;
    Product product;
    product.definition = {item.id, item.store_id, item.type};
    product.metadata = {item.price, item.price_string, item.currency, item.title};
    product.availableToPurchase = item.available;
    return product;
  }
  return std::nullopt;
}

// Entries may exist while the device holds no receipt: AddReceiptEntry does not set the flag, and
// until something does the result is empty.
std::string DesktopStore::AppReceipt() const {
  return receipt_present_ ? Crypto::Base64Encode(ReceiptParser::Write(receipt_)) : std::string();
}

// Yields "1000001", then "1000002" and so on; failures that carry a transaction use up a number as
// well.
std::string DesktopStore::NextTransaction() { return std::to_string(next_transaction_++); }

// Encodes the receipt as it stands at the time of the call, so a purchase offered again after a
// restart carries the current entries, not those of its first hand-over.
Product DesktopStore::PurchaseRecord(const Product& product, const std::string& transaction,
                                     const std::string& username, bool deferred) const {
  Product record = product;
  record.transactionID = transaction;
  record.applicationUsername = username;
  nlohmann::json envelope = {{"Store", "AppleAppStore"}, {"TransactionID", transaction}};
  // A payment still waiting for approval says so inside its payload, itself JSON in JSON.
  envelope["Payload"] = deferred ? nlohmann::json{{"json", nlohmann::json{{"purchaseState", 4}}.dump()}}.dump()
                                 : AppReceipt();
  record.receipt = envelope.dump();
  return record;
}

void DesktopStore::Initialize(std::weak_ptr<StoreListener> listener, std::vector<ProductDefinition> products) {
  std::vector<std::string> ids;
  for (const auto& product : products) ids.push_back(product.id);
  Record("Initialize", ids);
  // Replaces the previous listener at once, before the start is answered; hand-overs and purchase
  // answers that run from here on go to the new one.
  listener_ = listener;
  if (!script_.init_answers) return;
  // Whether to answer and the delay are fixed by now, while success or failure is read from the
  // script when this runs.
  Later(weak_from_this(), script_.init_delay_seconds, [listener, products](DesktopStore& s) {
    auto target = listener.lock();
    if (!target) return;
    if (!s.script_.init_succeeds) {
      if (s.script_.init_with_message)
        target->OnInitializeFailed(s.script_.init_failure, "The store refused to start.");
      else
        target->OnInitializeFailed(s.script_.init_failure);
      return;
    }
    // Each start that gets this far replaces the configured set rather than adding to it.
    s.configured_.clear();
    for (const auto& product : products)
      if (s.ProductOf(product.id)) s.configured_.push_back(product);
    if (s.configured_.empty()) {
      target->OnInitializeFailed(InitFailureReason::NoProductsAvailable);
      return;
    }
    auto extensions = std::make_shared<Extensions>(s.weak_from_this());
    // Comes before the hand-overs, so that the listener already has its controller when
    // ProcessPurchase is called.
    target->OnInitialized(std::make_shared<Controller>(s.weak_from_this()), extensions);
    // Purchases left open are offered again on every start.
    const std::vector<OpenPurchase> open_now = s.open_;
    // Walks a copy because HandOver may confirm at once, and Confirm erases from open_, which
    // would invalidate the loop's iterators.
    for (const auto& open : open_now) {
      auto product = s.ProductOf(open.productId);
      if (product) s.HandOver(s.PurchaseRecord(*product, open.transactionId, open.applicationUsername, open.deferred));
    }
  });
}

void DesktopStore::Purchase(const Product& product, const std::string& payload) {
  Record("InitiatePurchase", {product.definition.id, payload});
  PurchaseScript script = script_.otherwise;
  // The script is taken at the call, not at the answer, so purchases started in one frame get
  // their outcomes in call order. A purchase that later proves unavailable has used up its script
  // too.
  if (!script_.purchases.empty()) {
    script = script_.purchases.front();
    script_.purchases.pop_front();
  }
  const std::string username = script.with_username ? username_ : std::string();
  Later(weak_from_this(), 0, [product, payload, script, username](DesktopStore& s) {
    auto listener = s.listener_.lock();
    auto known = s.ProductOf(product.definition.id);
    if (!listener) return;
    // Checked ahead of the scripted outcome: even a purchase scripted as Paid fails here when the
    // product is not on offer.
    if (!known || !known->availableToPurchase) {
      listener->OnPurchaseFailed(product, PurchaseFailureReason::ProductUnavailable);
      return;
    }
    switch (script.outcome) {
      case PurchaseOutcome::Silent:
        return;
      case PurchaseOutcome::Failed: {
        Product failed = *known;
        if (script.with_transaction) {
          failed = s.PurchaseRecord(*known, s.NextTransaction(), username, false);
          // The failed transaction stays open, so HeldTransactionOf finds it and the next start
          // hands it over.
          s.open_.push_back({known->definition.id, failed.transactionID, username, payload, false});
        }
        listener->OnPurchaseFailed(failed, script.reason);
        return;
      }
      case PurchaseOutcome::Paid:
      case PurchaseOutcome::Deferred: {
        const bool deferred = script.outcome == PurchaseOutcome::Deferred;
        const std::string transaction = s.NextTransaction();
        if (!deferred) {
          const DateTime when = script.purchase_date.value_or(DateTime::UtcNow());
          InAppPurchaseReceipt entry{known->definition.storeSpecificId, transaction, transaction, when, when,
                                     ReceiptType(known->definition.type)};
          // If 1000001 bought the product first, a second purchase 1000002 gets 1000001 and its
          // date as the original. Stopping at the first match is enough, because later entries
          // have already inherited the same original.
          for (const auto& earlier : s.receipt_.inAppPurchaseReceipts)
            if (entry.productType == 0 && earlier.productID == entry.productID) {
              entry.originalTransactionIdentifier = earlier.originalTransactionIdentifier;
              entry.originalPurchaseDate = earlier.originalPurchaseDate;
              break;
            }
          s.receipt_.inAppPurchaseReceipts.push_back(std::move(entry));
          s.receipt_present_ = true;
        }
        // Must precede HandOver: a listener that answers Complete has the purchase confirmed
        // inside that call, and Confirm looks it up in open_. The receipt entry is likewise in
        // place before PurchaseRecord encodes the receipt.
        s.open_.push_back({known->definition.id, transaction, username, payload, deferred});
        s.HandOver(s.PurchaseRecord(*known, transaction, username, deferred));
        return;
      }
    }
  });
}

// With no listener, or with an answer other than Complete, the purchase simply stays open for a
// later confirmation or the next start.
void DesktopStore::HandOver(const Product& purchase) {
  auto listener = listener_.lock();
  if (!listener) return;
  if (listener->ProcessPurchase(purchase) == ProcessingResult::Complete) Confirm(purchase);
}

// Matches by transaction id, not by product. Automatic confirmations from HandOver are recorded as
// well, and so is a repeated one, though it then finds nothing to close.
void DesktopStore::Confirm(const Product& product) {
  Record("ConfirmPendingPurchase", {product.definition.id, product.transactionID});
  auto open = std::find_if(open_.begin(), open_.end(),
                           [&](const OpenPurchase& p) { return p.transactionId == product.transactionID; });
  if (open == open_.end()) return;
  open_.erase(open);
  // Non-consumables and subscriptions keep their receipt entries after confirmation.
  if (product.definition.type != ProductType::Consumable) return;
  std::erase_if(receipt_.inAppPurchaseReceipts,
                [&](const InAppPurchaseReceipt& entry) { return entry.transactionID == product.transactionID; });
}

}  // namespace Platform::Purchasing
