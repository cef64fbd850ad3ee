// The purchase feature: the products for sale, buying one end to end, and finding again and
// delivering the orders a purchase left behind. One per process, made by the facade's
// AddPaymentIntegration over the shared HTTP client, on the main thread, after the account SDK.
//
//   payment->OnPurchaseResolved = [](const Order& order) { give(order); payment->ConfirmOrder(order); };
//   payment->ListSku(false).Subscribe([](const ListSkuAnswer& skus) { ... });
//   payment->Purchase(sku.Id, 1, 5.99).Subscribe([](const PurchaseAnswer& r) { ... });
//   payment->RestoreOrders().Subscribe([](const RestoreAnswer& r) { ... deliver the claimed,
//                                                                   not yet received orders ... });
//
// Guarantees:
// - Every operation but ConfirmOrder and ClaimUnShippedOrders answers a cold one-value stream:
//   the work starts at subscription; the stream yields one result and completes, or ends with an
//   error where the operation says so. Results arrive on the main thread.
// - Every step of a purchase is recorded in the device's order store "Orders#<gameId>" before
//   the next one starts (the order made or named by the channel, the order claimed), and the
//   store file is replaced atomically. A purchase interrupted at any step is found again by
//   RestoreOrders, which hands the claimed orders not yet confirmed on this device back with
//   Received false.
// - Exactly once per device: ConfirmOrder remembers the order id for 15 days
//   ("ConfirmedOrders#<gameId>"); a confirmed order is never stored, delivered or handed out by
//   a restore again, and OnPurchaseResolved runs at most once per order id. A claim answered
//   "already claimed" leaves the order store as it was (a confirmed order stays out of it) and
//   is judged by what held when the claim began: an order this device waited for (its own
//   purchase's, or stored and not claimed yet) or one the service had not claimed then is
//   delivered, or, when the service's record cannot be read, answered UnKnowError and left to
//   the next restore; any other answers OrderAlreadyClaimed. An order such a claim may have
//   claimed stays stored until the claim has decided. A restore stores the orders it hands out
//   as claimed, so nothing waits for them any more, and decides what it hands out when it
//   answers: an order the game has confirmed by then counts as received. A stored order leaves
//   the store when the game confirms it, or when older than 15 days and expired, cancelled or
//   refunded on the service: an order whose claim may have gone through stays until a restore
//   hands it out.
// - Every request belongs to the sign-in it was made for (Sdk::SignIn, taken when a purchase, a
//   restore or a claim begins): an answer that comes after a login or a sign-out is dropped, with
//   nothing stored, claimed, delivered or handed out, and the caller gets a failure (UnKnowError,
//   UnknownError); what the device stored for that sign-in stays for its next restore. An order
//   is stored for the user signed in then (Order::Stored_for): no purchase of another player
//   takes its pay callback or claims it.
// - One purchase waits for its pay callback at a time: a new purchase reaching the channel ends
//   the waiting one with Cancelled. The wait is bounded (setting kPayCallbackTimeLimitKey,
//   seconds) and ends with Timeout; its handler goes with it, so a late callback finds nobody.
//   A waiting purchase takes a callback for its own order (or one naming no order), or the
//   success of an order this device holds as waiting; a callback naming any other order is left
//   alone. Released while a purchase waits for its channel, the feature ends that purchase with
//   Cancelled: the wait holds no feature.
// - Each store-price attempt is bounded (kStorePriceTimeLimitKey, seconds) and counts as failed
//   when it runs out.
// - Purchase tokens and receipts reach no log: claim extras are logged empty, pay records by
//   their text form.
//
// Main thread only.
#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "accounts/sdk/state/account_results.h"
#include "agent_hub/agents/base_pay_agent.h"
#include "payment/service/feature/payment_records.h"
#include "payment/service/pay_client.h"
#include "platform/async/task.h"
#include "platform/base/date_time.h"
#include "platform/base/guid.h"
#include "platform/http/http_client.h"
#include "platform/rx/rx.h"
#include "service_core/agent_adaptor.h"
#include "service_core/errors/api_exception.h"
#include "service_core/errors/error_response.h"

namespace Korvane::Services::Accounts::Sdk {
class AccountStateManager;
class SignIn;
}

namespace Korvane::Services::Accounts::Features {

using ListSkuAnswer = FeatureResult<std::vector<Korvane::Payment::V1::SKU>, ListSkuErrorKind>;
using PurchaseAnswer = FeatureResult<Korvane::Payment::V1::Order, PurchaseErrorKind>;
using QueryOrderAnswer = FeatureResult<Korvane::Payment::V1::Order, QueryOrderErrorKind>;
using ClaimOrderAnswer = FeatureResult<Korvane::Payment::V1::Order, ClaimOrderErrorKind>;
using ListUnclaimedAnswer = FeatureResult<std::vector<Korvane::Payment::V1::Order>, ListOrderErrorKind>;
using ClaimUnShippedAnswer = FeatureResult<std::vector<Korvane::Payment::V1::Order>, ClaimOrderErrorKind>;

class Payment : public std::enable_shared_from_this<Payment> {
 public:
  using Order = Korvane::Payment::V1::Order;
  using SKU = Korvane::Payment::V1::SKU;
  using PayAgent = Halvern::Agent::BasePayAgent;
  using ParamPay = Halvern::Agent::ParamPay;
  using PayState = Halvern::Agent::PayState;
  using MetaAnswer = PayAgent::IResult<std::vector<PayAgent::MetaProductInfo>>;

  // Seconds a purchase waits for its pay callback (web and QR pay can take minutes).
  static constexpr const char* kPayCallbackTimeLimitKey = "Payment.PayCallbackTimeLimitSeconds";
  // Seconds one store-price attempt may take.
  static constexpr const char* kStorePriceTimeLimitKey = "Payment.StorePriceAttemptTimeLimitSeconds";

  static constexpr const char* CacheTag = "Orders";
  static constexpr const char* CacheTagLegacy = "LegacyOrders";
  static constexpr const char* CacheTagConfirmed = "ConfirmedOrders";

  // An order of the pay service as the restore lists it. Received: confirmed on this device by
  // the time the restore answers, or listed Claimed and not waiting in its order store
  // (delivered before).
  struct ClientOrder {
    Korvane::Payment::V1::Order Order{};
    bool Received = false;
  };
  // A purchase from the channel's own history.
  struct LegacyOrder {
    std::string ProductId{};
    std::string ThirdPartyOrderId{};
    std::string PurchaseToken{};  // a secret: never logged
    std::string OrderId{};        // the pay service's order id as decimal text; empty without one
    Platform::DateTime Created_at{};
    std::string Extra{};

    static LegacyOrder From(const ParamPay& pay);
  };
  struct RestoreOrdersResult {
    std::vector<ClientOrder> Orders{};
    std::vector<LegacyOrder> LegacyOrders{};
  };
  class ListOrderResult : public Core::Result<std::vector<ClientOrder>, Core::Failure<ListOrderErrorKind>> {};
  class RestoredOrderResult : public Core::Result<RestoreOrdersResult, Core::Failure<ListOrderErrorKind>> {};
  using ListOrderAnswer = FeatureResult<std::vector<ClientOrder>, ListOrderErrorKind>;
  using RestoreAnswer = FeatureResult<RestoreOrdersResult, ListOrderErrorKind>;

  struct PaymentState {
    bool DisableLoadingScreen = false;
    std::map<int64_t, std::vector<LegacyOrder>> LegacyOrdersCache{};
  };

  // Registers the "Pay" throttle and the login hook; needs AccountStateManager::Instance().
  Payment(std::shared_ptr<Platform::Http::HttpClient> http, bool disableLoadingScreen);
  ~Payment();
  Payment(const Payment&) = delete;
  Payment& operator=(const Payment&) = delete;

  // ---- product list ----
  // The SKUs with the store's display prices: a request in flight is joined (also with
  // forceRefresh), a successful list at most 10 s old is reused unless forced, network
  // listings pass the throttle "Pay".
  Platform::Rx::Observable<ListSkuAnswer> ListSku(bool forceRefresh);

  // ---- purchase and claim ----
  // The spending gate for price, then the purchase.
  Platform::Rx::Observable<PurchaseAnswer> Purchase(const Platform::Guid& skuId, int32_t quantity, double price);
  Platform::Rx::Observable<PurchaseAnswer> Purchase(const Platform::Guid& skuId, int32_t quantity);
  Platform::Rx::Observable<QueryOrderAnswer> QueryOrder(int64_t orderId);
  Platform::Rx::Observable<ClaimOrderAnswer> ClaimOrder(const Order& order, const std::string& extra);
  // The game has given a delivered (Claimed) order: it is remembered as confirmed and dropped
  // from the order store, with every stored order older than 15 days that the service ended
  // without a claim (expired, cancelled, refunded).
  void ConfirmOrder(const Order& order);
  // Called with the claimed order at the end of a successful purchase; once per order id.
  std::function<void(const Order&)> OnPurchaseResolved;

  // ---- restore ----
  // InvalidOperationException at the call when nobody is signed in; for the sign-in of the call.
  Platform::Rx::Observable<RestoreAnswer> RestoreOrders();
  Platform::Rx::Observable<ListOrderAnswer> ListOrder();
  Platform::Rx::Observable<ListUnclaimedAnswer> ListUnclaimedOrder();
  Platform::Task<ClaimUnShippedAnswer> ClaimUnShippedOrders();

  // ---- used inside the feature and by the agents ----
  // The agent of the distro's default pay type; InvalidOperationException "PayAgent not found".
  std::shared_ptr<PayAgent> GetPayAgent() const;
  // Installs the SKUs (listed anew when none are given) into the pay agent and waits for the
  // store's prices: one value, whether they came.
  Platform::Rx::Observable<bool> InstallSkuListForNativeClient(std::optional<ListSkuAnswer> listSkusResult);
  void InitializePayAgent(const Sdk::AccountEventResult& result);
  // Stores the order (not one without a currency, nor a confirmed one) for the user signed in
  // now, or for the one it was stored for before, and answers it.
  Order UpsertOrderInCache(const Order& order);
  // Whether the pay service has the order paid or claimed.
  Platform::Task<bool> OnQueryOrder(int64_t orderId);
  // The order store as it stands.
  std::vector<Order> CachedOrders() const;
  // The orders confirmed on this device in the last 15 days.
  std::vector<ConfirmedOrder> ConfirmedOrders() const;

  // Process-wide: the first SKU listing has completed.
  static bool isReady;

  std::shared_ptr<Korvane::Payment::V1::PayClient> Client;
  PaymentState State;

 private:
  struct PayWait;
  struct PayOutcome;
  using NativePurchase = FeatureResult<std::pair<Order, ParamPay>, PurchaseErrorKind>;
  // An order's place and record in the order store, if it is there.
  using StoredEntry = std::optional<std::pair<size_t, Order>>;
  // A claim's own write of the order into the store (written), and the entry it replaced.
  struct ClaimWrite {
    StoredEntry before;
    StoredEntry written;
  };

  std::shared_ptr<Sdk::AccountStateManager> StateManager() const;
  // A feature made before the process state was last reset (a test's restart) stops at its next
  // step with ObjectDisposedException: it touches nothing of the present process.
  void ThrowIfGone() const;
  Platform::Rx::Observable<ListSkuAnswer> MakeSkuRequest();
  Platform::Task<ListSkuAnswer> RequestSkus();
  Platform::Task<bool> InstallSkus(std::optional<ListSkuAnswer> listSkusResult);
  Platform::Task<bool> WaitForStorePrices(std::shared_ptr<PayAgent> agent, uint64_t wait);
  ListSkuAnswer OverrideLocalizedPrice(std::vector<SKU> skus);

  // For the sign-in current when it starts.
  Platform::Task<PurchaseAnswer> RunPurchase(Platform::Guid skuId, int32_t quantity);
  Platform::Task<PurchaseAnswer> CreateOrder(Platform::Guid skuId, int32_t quantity, std::string extra);
  // Registers the purchase's pay handler and asks the channel to pay; the wait for the callback
  // (none: its time ran out).
  std::shared_ptr<PayWait> CallNativePurchase(const Order& order, const Sdk::SignIn& ticket);
  // Ends the waiting purchase, if any, as Cancelled and drops its handler.
  void EndPayWait();
  NativePurchase PayResult(const Order& order, const std::optional<PayOutcome>& outcome);
  // mine: decided before the first attempt from what the service and the store said then:
  // the order is this purchase's own, one this device held as waiting, or one the service had
  // not claimed yet. Only then does "already claimed" mean that this claim (an attempt whose
  // answer was lost, or a request the HTTP stack sent twice) claimed it, and deliver it; what
  // the attempts happen to see never decides.
  Platform::Task<PurchaseAnswer> ClaimWithRetries(Order order, ParamPay pay, bool mine, Sdk::SignIn ticket);
  // After "already claimed" (failure) for an order this device claimed itself: delivered when
  // the service's record shows it claimed (unless a restore handed it out), failure when the
  // record shows it not claimed; when the record cannot be read, a failure that is not final,
  // the order kept stored as the claim stored it (undecided: that write) for the next restore.
  Platform::Task<PurchaseAnswer> ClaimedByThisDevice(Order order, Core::Failure<ClaimOrderErrorKind> failure,
                                                     std::optional<ClaimWrite> undecided, Sdk::SignIn ticket);
  PurchaseAnswer Delivered(const Order& order);
  void ShowLoading();
  void HideLoading();
  // undecided: when given, "already claimed" leaves the claim's write of the order in the store
  // and hands it there, for the caller to undo once it knows whose claim it was; else it is
  // undone at once.
  Platform::Task<ClaimOrderAnswer> RunClaim(Order order, std::string extra, Sdk::SignIn ticket,
                                            std::optional<ClaimWrite>* undecided = nullptr);
  // The pre-pay step's order, recorded from the service's own record before it is claimed.
  Platform::Task<PurchaseAnswer> ClaimDirectly(int64_t orderId, ParamPay pay, Sdk::SignIn ticket);
  void ConfirmWithAgent(const std::string& thirdPartyOrderId);

  Platform::Task<QueryOrderAnswer> RunQuery(int64_t orderId);

  bool IsConfirmed(int64_t orderId) const;
  // UpsertOrderInCache for user (none: nobody) when the order has not been stored for anyone.
  Order StoreFor(const Order& order, std::optional<int64_t> user);
  // The stored order of that id while this device still waits for it for the ticket's player:
  // not claimed (a stored claimed order was handed to the game, or the next restore hands it),
  // not confirmed, and not stored for another player.
  std::optional<Order> HeldAsWaiting(int64_t orderId, const Sdk::SignIn& ticket) const;
  // The orders confirmed by now count as received: what a restore hands out is decided when it
  // answers.
  void CountConfirmedAsReceived(std::vector<ClientOrder>& orders) const;
  StoredEntry EntryOf(int64_t orderId) const;
  // Undoes a claim's write of the order (written: the entry it left): the entry of before comes
  // back (none: no entry), unless the order was confirmed meanwhile (then it has none) or
  // another writer stored it since (then that entry stays).
  void PutBack(int64_t orderId, const StoredEntry& before, const StoredEntry& written);
  // Drops the stored orders older than 15 days that the service ended without a claim, by
  // their status in listed (the service's answer) or else in the store.
  void DropEndedOrders(const std::vector<Order>& listed);

  Platform::Task<ListUnclaimedAnswer> RunListUnclaimed(Sdk::SignIn ticket);
  Platform::Task<ListOrderAnswer> RunListOrder(Sdk::SignIn ticket);
  // Of the ticket's user.
  Platform::Task<std::vector<LegacyOrder>> ChannelHistory(Sdk::SignIn ticket);
  Platform::Task<RestoreAnswer> RunRestore(Sdk::SignIn ticket);
  Platform::Task<std::vector<Order>> IAPOrdersPatch(std::vector<LegacyOrder> nativeOrders, std::vector<Order> orders);
  Platform::Task<std::vector<Order>> BatchClaimOrders(std::vector<std::pair<Order, std::string>> pairs);
  std::pair<std::vector<ClientOrder>, std::vector<LegacyOrder>> FilterOrders(std::vector<ClientOrder> clientOrders,
                                                                             std::vector<LegacyOrder> legacyOrders);

  uint64_t generation_ = 0;
  std::shared_ptr<Platform::Http::HttpClient> http_;
  Korvane::Services::Core::AgentAdaptor _adaptor;

  // SKU list: cache, in-flight request, decisions under lockObject.
  std::mutex lockObject;
  std::optional<ListSkuAnswer> skuCache;
  Platform::DateTime lastCacheTime{};
  Platform::TimeSpan refreshInterval = Platform::TimeSpan::FromSeconds(10);
  std::optional<Platform::Rx::Observable<ListSkuAnswer>> waitObservable;
  uint64_t sku_request_ = 0;

  // Store prices: the latest answer, the running wait (a newer one supersedes it).
  MetaAnswer _WaitForGetMetaProductsInfoObservable{};
  uint64_t LastWaitMetaInfo = 0;
  int32_t m_retryCount = 0;
  int32_t m_maxRetryCount = 3;
  int32_t m_intervalTime = 3;

  // The purchase waiting for its pay callback, if any.
  std::shared_ptr<PayWait> pay_wait_;
  bool query_order_registered_ = false;
  uint64_t query_order_token_ = 0;
  // Orders OnPurchaseResolved has run for.
  std::set<int64_t> resolved_;
};

// Service errors as failed purchase and claim results, with the error record's details.
class PaymentErrorResponseExtension {
 public:
  using ServiceError = Core::Errors::ApiException<Core::Errors::ErrorResponse>;
  static PurchaseAnswer PurchaseErr(const ServiceError& e, PurchaseErrorKind kind);
  static ClaimOrderAnswer ClaimOrderErr(const ServiceError& e, ClaimOrderErrorKind kind);
  static Platform::Rx::Observable<PurchaseAnswer> ToObservablePurchaseErr(const ServiceError& e, PurchaseErrorKind kind);
  static Platform::Rx::Observable<ClaimOrderAnswer> ToObservableClaimOrderErr(const ServiceError& e,
                                                                             ClaimOrderErrorKind kind);
};

}  // namespace Korvane::Services::Accounts::Features

namespace Korvane::Payment::V1 {

class GenericLoginResultExtensions {
 public:
  // The player's toast for a created-order failure: RegionNotSupported and OrderAlreadyClaimed
  // show their texts for 4 s, everything else nothing. Always (false, "").
  static std::pair<bool, std::string> ShowUINotification(const Services::Accounts::Features::PurchaseAnswer& result,
                                                         const std::string& payment);
};

}  // namespace Korvane::Payment::V1
