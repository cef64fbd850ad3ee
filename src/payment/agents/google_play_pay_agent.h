// The Google Play channel's pay agent. It forwards purchases and product requests to its Java
// twin as the generic agent does; on top of that:
//
// - Pay callbacks are JSON objects {"orderId", "productId", "purchaseToken", "channelOrderId",
//   "extra"}. A success without an order id is a purchase the store holds for an order of
//   another account: it is reported as a failure whose extra is the PurchaseFailDetail
//   {"Reason": "Has A Legacy Order Need To Band!", "ErrorCode": 10001}.
// - Product details: the twin answers a product request with batches of store records, the
//   last one closed by a record with isFinish. The products go into the store product list
//   (StoreManagerIAP, replaced in place by id); the last batch answers the pending product
//   query with the MetaProductInfo of every requested product the list holds, in request
//   order. Once that happened, a query answers at once (without localizedPrice). The pending
//   query is one for the whole class; a new one replaces it and the replaced task is never
//   answered; recvSdkNotInit fails it.
// - History: a fetch starts only when the twin's field "hasSendPurchaseFinish" reads true (the
//   twin has nothing left to send): the twin is asked to restore every unconsumed purchase and
//   sends them in batches, with an end record {"orderId": "-1", "extra": "<count>"} among them.
//   The fetch's task starts once as many orders arrived as the end record announced; it
//   completes with the fetch's orders on a pool thread, after the callback returned (an awaiter
//   on the main thread resumes there). Every fetch waits for its own end record. A request
//   while the twin is still sending returns the task under way; the agent is made with one, so
//   orders the twin sends before any request are answered to the first request too.
// - The pending-order cache: orders kept for later confirmation (callSaveOrder2KeyChain) in the
//   file "OCahce.txt" of the persistent data path, DES-encrypted JSON in Base64 under the key
//   CryptSettings::PendingOrderKey. The cache holds purchase tokens: it is written mode 0600 and
//   replaced atomically, so a crash mid-write leaves the old cache or the new one. They are
//   purchases of another account's orders that the restore kept before it consumed them: every
//   history answers them after the twin's orders (but those the twin still holds), so the
//   owning account claims them on this device. Confirming or consuming a channel order removes
//   its entries; callConfirmKeptPurchase keeps them. A cache that does not decrypt counts as
//   none and is first moved aside; one that cannot be read at all is never written over.
//
// No log line holds a purchase token or a store receipt. Main thread only, but for the
// history task's completion.
#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "agent_hub/agents/android_pay_agent.h"
#include "agent_hub/agents/sdk_restore.h"
#include "platform/json/record.h"

namespace Halvern::Agent {

class GooglePlayPayAgent : public AndroidPayAgent, public ISdkRestore {
 public:
  using AndroidPayAgent::callRequestProductInfo;
  using MetaProducts = IResult<std::vector<MetaProductInfo>>;

  static constexpr const char* kOrderCacheFile = "OCahce.txt";
  // The module log of the product records.
  static constexpr const char* kLogModule = "GooglePlayPayAgent";

  // The store's data of a product, as the twin sends it.
  struct GoogleSkuMeta {
    std::string localizedPriceString{};
    std::string localizedTitle{};
    std::string isoCurrencyCode{};
    std::string localizedDescription{};
    double localizedPrice = 0;  // a decimal number; taken in hundredths by its shortest text
  };
  // One product record of the twin; the one with isFinish closes the product details.
  struct GoogleSkuInfo {
    std::string id{};
    std::string skuType{};
    std::optional<GoogleSkuMeta> metadata{};
    bool availableToPurchase = false;
    std::string transactionID{};  // secret: never logged
    std::string receipt{};        // secret: never logged
    bool isFinish = false;
  };
  // The pending-order cache document.
  struct OrderCaches {
    std::vector<CacheOrderInfo> orderList{};
  };

  GooglePlayPayAgent();

  // ---- purchases ----
  // "callConfirmPaySuccess", then the id's entries leave the pending-order cache.
  void callConfirmPaySuccess(const std::string& thirdPartyOrderId) override;
  // The same as callConfirmPaySuccess.
  void callConsumeChannelOrder(const std::string& thirdOrderId) override;
  // The twin's "callConfirmPaySuccess" only: the id's entries stay in the cache.
  void callConfirmKeptPurchase(const std::string& thirdPartyOrderId) override;
  // A success without an order id is reported as the failure above.
  void recvPaySuccess(const std::string& text) override;
  // The callback's JSON object: each member's text (a string's value, any other value's JSON
  // text; absent or null: empty). Empty or unreadable text gives no record (logged without it).
  std::optional<ParamPay> ConvertArgToPurchaseInfo(const std::string& text) override;

  // ---- product details ----
  Platform::Task<MetaProducts> callGetMetaProductsInfo() override;
  void recvProductInfoSuccess(const std::string& text) override;
  // Billing is not available: a pending product query answers isOk false with no products.
  void recvSdkNotInit(const std::string& text);
  bool callHasFetchProductFinish() const { return hasFetchProductFinish; }

  // ---- history ----
  Platform::Task<std::vector<ParamPay>> callGetHistoryOrders(const std::string& extra) override;
  void recvHistoryOrders(const std::string& text) override;
  // The twin's field "hasSendPurchaseFinish"; false while unlinked.
  bool callHasFetchPurchaseFinish() const;
  void callSetHasFetchPurchaseFinish(bool finished) const;

  // ---- ISdkRestore ----
  // "callRestoreAllUnConsumeProducts" with extra.
  void callRestoreAllUnConsumeProducts(const std::string& extra) override;
  void callRestoreOrder(const ParamPay& order) override;

  // ---- the player, for the twin (the game logic calls these) ----
  void callSetTolvarUserId(const std::string& userId);
  void callSetTolvarPlayerId(const std::string& playerId);

  // ---- the pending-order cache ----
  // Adds the orders and saves; an order the cache holds already (the same channel order and
  // order id) is replaced, so keeping a purchase again does not grow the cache. IOException when
  // the cache cannot be read or written (the file is then as it was).
  void callSaveOrder2KeyChain(const std::vector<CacheOrderInfo>& orders) override;
  // The cache; none when the file is missing, empty or unreadable (logged). A text that does
  // not decrypt or read is moved aside ("OCahce.txt.unreadable"), so no save replaces it.
  std::optional<OrderCaches> LoadOrderCaches();
  // Replaces the cache file with cache; IOException when it cannot.
  void SaveOrderCache(const OrderCaches& cache);
  // Removes every entry of that channel order id; saves only when one was removed. A cache
  // that cannot be read is logged and left as it is.
  void RemoveOrderFromPendingKeychain(const std::string& thirdId);

  bool hasFetchProductFinish = false;
  // Orders announced by the current fetch's end record; none announced yet: the largest int32.
  int32_t needWaitPurchaseCount = std::numeric_limits<int32_t>::max();
  // Orders received in the current fetch.
  int32_t currentWait = 0;
  // Orders of the current fetch.
  std::vector<ParamPay> resultOrderList{};
  // The cache file's path, set at each load and save.
  std::string GameConfigPath{};

 private:
  struct PendingHistory;
  std::string OrderCachePath();
  // The cache as LoadOrderCaches reads it, but IOException when the file is there and cannot be
  // read, or cannot be moved aside: a change then ends without writing.
  std::optional<OrderCaches> ReadOrderCache();
  // The meta list of the stored requests, in their order, from the store product list.
  std::vector<MetaProductInfo> MetaList(bool withLocalizedPrice) const;
  // Reads the orders of one history answer; false when the answer fails.
  bool ReadHistoryAnswer(const std::string& text);
  // Appends the cache's orders that the fetch does not hold to resultOrderList.
  void AddKeptOrders();
  void ConfirmChannelOrder(const std::string& thirdPartyOrderId);

  std::shared_ptr<PendingHistory> recvHistoryOrderTask;
};

JSON_RECORD(GooglePlayPayAgent::GoogleSkuMeta, localizedPriceString, localizedTitle, isoCurrencyCode,
            localizedDescription, localizedPrice);
JSON_RECORD(GooglePlayPayAgent::GoogleSkuInfo, id, skuType, metadata, availableToPurchase, transactionID, receipt,
            isFinish);
JSON_RECORD(GooglePlayPayAgent::OrderCaches, orderList);

}  // namespace Halvern::Agent
