// The pay agent that sells through the device's in-app purchase store (platform/purchasing)
// instead of a Java twin: the App Store on Apple devices. It makes no bridge call; everything it
// learns comes from the store, which calls it back as its listener.
//
//   agent->callRequestProductInfo(requests);   // starts the store with the SKUs' products
//   agent->callPrePayInfo(info);               // Cancel with a reason while the store cannot sell
//   agent->callPay("42", "gem_60", ...);       // later: onPay Success {orderId "42", channel id}
//   ... the payment feature claims order 42 ...
//   agent->callConfirmPaySuccess(channelOrderId);   // only now the store purchase closes
//
// What is particular to it:
// - Our order id (a 64-bit number) travels through the store as a GUID (StringToUUID): as the
//   purchase payload and as the store's application user name, read back from the purchase.
// - A product is blocked for 200,000 ms after a purchase of it started that the store has not
//   answered (the pending-product state, kept in persistent/"productstate").
// - A purchase that comes back without its order id (an old or interrupted transaction) is
//   matched to the latest order the agent started for that product before the store's purchase
//   time (order records in the keychain, "UnityIAPOrderRecord"). A record ends with its
//   purchase: the store's hand-over stamps it with the transaction (TransActionId), and no other
//   transaction is matched to it then; the transaction's confirm removes it. Records of
//   purchases the store never completed stay, for a transaction that may still come back.
// - A purchase the store hands over is never completed there: it stays open until the payment
//   feature has claimed the order and calls callConfirmPaySuccess; a failed one (but a user
//   cancellation) is confirmed at once so the store does not offer it again.
// - History orders come from the app receipt plus our orders kept in the keychain
//   ("KorvaneOrderRecord", written by callSaveOrder2KeyChain, never with a purchase token): the
//   purchases of other accounts' orders that a restore closed in the store (callConfirmKeptPurchase
//   keeps them), until a confirm of their transaction.
//
// Outcomes reach the payment feature through the hub's onPay: Success when the store hands a
// purchase over (but one whose payment the store still holds as pending, which stays open with
// no report), Fail for every store failure, user cancellation included (extra: the purchase's
// receipt), and Fail with a PurchaseFailDetail (extra) for a purchase that cannot start: store
// not ready, product not offered or still pending, an order id that is no 64-bit number, an
// order extra that is no JSON object. Cancel and Unknown are never raised.
//
// Receipts and purchase tokens never reach a log. The keychain exists on Apple devices only
// (Platform::Keychain): elsewhere its reads see nothing and its writes are lost, and the agent
// still builds what it would store.
//
// Main thread only, like every store callback; the product-data query awaits the store's start
// (at most 15 s) and resumes on the caller's thread.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "agent_hub/agents/base_pay_agent.h"
#include "agent_hub/agents/sdk_restore.h"
#include "payment/agents/product_info_iap.h"
#include "platform/json/ordered_map.h"
#include "platform/json/record.h"
#include "platform/purchasing/receipt.h"
#include "platform/purchasing/store.h"

namespace Halvern::Agent {

class UnityIAPAgent : public BasePayAgent, public ISdkRestore, public Platform::Purchasing::StoreListener {
 public:
  using Product = Platform::Purchasing::Product;
  using AppleReceipt = Platform::Purchasing::AppleReceipt;
  using AppleInAppPurchaseReceipt = Platform::Purchasing::InAppPurchaseReceipt;
  using MetaProducts = IResult<std::vector<MetaProductInfo>>;
  using BasePayAgent::callRequestProductInfo;

  // Keychain services of the order records and of our orders.
  static constexpr const char* SERVER_NAME = "UnityIAPOrderRecord";
  static constexpr const char* SERVER_NAME_KORVANE_ORDER = "KorvaneOrderRecord";
  // The store's payment still waits for approval when a receipt holds this.
  static constexpr std::string_view kPendingReceiptMarker = R"(purchaseState\\\":4)";
  // The ErrorCode of the PurchaseFailDetail a purchase that cannot start reports.
  static constexpr int32_t kStoreNotReady = 10201;
  static constexpr int32_t kProductNotOffered = 10202;
  static constexpr int32_t kProductPending = 10203;
  static constexpr int32_t kOrderIdUnreadable = 10204;
  static constexpr int32_t kExtraUnreadable = 10205;

  // An order the agent started: the order id as GUID text and when it started.
  struct OrderRecordItem {
    std::string OrderId{};
    std::optional<std::string> TransActionId{};  // the store transaction it was handed over with
    Platform::DateTime DateTimeOffset{};
  };
  // Product id -> (order GUID text -> record).
  struct AppleOrderRecordList {
    Platform::OrderedMap<std::string, Platform::OrderedMap<std::string, OrderRecordItem>> DataDictionary{};
  };
  // A receipt entry's product type, as the receipt numbers it.
  enum class AppleStoreProductType : int32_t {
    NonConsumable = 0, Consumable = 1, NonRenewingSubscription = 2, AutoRenewingSubscription = 3,
  };

  // ---- fields ----
  // The open answer of callGetHistoryOrders; a new one per request.
  std::optional<Platform::TaskCompletionSource<std::vector<ParamPay>>> recvHistoryOrderTask;
  // The history orders being collected.
  std::vector<ParamPay> resultOrderList{};
  // Set when the store reports that it failed to start; cleared when a purchase retries it.
  bool _initFail = false;
  // How long a started purchase blocks its product, in milliseconds.
  int32_t _expireTime = 200000;
  // Product id -> when its last purchase not yet answered by the store started.
  Platform::OrderedMap<std::string, Platform::DateTime> pendingProductList{};
  // persistent/"productstate".
  std::string PRODUCT_STATE_CACHE_PATH{};
  // Store transaction id -> the purchase that waits for its confirmation. Memory only.
  std::map<std::string, Product> _pendingProductsCache{};

  // ---- class-wide: the store once started ----
  // Completed (with Inited) by the store's start or a successful receipt refresh.
  inline static std::optional<Platform::TaskCompletionSource<bool>> initTask;
  inline static std::shared_ptr<Platform::Purchasing::StoreController> _storeController;
  inline static std::shared_ptr<Platform::Purchasing::ExtensionProvider> _storeExtensionProvider;
  // The controller and the extension provider are both set.
  static bool Inited();

  UnityIAPAgent();

  // ---- the pay agent contract ----
  // Logs, stores the request and starts the store (recvInitProductInfos).
  void callRequestProductInfo(const std::vector<ProductRequestInfo>& requestInfos) override;
  // Starts the store with the stored products, unless none are stored or it is started.
  void recvInitProductInfos(const std::string& text) override;
  // Completed at once: Cancel with a reason while the store cannot sell the SKU's product;
  // Select, with {"ParamPay": ...} naming the order of an unfinished store transaction of the
  // product when the native store still holds one.
  Platform::Task<PrePayResult> callPrePayInfo(const PrePayExtraInfo& info) override;
  // Purchase(StringToUUID(orderId), product, extra); the price is not used.
  void callPay(const std::string& orderId, const std::string& productId, const std::string& productName,
               int32_t price, const std::string& extra) override;
  // Closes the store purchase of that transaction id and forgets its records.
  void callConfirmPaySuccess(const std::string& thirdPartyOrderId) override;
  // Closes the store purchase as callConfirmPaySuccess does; its kept order and its order
  // record stay, for the account that owns the order.
  void callConfirmKeptPurchase(const std::string& thirdPartyOrderId) override;
  // "orderId;productId": nothing else is filled.
  std::optional<ParamPay> ConvertArgToPurchaseInfo(const std::string& text) override;
  // Restores the store's purchases; the task completes with the receipt's and the keychain's
  // orders, or stays open when the store cannot answer (not started, not an Apple device, a
  // failed restore, an empty receipt).
  Platform::Task<std::vector<ParamPay>> callGetHistoryOrders(const std::string& extra) override;
  // The store's products with their prices; isOk false with no products when the store has not
  // started within 15 s.
  Platform::Task<MetaProducts> callGetMetaProductsInfo() override;
  // Keeps our orders in the keychain, each without its purchase token. IOException when they
  // could not be kept (logged; the keychain is as it was).
  void callSaveOrder2KeyChain(const std::vector<CacheOrderInfo>& orders) override;

  // ---- the store's listener ----
  void OnInitializeFailed(Platform::Purchasing::InitFailureReason reason) override;
  // Always Pending: the purchase closes with callConfirmPaySuccess.
  Platform::Purchasing::ProcessingResult ProcessPurchase(const Product& purchase) override;
  void OnPurchaseFailed(const Product& product, Platform::Purchasing::PurchaseFailureReason reason) override;
  void OnInitialized(std::shared_ptr<Platform::Purchasing::StoreController> controller,
                     std::shared_ptr<Platform::Purchasing::ExtensionProvider> extensions) override;
  void OnInitializeFailed(Platform::Purchasing::InitFailureReason reason, const std::string& message) override;

  // ---- ISdkRestore ----
  void callRestoreAllUnConsumeProducts(const std::string& extra) override;
  void callRestoreOrder(const ParamPay& paramPay) override;

  // ---- the agent's own operations ----
  // Starts the store purchase of productInfo.id with orderId (GUID text) as payload.
  void Purchase(const std::string& orderId, const Config::ProductInfoIAP& productInfo, const std::string& extra);
  void RestorePurchases();
  // Collects the history orders from the app receipt and the keychain, then answers the open
  // history request.
  void AlreadyHasAppReceipt(const std::string& appReceipt);
  void RefreshReceipt();
  // "1,<native product id>,<native transaction id>" when the native store still holds an
  // unfinished transaction of the product; else "0" (always on Android).
  std::string GetPurchasingHasPending(const std::string& productId) const;
  bool IsiOSVersionLessThan13() const { return false; }

  // ---- order ids as GUIDs ----
  // The order id (decimal text of a signed 64-bit integer) as the GUID whose bytes 0-7 are its
  // little-endian bytes and 8-15 zero: 1 -> "00000001-0000-0000-0000-000000000000".
  // FormatException for anything else.
  static std::string StringToUUID(const std::string& number);
  // The reverse; bytes 8-15 are ignored. Takes any form the GUID reader takes;
  // FormatException for a text that is no GUID.
  static std::string UUIDToString(const std::string& guid);

  // ---- order records and our orders, in the keychain ----
  // None for an empty keychain or a text that holds no list; a text that is there but does not
  // read is logged and moved aside (KorvaneKeychainHelper::MoveAside), never replaced. Each
  // change below reads the kept text first and, when it cannot be read, logs and changes nothing.
  std::optional<AppleOrderRecordList> GetOrderRecord() const;
  void SaveOrderItem(const std::string& productId, const OrderRecordItem& orderRecordItem) const;
  void RemoveOrderItemByThirdOrderId(const std::string& thirdId) const;
  // The GUID of the latest order started for the product strictly before dateTimeOffset (the
  // store's purchase time); empty when there is none.
  std::string GetOrderId(const std::optional<AppleOrderRecordList>& appleOrderRecordList, const std::string& productId,
                         const Platform::DateTime& dateTimeOffset) const;
  // Our kept orders as pay records; none when nothing is kept or any entry is unreadable.
  std::optional<std::vector<ParamPay>> GetKorvaneOrder() const;
  void RemoveOrderFromPendingKeychain(const std::string& thirdId) const;

  // ---- the app receipt ----
  std::string GetAppReceipt() const;
  std::optional<AppleReceipt> getAppleReceiptFromBase64String(const std::string& receipt) const;
  // The id's newest entry by purchase date; none when there is none or it is an expired
  // auto-renewing subscription.
  std::optional<AppleInAppPurchaseReceipt> GetAppleInAppPurchaseReceiptByProductId(
      const std::optional<AppleReceipt>& appleReceipt, const std::string& productId) const;
  // False only when the id's newest entry is an expired auto-renewing subscription.
  bool isValidPurchaseState(const std::optional<AppleReceipt>& appleReceipt, const std::string& id) const;

  // ---- the pending-product state ----
  void SaveProductStateToCache(const std::string& productid, const Platform::DateTime& dateTimeOffset);
  void RemoveProductStateFromCache(const std::string& productInfoID);
  // False while a purchase of the product started less than _expireTime before dateTimeOffset
  // (or after it).
  bool AvailableProductToPurchase(const std::string& productInfoID, const Platform::DateTime& dateTimeOffset) const;
  void LoadProductStateFromCache();

  // LogUtils::ShowLog("UnityIAP", msg).
  static void toLog(const std::string& msg);

 protected:
  void Init() override;

 private:
  // onPay Fail for a purchase that could not start, its reason in the extra.
  void ReportStartFailure(const std::string& orderId, const std::string& productId, int32_t code,
                          const std::string& reason);
  // Writes pendingProductList to the file; failures are logged. Nothing while a file that could
  // not be read stays in the way.
  void WriteProductState();
  // The held store purchase of that transaction is confirmed to the store and let go.
  void FinishInStore(const std::string& transactionId);
  // The pending state of the history order of that transaction ends.
  void ClearPendingOfHistoryOrder(const std::string& transactionId);
  // The product's record of the order (GUID text) is stamped with the store's transaction;
  // failures are logged.
  void StampOrderRecord(const std::string& productId, const std::string& guid, const std::string& transactionId) const;
  // The records without those stamped with another transaction than transactionId: an order
  // handed over once is never matched to a second transaction.
  static AppleOrderRecordList MatchableBy(AppleOrderRecordList records, const std::string& transactionId);
  // The same clock reading taken as UTC (18:00 at +08:00 becomes 18:00 at +00:00): order times
  // and order records are compared in this form.
  static Platform::DateTime AsUtcReading(const Platform::DateTime& time);
  // {"OriginalTransactionId": transactionId}, the extra of the agent's pay records.
  static std::string OriginalTransactionExtra(const std::string& transactionId);
  // The transaction id and the time by which a receipt entry is matched to its order.
  static std::pair<std::string, Platform::DateTime> TransactionOf(const AppleInAppPurchaseReceipt& entry);
  static Platform::Task<MetaProducts> StoreProducts(std::optional<Platform::Task<bool>> started);
  static std::shared_ptr<Platform::Purchasing::AppleExtensions> Apple();

  // Set when "productstate" could not be read nor moved aside: it is not written over.
  bool _productStateInTheWay = false;
};

JSON_RECORD(UnityIAPAgent::OrderRecordItem, OrderId, TransActionId, DateTimeOffset);
JSON_RECORD(UnityIAPAgent::AppleOrderRecordList, DataDictionary);

}  // namespace Halvern::Agent

// The keychain of the store agent's records (Platform::Keychain): Save does nothing and Load
// answers the empty text on devices without one.
class KorvaneKeychainHelper {
 public:
  // A failure is logged; the kept text stays as it was.
  static void Save(const std::string& service, const std::string& data);
  // The kept text, empty when none is kept; IOException when one is kept and cannot be read (it
  // is no "nothing kept": a read-modify-write must then leave it alone).
  static std::string Load(const std::string& service);
  // Moves a kept text that does not read out of the way of the next Save, to the service
  // "<service>.unreadable" (".unreadable.2"... when that one is taken; none is ever replaced).
  // IOException when it cannot.
  static void MoveAside(const std::string& service);
};
