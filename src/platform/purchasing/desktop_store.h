// The store of this headless build: a programmable App-Store-like store that the tests and the
// demo script and that records what the app asked of it. It sells a catalogue of products,
// keeps the account's app receipt, holds purchases open until they are confirmed and hands
// open ones over again after every start, as a device's store does.
//
//   auto store = DesktopStore::Get();
//   store->AddProduct({.id = "gem_60", .price = "4.99"});
//   store->Script().purchases.push_back({.outcome = PurchaseOutcome::Failed,
//                                        .reason = PurchaseFailureReason::PaymentDeclined});
//   ... the app initialises purchasing and buys ...
//   store->Calls("ConfirmPendingPurchase");   // [{"gem_60", "1000001"}]
//
// How it answers (each in a later frame, on the main thread):
// - Initialize: after init_delay_seconds (unscaled), OnInitializeFailed with the script's
//   reason (and message when asked), or OnInitialized with the configured products it sells
//   (NoProductsAvailable when it sells none of them); then every open purchase of those
//   products is handed over again.
// - InitiatePurchase, by the next purchase script: Paid adds an entry to the receipt (a
//   non-consumable keeps the original transaction of its first purchase), opens a transaction
//   and hands it over with the application user name set at that time (unless with_username is
//   false); Deferred hands over an open transaction whose receipt says the payment is still
//   pending (no receipt entry); Failed calls OnPurchaseFailed (with a transaction id unless
//   with_transaction is false); Silent answers nothing. A product it does not offer fails with
//   ProductUnavailable. A hand-over the listener answers Complete is confirmed at once.
// - ConfirmPendingPurchase closes the product's transaction; a confirmed consumable leaves
//   the receipt, as consumables do once finished.
// - RestoreTransactions and RefreshAppReceipt answer by the script; success gives the device
//   its app receipt. A fresh device has none until a purchase, a restore or a refresh.
//
// Calls are recorded with their arguments: "Initialize" (the product ids), "InitiatePurchase"
// (product id, payload), "ConfirmPendingPurchase" (product id, transaction id),
// "SetApplicationUsername" (name), "RestoreTransactions", "RefreshAppReceipt".
//
// One per process (reset with the process state). Main thread only.
#pragma once

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/date_time.h"
#include "platform/purchasing/receipt.h"
#include "platform/purchasing/store.h"

namespace Platform::Purchasing {

struct DesktopProduct {
  std::string id{};
  std::string store_id{};  // empty: id
  ProductType type = ProductType::Consumable;
  std::string price = "0.99";  // decimal, invariant form
  std::string currency = "USD";
  std::string price_string{};  // empty: currency, a blank and the price
  std::string title{};
  bool available = true;
};

enum class PurchaseOutcome { Paid, Deferred, Failed, Silent };

struct PurchaseScript {
  PurchaseOutcome outcome = PurchaseOutcome::Paid;
  PurchaseFailureReason reason = PurchaseFailureReason::UserCancelled;  // Failed
  bool with_transaction = true;  // Failed: the failure carries a transaction id
  bool with_username = true;     // Paid, Deferred: the hand-over carries the application user name
  std::optional<DateTime> purchase_date{};  // the receipt entry's date; unset: now
};

struct DesktopStoreScript {
  bool init_succeeds = true;
  InitFailureReason init_failure = InitFailureReason::StoreUnavailable;
  bool init_with_message = false;
  bool init_answers = true;  // false: Initialize is never answered
  double init_delay_seconds = 0;
  bool can_make_payments = true;
  bool restore_succeeds = true;
  bool refresh_succeeds = true;
  std::deque<PurchaseScript> purchases{};  // the next purchases, oldest first
  PurchaseScript otherwise{};              // every purchase beyond those
};

struct DesktopStoreCall {
  std::string method;
  std::vector<std::string> args;
};

// A purchase the store holds open.
struct OpenPurchase {
  std::string productId{};
  std::string transactionId{};
  std::string applicationUsername{};
  std::string payload{};
  bool deferred = false;
};

class DesktopStore : public StoreModule, public std::enable_shared_from_this<DesktopStore> {
 public:
  // The process's store.
  static std::shared_ptr<DesktopStore> Get();

  void AddProduct(DesktopProduct product);
  DesktopStoreScript& Script() { return script_; }

  // The account's receipt entries.
  void AddReceiptEntry(InAppPurchaseReceipt entry);
  const std::vector<InAppPurchaseReceipt>& ReceiptEntries() const { return receipt_.inAppPurchaseReceipts; }
  // Whether the device holds its app receipt.
  void SetReceiptPresent(bool present) { receipt_present_ = present; }
  const std::vector<OpenPurchase>& OpenPurchases() const { return open_; }

  // The calls of method (every call when empty), oldest first.
  std::vector<DesktopStoreCall> Calls(std::string_view method = {}) const;

  // ---- StoreModule ----
  std::shared_ptr<AppleConfiguration> Apple() override;
  void Initialize(std::weak_ptr<StoreListener> listener, std::vector<ProductDefinition> products) override;

 private:
  class Controller;
  class Extensions;
  class Configuration;

  void Record(std::string method, std::vector<std::string> args = {});
  std::optional<Product> ProductOf(std::string_view id) const;
  Product PurchaseRecord(const Product& product, const std::string& transaction, const std::string& username,
                         bool deferred) const;
  void Purchase(const Product& product, const std::string& payload);
  void Confirm(const Product& product);
  void HandOver(const Product& purchase);
  std::string AppReceipt() const;
  std::string NextTransaction();

  DesktopStoreScript script_;
  std::vector<DesktopProduct> catalogue_;
  std::vector<ProductDefinition> configured_;
  std::weak_ptr<StoreListener> listener_;
  AppleReceipt receipt_;
  bool receipt_present_ = false;
  std::vector<OpenPurchase> open_;
  std::string username_;
  std::vector<DesktopStoreCall> calls_;
  uint64_t next_transaction_ = 1000001;
};

}  // namespace Platform::Purchasing
