// The store agent's history, product data and receipt refresh, its order records and our orders
// in the keychain, the GUID form of order ids, and the app-receipt helpers.
#include <algorithm>
#include <array>
#include <chrono>

#include "agent_hub/agents/pay_records.h"
#include "payment/agents/price_text.h"
#include "payment/agents/unity_iap_agent.h"
#include "platform/async/delay.h"
#include "platform/base/errors.h"
#include "platform/base/files.h"
#include "platform/base/guid.h"
#include "platform/base/log.h"
#include "platform/base/text.h"
#include "platform/crypto/base64.h"
#include "platform/engine/application.h"
#include "platform/engine/keychain.h"
#include "platform/json/json.h"

namespace Halvern::Agent {

using Platform::DateTime;
using Platform::Text::FormatIndexed;
namespace Purchasing = Platform::Purchasing;
namespace Json = Platform::Json;

namespace {

const char* TrueFalse(bool value) { return value ? "True" : "False"; }

// A member of a kept order as text: a JSON string as it is, null or absent as empty text.
std::string MemberText(const Json::Document& order, const char* name) {
  auto it = order.find(name);
  if (it == order.end() || it->is_null()) return {};
  // A dumped string would carry its quotes, and the comparison of ThirdPartyOrderId with a plain
  // transaction id would fail. Other values are dumped, so the number 42 becomes the text 42.
  return it->is_string() ? it->get<std::string>() : Json::Dump(*it);
}

using KeptOrders = Platform::OrderedMap<std::string, std::string>;

// The service's kept text as T; none when nothing is kept or the text is the JSON null. A text
// that does not read as T may still hold orders: it is logged (by the reason only) and moved
// aside before anything can replace it, and answers none. IOException when the kept text cannot
// be read at all, or cannot be moved aside: a read-modify-write then ends without writing.
template <typename T>
std::optional<T> ReadKept(const std::string& service) {
  // Loaded outside the try, so a failed read goes straight to the caller and is not mistaken for
  // damaged text, which would be moved aside.
  const std::string text = KorvaneKeychainHelper::Load(service);
  if (text.empty()) return std::nullopt;
  try {
    // Parsed as an optional so that a kept JSON null reads as none and does not count as damage.
    return Json::Parse<std::optional<T>>(text);
  } catch (const std::exception& error) {
    Platform::Log::Error("[中台] The keychain's " + service + " does not read, kept aside: " + error.what());
    // An exception thrown inside this handler is not caught by it but leaves ReadKept, which
    // carries the caller past its Save.
    KorvaneKeychainHelper::MoveAside(service);
    return std::nullopt;
  }
}

}  // namespace

// ---- history ----

Platform::Task<std::vector<ParamPay>> UnityIAPAgent::callGetHistoryOrders(const std::string&) {
  toLog("[中台] get ios iap history orders");
  // The list is a member that each restore appends to, so it is emptied first; otherwise a second
  // query would return the first one's orders again.
  resultOrderList.clear();
  recvHistoryOrderTask.emplace();
  // Taken before the restore starts, because with a receipt already on the device the restore
  // fills and completes this task within the call below.
  auto task = recvHistoryOrderTask->GetTask();
  RestorePurchases();
  return task;
}

// Takes the cheapest way that works: a receipt already on the device is evaluated at once, and
// only without one is Apple asked to restore transactions. Both ways end in AlreadyHasAppReceipt,
// which gathers the orders and completes the waiting task.
void UnityIAPAgent::RestorePurchases() {
  if (!Inited()) {
    toLog("[中台] IAP RestorePurchases FAIL. Not initialized.");
    return;
  }
  const auto platform = Platform::Application::RunningPlatform();
  if (platform != Platform::RuntimePlatform::IPhone && platform != Platform::RuntimePlatform::MacOS) {
    toLog(std::string("[中台] IAP RestorePurchases FAIL. Not supported on this platform. Current = ") +
          Platform::ToString(platform));
    return;
  }
  const std::string receipt = GetAppReceipt();
  if (!receipt.empty()) {
    toLog("[中台] 已经获取到了appReceipt，尝试直接使用，不调用RestoreTransactions接口！");
    AlreadyHasAppReceipt(receipt);
    return;
  }
  auto apple = Apple();
  if (!apple) return;
  // The answer may arrive after the agent has been destroyed, so the callback holds it weakly.
  // IsAlive() is checked as well, since an agent that has ended may still be owned by somebody.
  apple->RestoreTransactions([weak = std::weak_ptr<UnityIAPAgent>(Self<UnityIAPAgent>())](bool success) {
    toLog(std::string("[中台] 调用Apple恢复订单接口结束：") + TrueFalse(success));
    auto self = weak.lock();
    if (!self || !self->IsAlive()) return;
    if (!success) {
      toLog("[中台] 调用苹果IAP Restore 失败！无法返回历史订单，请稍后重试！");
      return;
    }
    // The receipt was empty when the restore began, so it is read again now that Apple has
    // answered.
    self->AlreadyHasAppReceipt(self->GetAppReceipt());
  });
}

// Goes through the store's products and not the receipt's entries, so a product yields at most one
// order, taken from its newest purchase. Orders kept in the keychain follow, and then the task
// that callGetHistoryOrders handed out is completed.
void UnityIAPAgent::AlreadyHasAppReceipt(const std::string& appReceipt) {
  try {
    // An empty or undecodable receipt gives none. No product then finds an entry, and the result
    // consists of the kept orders alone.
    const std::optional<AppleReceipt> receipt = getAppleReceiptFromBase64String(appReceipt);
    const std::optional<AppleOrderRecordList> records = GetOrderRecord();
    for (const auto& product : _storeController ? _storeController->AllProducts() : std::vector<Product>{}) {
      const std::string& id = product.definition.id;
      // True for a product without entries as well, so the check of entry below is still needed to
      // skip those.
      if (!isValidPurchaseState(receipt, id)) continue;
      const auto entry = GetAppleInAppPurchaseReceiptByProductId(receipt, id);
      if (!entry) continue;
      ParamPay pay{.productId = id};
      // A restored non-consumable can carry a new transaction id, so its original id and date
      // identify the purchase. A consumable is identified by its own transaction.
      switch (static_cast<AppleStoreProductType>(entry->productType)) {
        case AppleStoreProductType::Consumable:
          pay.channelOrderId = entry->transactionID;
          pay.dateTimeOffset = entry->purchaseDate;
          break;
        case AppleStoreProductType::NonConsumable:
          pay.channelOrderId = entry->originalTransactionIdentifier;
          pay.dateTimeOffset = entry->originalPurchaseDate;
          break;
        default:
          pay.channelOrderId = entry->transactionID;
          break;
      }
      pay.extra = OriginalTransactionExtra(pay.channelOrderId);
      pay.purchaseToken = pay.extra;
      toLog("[中台] 打印原生商品的Extra：" + pay.extra);
      if (records) {
        try {
          // Records stamped with a different transaction are taken out first; otherwise a later
          // purchase could be credited to an order that has already been handed over.
          const std::string guid = GetOrderId(MatchableBy(*records, pay.channelOrderId), id, pay.dateTimeOffset);
          if (!guid.empty()) {
            // A GUID that does not parse throws a FormatException. It is caught for this product
            // alone, which goes on with an empty order id.
            pay.orderId = UUIDToString(guid);
            toLog("[中台]Restore Parse UUID to OrderId Success orderid:" + pay.orderId + " productid:" +
                  entry->productID + " OriginalTransactionId:" + pay.channelOrderId);
          }
        } catch (const Platform::FormatException&) {
          toLog("[中台] Restore Parse UUID to OrderId Fail ");
        }
      }
      // A consumable that matches no order is left out of the history. Other product types are
      // returned even with an empty order id.
      if (entry->productType == static_cast<int>(AppleStoreProductType::Consumable) && pay.orderId.empty()) {
        toLog("[中台] 发现没有Korvane订单关联信息的新订单 类型消耗品 TransactionId" + pay.channelOrderId);
        continue;
      }
      resultOrderList.push_back(std::move(pay));
    }
    if (auto kept = GetKorvaneOrder(); kept && !kept->empty()) {
      toLog(FormatIndexed("[中台] 获取到的缓存的Korvane订单数据是{0}", {std::to_string(kept->size())}));
      for (auto& order : *kept) {
        toLog("[中台]缓存的Korvane订单 orderid:" + order.orderId + " transactionId:" + order.channelOrderId);
        resultOrderList.push_back(std::move(order));
      }
    }
    // TrySetResult returns false and does not throw when the task has already ended, for instance
    // if two restores finish for one query. The outcome is only logged.
    if (recvHistoryOrderTask) {
      auto task = recvHistoryOrderTask->GetTask();
      const bool completed = recvHistoryOrderTask->TrySetResult(resultOrderList);
      toLog(FormatIndexed(completed ? "[中台] 设置IAP获取历史订单的Task Complete成功，Complete:{0} ，Cancel:{1}"
                                    : "[中台] 设置IAP获取历史订单的Task Complete失败，可能已经Complete:{0}失败或者Cancel:{1}",
                          {TrueFalse(task.IsCompleted()), TrueFalse(task.IsCanceled())}));
    }
    toLog(FormatIndexed("[中台] 获取到的IAP原生订单汇总数量:{0}", {std::to_string(resultOrderList.size())}));
  } catch (const Purchasing::EmptyReceiptException&) {
    toLog("[中台] UnityIAP 空票据异常 当前Apple ID下未获取到任何票据，如非网络问题，则可能该Apple ID未在当前应用发生购买交易!");
  }
}

// ---- product data and receipt refresh ----

Platform::Task<UnityIAPAgent::MetaProducts> UnityIAPAgent::callGetMetaProductsInfo() {
  if (Inited()) return StoreProducts(std::nullopt);
  toLog("[中台] IAP callGetMetaProductsInfo FAIL. Not initialized.");
  // Two events race to complete this source: the end of the store's start and a fifteen-second
  // delay. The first decides and the later TrySetResult has no effect, so neither has to be
  // cancelled.
  Platform::TaskCompletionSource<bool> first;
  // True says that initTask has ended; its own result is not read here.
  if (initTask) initTask->GetTask().OnCompleted([first]() mutable { first.TrySetResult(true); });
  Platform::Delay(std::chrono::seconds(15)).OnCompleted([first]() mutable { first.TrySetResult(false); });
  return StoreProducts(first.GetTask());
}

// Static: an agent destroyed while the query waits leaves nothing behind that it reads.
Platform::Task<UnityIAPAgent::MetaProducts> UnityIAPAgent::StoreProducts(std::optional<Platform::Task<bool>> started) {
  // Without a task to wait for, nothing is awaited and the answer is built at once.
  if (started && !co_await *started) {
    toLog("[中台] IAP 初始化超时 获取本地化价格信息失败！");
    co_return MetaProducts{.isOk = false, .Data = std::vector<MetaProductInfo>{}};
  }
  std::vector<MetaProductInfo> products;
  const std::string separator = Config::DecimalSeparator();
  for (const auto& product : _storeController ? _storeController->AllProducts() : std::vector<Product>{}) {
    const auto& meta = product.metadata;
    toLog("[中台] ios原生商品信息 id:" + product.definition.id + " localizedPrice:" + meta.localizedPrice +
          " isoCurrencyCode:" + meta.isoCurrencyCode + " localizedPriceString:" + meta.localizedPriceString +
          " localizedTitle:" + meta.localizedTitle);
    std::string price = meta.localizedPrice;
    // Only the first point is replaced, so 4.99 becomes 4,99 where the separator is a comma, and a
    // price without a point stays as it is.
    if (auto point = price.find('.'); point != std::string::npos) price.replace(point, 1, separator);
    products.push_back({.id = product.definition.id, .price = price, .isoCurrencyCode = meta.isoCurrencyCode});
  }
  co_return MetaProducts{.isOk = true, .Data = std::move(products)};
}

void UnityIAPAgent::RefreshReceipt() {
  // Apple() is asked for only after the store has started; before that the pointer stays null and
  // the call ends in the error below.
  auto apple = Inited() ? Apple() : nullptr;
  if (!apple) {
    Platform::Log::Error(FormatIndexed("[中台] 调用RefreshReceipt 失败，当前还未Init:{0}", {"False"}));
    return;
  }
  apple->RefreshAppReceipt(
      [](const std::string&) {
        toLog("[中台] 刷新应用内票据成功！");
        // Also completes a start that is still being waited for. If initTask has already ended,
        // the try changes nothing.
        if (initTask) initTask->TrySetResult(Inited());
      },
      [] { Platform::Log::Error("[中台] 刷新应用内票据失败，可能是网络问题引起！"); });
}

std::string UnityIAPAgent::GetPurchasingHasPending(const std::string& productId) const {
  // Only Apple devices have the native probe.
  const auto platform = Platform::Application::RunningPlatform();
  if (platform != Platform::RuntimePlatform::IPhone && platform != Platform::RuntimePlatform::MacOS) return "0";
  auto apple = Apple();
  if (!apple) return "0";
  // The store may know the product under an id of its own, and the probe needs that one. Our id
  // serves as the fallback when there is no controller or the product is unknown to it.
  std::string storeId = productId;
  if (_storeController)
    if (auto product = _storeController->WithId(productId)) storeId = product->definition.storeSpecificId;
  const auto held = apple->HeldTransactionOf(storeId);
  return held ? "1," + held->storeProductId + "," + held->transactionId : "0";
}

// ---- order ids as GUIDs ----

std::string UnityIAPAgent::StringToUUID(const std::string& number) {
  auto value = Platform::Text::ParseInteger<int64_t>(number);
  if (!value) throw Platform::FormatException("The order id is not a 64-bit integer.");
  const auto bits = static_cast<uint64_t>(*value);
  auto byte = [&](int i) { return static_cast<uint8_t>(bits >> (8 * i)); };
  // Bytes 0-7 of the GUID value are the number's little-endian bytes; its text shows the first
  // three groups as little-endian integers.
  std::array<uint8_t, 16> text_order{byte(3), byte(2), byte(1), byte(0), byte(5), byte(4), byte(7), byte(6)};
  return Platform::Guid(text_order).ToString();
}

// Undoes the byte order of StringToUUID by reading the first eight bytes; the other eight are not
// looked at.
std::string UnityIAPAgent::UUIDToString(const std::string& guid) {
  auto parsed = Platform::Guid::Parse(guid);
  if (!parsed) throw Platform::FormatException("Unrecognized Guid format.");
  const auto& t = parsed->Bytes();
  const std::array<uint8_t, 8> value{t[3], t[2], t[1], t[0], t[5], t[4], t[7], t[6]};
  uint64_t bits = 0;
  // Starts with the highest byte, so each shift makes room for the next lower one.
  for (int i = 7; i >= 0; --i) bits = (bits << 8) | value[i];
  // The signed cast restores negative ids, which StringToUUID passes through as their two's
  // complement bits.
  return std::to_string(static_cast<int64_t>(bits));
}

// ---- order records ----

std::optional<UnityIAPAgent::AppleOrderRecordList> UnityIAPAgent::GetOrderRecord() const {
  try {
    return ReadKept<AppleOrderRecordList>(SERVER_NAME);
  } catch (const std::exception& error) {
    Platform::Log::Error(std::string("[中台] GetOrderRecord: ") + error.what());
    return std::nullopt;
  }
}

void UnityIAPAgent::SaveOrderItem(const std::string& productId, const OrderRecordItem& orderRecordItem) const {
  try {
    // The empty list stands in when nothing is kept or damaged text has been moved aside. A failed
    // read throws instead and skips the Save.
    AppleOrderRecordList records = ReadKept<AppleOrderRecordList>(SERVER_NAME).value_or(AppleOrderRecordList{});
    // Saving the same order again replaces its record, including any transaction stamp on it.
    records.DataDictionary[productId].insert_or_assign(orderRecordItem.OrderId, orderRecordItem);
    KorvaneKeychainHelper::Save(SERVER_NAME, Json::Write(records));
  } catch (const std::exception& error) {
    Platform::Log::Error(std::string("[中台] SaveOrderItem: the order records stay as they are: ") + error.what());
  }
}

void UnityIAPAgent::RemoveOrderItemByThirdOrderId(const std::string& thirdId) const {
  try {
    auto records = ReadKept<AppleOrderRecordList>(SERVER_NAME);
    if (!records) return;
    AppleOrderRecordList kept;
    // Remembers whether anything changed, so that an id without a record costs no keychain write.
    bool removed = false;
    for (const auto& [product, orders] : records->DataDictionary) {
      Platform::OrderedMap<std::string, OrderRecordItem> left;
      // An unstamped record has no transaction id, which compares unequal to any id, so orders
      // still under way are kept.
      for (const auto& [guid, item] : orders)
        if (item.TransActionId != thirdId) left.insert_or_assign(guid, item);
      // A product without records counts as a change too: it is not copied to kept, and the write
      // makes that last.
      removed = removed || left.size() != orders.size() || orders.empty();
      if (!left.empty()) kept.DataDictionary.insert_or_assign(product, std::move(left));
    }
    if (removed) KorvaneKeychainHelper::Save(SERVER_NAME, Json::Write(kept));
  } catch (const std::exception& error) {
    Platform::Log::Error(std::string("[中台] RemoveOrderItemByThirdOrderId: the order records stay as they are: ") +
                         error.what());
  }
}

// Ties an order's record to the store's transaction. The stamp is what
// RemoveOrderItemByThirdOrderId searches for and what stops MatchableBy from offering the record
// to other transactions. A missing record or an equal stamp ends the call without a write.
void UnityIAPAgent::StampOrderRecord(const std::string& productId, const std::string& guid,
                                     const std::string& transactionId) const {
  try {
    auto records = ReadKept<AppleOrderRecordList>(SERVER_NAME);
    if (!records) return;
    auto orders = records->DataDictionary.find(productId);
    if (orders == records->DataDictionary.end()) return;
    auto item = orders->second.find(guid);
    if (item == orders->second.end() || item->second.TransActionId == transactionId) return;
    item->second.TransActionId = transactionId;
    KorvaneKeychainHelper::Save(SERVER_NAME, Json::Write(*records));
  } catch (const std::exception& error) {
    Platform::Log::Error(std::string("[中台] StampOrderRecord: the order records stay as they are: ") + error.what());
  }
}

// Leaves the records that may belong to the given transaction: those without a stamp and those
// stamped with this very id. The list is taken by value, so its items can be moved out without
// touching the caller's records.
UnityIAPAgent::AppleOrderRecordList UnityIAPAgent::MatchableBy(AppleOrderRecordList records,
                                                               const std::string& transactionId) {
  AppleOrderRecordList matchable;
  for (auto& [product, orders] : records.DataDictionary) {
    auto& left = matchable.DataDictionary[product];
    for (auto& [guid, item] : orders)
      if (!item.TransActionId || *item.TransActionId == transactionId) left.insert_or_assign(guid, std::move(item));
  }
  return matchable;
}

// Answers the GUID of the latest order placed before the purchase, or empty text when none fits.
// The comparison is strict on both sides: with orders at 9:00 and 9:30 and a purchase at exactly
// 9:30, the 9:00 order is chosen.
std::string UnityIAPAgent::GetOrderId(const std::optional<AppleOrderRecordList>& appleOrderRecordList,
                                      const std::string& productId, const DateTime& dateTimeOffset) const {
  std::string answer;
  DateTime best;  // the earliest representable time
  if (!appleOrderRecordList) {
    Platform::Log::Error("[中台] AppleIAP GetAppleOrderRecordList NullReferenceException: no order records.");
    return answer;
  }
  auto orders = appleOrderRecordList->DataDictionary.find(productId);
  if (orders == appleOrderRecordList->DataDictionary.end()) return answer;
  toLog(FormatIndexed("[中台] 从下单记录中获取到ProductId:{0}的订单记录数量:{1}",
                      {productId, std::to_string(orders->second.size())}));
  for (const auto& [guid, item] : orders->second) {
    // A record kept with an offset goes through AsUtcReading before it is compared; one at offset
    // zero is compared as it stands.
    const DateTime time = item.DateTimeOffset.OffsetMinutes() != 0 ? AsUtcReading(item.DateTimeOffset) : item.DateTimeOffset;
    if (time.UtcTicks() < dateTimeOffset.UtcTicks() && time.UtcTicks() > best.UtcTicks()) {
      answer = guid;
      best = item.DateTimeOffset;
      toLog("[中台] 商品ID:" + productId + "的Korvane订单关联关系更新为:" + guid);
    }
  }
  return answer;
}

// Follows the choice of id and date in AlreadyHasAppReceipt for consumables and non-consumables.
// Other types give an empty id and the current time, so callers have to expect an empty id.
std::pair<std::string, DateTime> UnityIAPAgent::TransactionOf(const AppleInAppPurchaseReceipt& entry) {
  switch (static_cast<AppleStoreProductType>(entry.productType)) {
    case AppleStoreProductType::NonConsumable: return {entry.originalTransactionIdentifier, entry.originalPurchaseDate};
    case AppleStoreProductType::Consumable: return {entry.transactionID, entry.purchaseDate};
    default: return {std::string(), DateTime::Now()};
  }
}

// ---- our orders ----

void UnityIAPAgent::callSaveOrder2KeyChain(const std::vector<CacheOrderInfo>& orders) {
  try {
    KeptOrders kept = ReadKept<KeptOrders>(SERVER_NAME_KORVANE_ORDER).value_or(KeptOrders{});
    for (const auto& order : orders) {
      // The order id is the key, so orders without one would overwrite each other.
      if (order.OrderId.empty()) continue;
      Json::Document document = Json::ToDocument(order);
      document["PurchaseToken"] = nullptr;  // a token is never kept
      // Each value is JSON text inside the outer JSON, which is why the readers below parse once
      // more for each order.
      kept.insert_or_assign(order.OrderId, Json::Dump(document));
    }
    // Not through KorvaneKeychainHelper::Save, which only logs: the restore closes these
    // purchases in the store once they are kept, so it must learn that they were not.
    Platform::Keychain::Save(SERVER_NAME_KORVANE_ORDER, Json::Write(kept));
  } catch (const std::exception& error) {
    Platform::Log::Error(std::string("[中台] callSaveOrder2KeyChain: ") + error.what());
    throw;
  }
}

void UnityIAPAgent::RemoveOrderFromPendingKeychain(const std::string& thirdId) const {
  try {
    const auto kept = ReadKept<KeptOrders>(SERVER_NAME_KORVANE_ORDER);
    if (!kept) return;
    KeptOrders left;
    for (const auto& [orderId, value] : *kept) {
      // An order that does not parse ends the whole removal before the write, so the kept text
      // stays unchanged.
      const Json::Document order = Json::ParseDocument(value);
      if (MemberText(order, "ThirdPartyOrderId") == thirdId) {
        toLog("[中台] 缓存的Korvane订单中发现thirdId一致的订单，thirdId:" + thirdId + " orderid:" + MemberText(order, "OrderId"));
        continue;
      }
      left.insert_or_assign(orderId, value);
    }
    // Sizes differ only if a matching order was left out; otherwise the keychain is not written.
    if (left.size() != kept->size()) KorvaneKeychainHelper::Save(SERVER_NAME_KORVANE_ORDER, Json::Write(left));
  } catch (const std::exception& error) {
    Platform::Log::Error(std::string("[中台] RemoveOrderFromPendingKeychain: ") + error.what());
  }
}

// Turns the kept orders back into payments for the restore. One order that is no object or has no
// readable creation time makes the whole answer none; the kept text itself is not changed.
std::optional<std::vector<ParamPay>> UnityIAPAgent::GetKorvaneOrder() const {
  try {
    const auto kept = ReadKept<KeptOrders>(SERVER_NAME_KORVANE_ORDER);
    if (!kept) {
      toLog("[中台] 获取到的Korvane订单缓存json为空");
      return std::nullopt;
    }
    std::vector<ParamPay> orders;
    for (const auto& [orderId, value] : *kept) {
      // The kept extra doubles as the purchase token the claim sends: it stays out of the log.
      toLog("[中台] 打印缓存的订单json: orderid:" + orderId);
      const Json::Document order = Json::ParseDocument(value);
      if (!order.is_object()) throw Platform::JsonSerializationException("A kept order is no JSON object.");
      auto created = DateTime::ParseIso8601(MemberText(order, "Created_at"));
      if (!created) throw Platform::FormatException("A kept order has no readable Created_at.");
      // The token was set to null when the order was kept, so purchaseToken is filled from Extra.
      ParamPay pay{.orderId = orderId, .productId = MemberText(order, "ProductId"),
                   .purchaseToken = MemberText(order, "Extra"), .channelOrderId = MemberText(order, "ThirdPartyOrderId"),
                   .extra = MemberText(order, "Extra"), .dateTimeOffset = *created};
      toLog("[中台] 获取到的缓存Korvane订单 orderId：" + pay.orderId + " productId:" + pay.productId +
            " channelOrderId:" + pay.channelOrderId);
      orders.push_back(std::move(pay));
    }
    return orders;
  } catch (const std::exception& error) {
    Platform::Log::Error(std::string("[中台] GetKorvaneOrder: ") + error.what());
    return std::nullopt;
  }
}

// ---- the app receipt ----

std::string UnityIAPAgent::GetAppReceipt() const {
  return Purchasing::StoreConfiguration::For(Purchasing::StoreModule::Default()).Apple()->appReceipt();
}

// Empty text, text that is not Base64 and bytes that the parser rejects all answer none, so
// callers treat a bad receipt like one without purchases.
std::optional<UnityIAPAgent::AppleReceipt> UnityIAPAgent::getAppleReceiptFromBase64String(const std::string& receipt) const {
  if (receipt.empty()) return std::nullopt;
  try {
    auto bytes = Platform::Crypto::Base64Decode(receipt);
    if (!bytes) return std::nullopt;
    return Purchasing::ReceiptParser::Parse(*bytes);
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

namespace {

// The id's entries, newest purchase first; empty for an absent receipt.
std::vector<UnityIAPAgent::AppleInAppPurchaseReceipt> EntriesOf(const std::optional<UnityIAPAgent::AppleReceipt>& receipt,
                                                                 const std::string& id) {
  std::vector<UnityIAPAgent::AppleInAppPurchaseReceipt> entries;
  if (!receipt) return entries;
  for (const auto& entry : receipt->inAppPurchaseReceipts)
    if (entry.productID == id) entries.push_back(entry);
  // Stable, so entries with the same purchase time keep the receipt's order. The comparison has to
  // stay strict, since std::stable_sort requires that equal elements compare false both ways.
  std::stable_sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
    return a.purchaseDate.UtcTicks() > b.purchaseDate.UtcTicks();
  });
  return entries;
}

// The type is checked first, so other products are not asked for an expiry. Only a definite True
// counts as expired; any other state leaves the entry usable.
bool ExpiredSubscription(const UnityIAPAgent::AppleInAppPurchaseReceipt& entry) {
  return entry.productType == static_cast<int>(UnityIAPAgent::AppleStoreProductType::AutoRenewingSubscription) &&
         Purchasing::IsExpired(entry, DateTime::UtcNow()) == Purchasing::ExpiryState::True;
}

}  // namespace

std::optional<UnityIAPAgent::AppleInAppPurchaseReceipt> UnityIAPAgent::GetAppleInAppPurchaseReceiptByProductId(
    const std::optional<AppleReceipt>& appleReceipt, const std::string& productId) const {
  auto entries = EntriesOf(appleReceipt, productId);
  // The newest entry alone decides: if that one has expired, older ones are not tried.
  if (entries.empty() || ExpiredSubscription(entries.front())) return std::nullopt;
  return entries.front();
}

// Says that the product is not an expired subscription, not that it was bought: a product without
// entries is valid too.
bool UnityIAPAgent::isValidPurchaseState(const std::optional<AppleReceipt>& appleReceipt, const std::string& id) const {
  auto entries = EntriesOf(appleReceipt, id);
  return entries.empty() || !ExpiredSubscription(entries.front());
}

}  // namespace Halvern::Agent

// ---- the keychain ----

void KorvaneKeychainHelper::Save(const std::string& service, const std::string& data) {
  try {
    Platform::Keychain::Save(service, data);
  } catch (const std::exception& error) {
    Platform::Log::Error("KorvaneKeychainHelper.Save " + service + ": " + error.what());
  }
}

// Unlike Save, this lets exceptions through: ReadKept depends on them to keep a failed read apart
// from an empty keychain.
std::string KorvaneKeychainHelper::Load(const std::string& service) { return Platform::Keychain::Load(service); }

void KorvaneKeychainHelper::MoveAside(const std::string& service) {
  // Without a keychain there is nothing to move, so the call returns quietly.
  if (!Platform::Keychain::Available()) return;
  // Not caught here, so a failed move reaches the code that wanted to write and stops it from
  // replacing the damaged text.
  const std::string aside = Platform::Files::MoveAside(Platform::Keychain::PathOf(service));
  Platform::Log::Error("KorvaneKeychainHelper " + service + " moved aside to " + aside);
}
