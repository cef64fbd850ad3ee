/*
 * Sells products through the device's in-app purchase store and turns the store's callbacks into
 * pay results for the hub. A product request starts the store, OnInitialized keeps its two
 * class-wide handles, and Inited() gates the pre-pay and purchase paths on them. Purchase notes
 * the order in the pending-product file and in the keychain records, then hands the store the
 * order's GUID; ProcessPurchase or OnPurchaseFailed later reads it back, lifts the product's block
 * and reports to the hub. A purchase that was handed over waits in _pendingProductsCache, keyed by
 * store transaction, until a confirm call closes it. Product state must be loaded before the first
 * purchase, since each write replaces the whole file.
 */
#include "payment/agents/unity_iap_agent.h"

#include <filesystem>

#include "agent_hub/log/log_utils.h"
#include "agent_hub/util/file_util.h"
#include "platform/base/errors.h"
#include "platform/base/files.h"
#include "platform/base/log.h"
#include "platform/base/process_state.h"
#include "platform/base/text.h"
#include "platform/engine/application.h"
#include "platform/json/json.h"

namespace Halvern::Agent {

using Platform::DateTime;
using Platform::Text::FormatIndexed;
namespace Purchasing = Platform::Purchasing;

namespace {

const bool registered = Platform::ProcessState::Register(
    "payment.unity_iap_agent",
    [] {
      // These are static members, so they outlive a single agent; clearing both store handles
      // makes Inited() false again, and a later product request can start the store anew.
      UnityIAPAgent::initTask.reset();
      UnityIAPAgent::_storeController.reset();
      UnityIAPAgent::_storeExtensionProvider.reset();
    },
    Platform::ProcessState::kFeatures);

Purchasing::ProductType StoreTypeOf(BasePayAgent::ConsumeType type) {
  switch (type) {
    case BasePayAgent::ConsumeType::Consumable: return Purchasing::ProductType::Consumable;
    case BasePayAgent::ConsumeType::UnConsumable: return Purchasing::ProductType::NonConsumable;
    case BasePayAgent::ConsumeType::Subscription: return Purchasing::ProductType::Subscription;
  }
  // Reached only by a value outside the three enumerators, for instance one cast from an integer;
  // it is then sold as a consumable.
  return Purchasing::ProductType::Consumable;
}

// The server's order time: exactly "yyyy-MM-ddTHH:mm:ss" with none to seven fraction digits and
// a closing "Z", as UTC. Eight digits and anything else are not taken.
std::optional<DateTime> ParseServerOrderTime(std::string_view text) {
  constexpr size_t kBase = 19;  // yyyy-MM-ddTHH:mm:ss
  // With at least 20 characters ensured here, the fixed positions read below, up to index 18, are
  // inside the text.
  if (text.size() < kBase + 1 || text.back() != 'Z') return std::nullopt;
  auto digits = [&](size_t at, size_t n) -> std::optional<int> {
    // Signs are refused, so a field such as "-1" or "+1" does not pass as a two-digit number.
    return Platform::Text::ParseInteger<int>(text.substr(at, n), Platform::Text::Sign::None);
  };
  if (text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' || text[16] != ':') return std::nullopt;
  auto year = digits(0, 4), month = digits(5, 2), day = digits(8, 2);
  auto hour = digits(11, 2), minute = digits(14, 2), second = digits(17, 2);
  if (!year || !month || !day || !hour || !minute || !second) return std::nullopt;
  int64_t fraction_ticks = 0;
  // What lies between the seconds and the closing "Z": empty for "2024-01-02T03:04:05Z", ".25" for
  // "2024-01-02T03:04:05.25Z".
  const std::string_view rest = text.substr(kBase, text.size() - kBase - 1);
  if (!rest.empty()) {
    // The size counts the dot, so 2 to 8 characters mean one to seven digits; a lone "." is
    // refused.
    if (rest[0] != '.' || rest.size() < 2 || rest.size() > 8) return std::nullopt;
    const std::string_view fraction = rest.substr(1);
    auto value = Platform::Text::ParseInteger<int64_t>(fraction, Platform::Text::Sign::None);
    if (!value) return std::nullopt;
    fraction_ticks = *value;
    // Scales the digits to seven places, the resolution of a tick: "25" is read as 25 and
    // multiplied by ten five times, giving 2,500,000 ticks, a quarter of a second.
    for (size_t i = fraction.size(); i < 7; ++i) fraction_ticks *= 10;
  }
  try {
    // The digits were checked for form only; a month 13 or a day 31 in April is found out by the
    // constructor, whose exception becomes "not parsed" below.
    DateTime base(*year, *month, *day, *hour, *minute, *second);
    return base.Add(Platform::TimeSpan(fraction_ticks));
  } catch (const Platform::ArgumentOutOfRangeException&) {
    return std::nullopt;
  }
}

}  // namespace

// Keeps the clock digits and drops the offset, so the instant itself moves: 18:00 at +08:00 is
// 10:00 UTC, but the result is 18:00 UTC.
DateTime UnityIAPAgent::AsUtcReading(const DateTime& time) { return DateTime::FromTicks(time.Ticks(), 0); }

std::string UnityIAPAgent::OriginalTransactionExtra(const std::string& transactionId) {
  return Platform::Json::Dump(Platform::Json::Document{{"OriginalTransactionId", transactionId}});
}

UnityIAPAgent::UnityIAPAgent() { (void)registered; }

bool UnityIAPAgent::Inited() { return _storeController != nullptr && _storeExtensionProvider != nullptr; }

void UnityIAPAgent::toLog(const std::string& msg) { LogUtils::ShowLog("UnityIAP", msg); }

std::shared_ptr<Purchasing::AppleExtensions> UnityIAPAgent::Apple() {
  return _storeExtensionProvider ? _storeExtensionProvider->Apple() : nullptr;
}

// ---- set-up and the store's start ----

void UnityIAPAgent::Init() {
  LogUtils::SetLogEnbale("UnityIAP", true);
  // Must be set before the load on the next line, which reads from this path; later writes go to
  // the same one.
  PRODUCT_STATE_CACHE_PATH = (std::filesystem::path(Platform::Application::PersistentDataPath()) / "productstate").string();
  LoadProductStateFromCache();
  BasePayAgent::Init();
  // A fresh, open completion must exist before the store starts, because OnInitialized completes
  // it only when it is there.
  initTask.emplace();
  // The hub counts the agent ready now; the store comes up later.
  recvSdkInitSuccess("");
}

void UnityIAPAgent::callRequestProductInfo(const std::vector<ProductRequestInfo>& requestInfos) {
  toLog(FormatIndexed("[中台] callRequestProductInfo : {0}", {std::to_string(requestInfos.size())}));
  // Kept for three uses: configuring the store, finding the product of a SKU in callPrePayInfo,
  // and a restart from Purchase after a failed start. A later list replaces this one for the SKU
  // lookup even when the store is already up and is not configured again.
  _requestInfoCaches = requestInfos;
  recvInitProductInfos("");
}

void UnityIAPAgent::recvInitProductInfos(const std::string&) {
  if (!_requestInfoCaches || Inited()) return;
  toLog(FormatIndexed("[中台] recvInitProductInfos {0}", {std::to_string(_requestInfoCaches->size())}));
  auto configuration = Purchasing::StoreConfiguration::For(Purchasing::StoreModule::Default());
  for (const auto& request : *_requestInfoCaches) configuration.AddProduct(request.id, StoreTypeOf(request.consumeType));
  // Nothing is returned here; the outcome comes through OnInitialized or OnInitializeFailed on
  // this same object.
  Purchasing::InitializePurchasing(Self<UnityIAPAgent>(), configuration);
  toLog("[中台] recvInitProductInfos InitializePurchasing");
}

void UnityIAPAgent::OnInitialized(std::shared_ptr<Purchasing::StoreController> controller,
                                  std::shared_ptr<Purchasing::ExtensionProvider> extensions) {
  toLog("[中台] IAP OnInitialized: PASS");
  _storeController = std::move(controller);
  _storeExtensionProvider = std::move(extensions);
  // Both handles are stored first, so Inited() gives the new state. The Try form tolerates a
  // completion that was already answered, as a receipt refresh may have done.
  if (initTask) initTask->TrySetResult(Inited());
  for (const auto& product : _storeController->AllProducts())
    toLog("[中台] OnInitialized With Product : " + product.definition.id);
  // A second success report after the one in Init, this time with the store's products available.
  recvSdkInitSuccess("");
}

void UnityIAPAgent::OnInitializeFailed(Purchasing::InitFailureReason reason) {
  // Only remembered here: the next Purchase sees the flag and starts the store again.
  _initFail = true;
  Platform::Log::Error(std::string("[中台] IAP InitializationFailureReason:") + Purchasing::ToString(reason));
}

void UnityIAPAgent::OnInitializeFailed(Purchasing::InitFailureReason reason, const std::string&) {
  OnInitializeFailed(reason);
}

// ---- pre-pay ----

Platform::Task<BasePayAgent::PrePayResult> UnityIAPAgent::callPrePayInfo(const PrePayExtraInfo& info) {
  // Every refusal below is an already completed task whose Extra carries the reason as readable
  // text, not JSON.
  auto cancel = [](std::string why) {
    return Platform::FromResult(PrePayResult{.Extra = std::move(why), .PayWayOptionType = PayWayOptionType::Cancel});
  };
  if (!Inited()) return cancel("[中台] IAP还未初始化完成，无法购买！");
  if (!Purchasing::StoreConfiguration::For(Purchasing::StoreModule::Default()).Apple()->canMakePayments())
    return cancel("[中台]应用内购 (IAP) 可能在设备设置中受到限制");
  // Points into _requestInfoCaches at the first entry with the SKU; it stays valid because nothing
  // in this method changes that list.
  const ProductRequestInfo* request = nullptr;
  if (_requestInfoCaches)
    for (const auto& candidate : *_requestInfoCaches)
      if (candidate.skuId == info.SkuId) {
        request = &candidate;
        break;
      }
  if (!request || request->id.empty()) return cancel("[中台]应用内购 (IAP) 未根据SkuId找到对应的可支付商品ID");

  const std::vector<std::string> probe = Platform::Text::Split(GetPurchasingHasPending(request->id), ",");
  // The probe is "0" or "1,<product>,<transaction>". For "1,gem_60,5001" the parts are "1",
  // "gem_60" and "5001"; for "0" the purchase may go ahead with a default result.
  if (probe.at(0) != "1") return Platform::FromResult(PrePayResult{});

  // The native store still holds a transaction of this product: name its order, when the
  // records know it, so the payment feature can finish that one first.
  const std::string nativeProduct = probe.size() > 1 ? probe[1] : "";
  const std::string nativeTransaction = probe.size() > 2 ? probe[2] : "";
  toLog("[中台] 支付前发现商品ID" + request->id + " 原生商品ID:" + nativeProduct + " 原生交易ID：" + nativeTransaction +
        "存在一笔还未完成的交易，目前尝试获取正确的状态");
  // Stays an empty object when no order can be named, so the caller gets "{}" as Extra and still
  // no cancellation.
  Platform::Json::Document answer = Platform::Json::Document::object();
  toLog("[中台] PrePay检测到有一笔该商品的未消耗订单，尝试获取其对应的订单ID ");
  try {
    auto records = GetOrderRecord();
    if (records) {
      auto entry = GetAppleInAppPurchaseReceiptByProductId(getAppleReceiptFromBase64String(GetAppReceipt()), nativeProduct);
      if (!entry) throw Platform::NullReferenceException("No receipt entry of the product.");
      auto [transaction, time] = TransactionOf(*entry);
      // The native store's id wins over the receipt's, since that is the transaction a later
      // confirm has to close. The time still comes from the receipt entry.
      if (transaction != nativeTransaction) {
        toLog("[中台] PrePay 票据中的交易ID:" + transaction + " 与原生交易ID不一致，使用原生交易ID:" + nativeTransaction);
        transaction = nativeTransaction;
      }
      // Two filters in turn: records already stamped with a different transaction are dropped,
      // then the latest order started before the receipt's time is taken. The records are moved
      // from and must not be used after this.
      const std::string guid = GetOrderId(MatchableBy(std::move(*records), transaction), nativeProduct, time);
      if (!guid.empty()) {
        const std::string orderId = UUIDToString(guid);
        if (!orderId.empty()) {
          ParamPay pay{.orderId = orderId, .channelOrderId = transaction, .extra = OriginalTransactionExtra(transaction)};
          answer["ParamPay"] = Platform::Json::Write(pay);
          toLog("[中台]PrePay UUID to OrderId Success orderid:" + orderId + " productid:" + entry->productID +
                " OriginalTransactionId:" + transaction + " 返回的Extra:" + Platform::Json::Dump(answer));
        }
      }
    }
  } catch (const Platform::FormatException&) {
    // The narrower exception has to be caught first. Neither handler rethrows: failing to name the
    // old order does not stop the pre-pay answer.
    toLog("[中台] PrePay Parse UUID to OrderId Fail ");
  } catch (const std::exception&) {
    toLog("[中台] PrePay Parse UUID to OrderId Exception ");
  }
  return Platform::FromResult(PrePayResult{.Extra = Platform::Json::Dump(answer)});
}

// ---- purchase ----

void UnityIAPAgent::ReportStartFailure(const std::string& orderId, const std::string& productId, int32_t code,
                                       const std::string& reason) {
  // Called before any block or record is written for the purchase, so there is nothing to undo
  // after it.
  ParamPay pay{.orderId = orderId, .productId = productId,
               .extra = PurchaseFailDetail{.Reason = reason, .ErrorCode = code}.ToJson()};
  Hub()->Callback().OnPayFail(pay, Self<BasePayAgent>());
}

void UnityIAPAgent::callPay(const std::string& orderId, const std::string& productId, const std::string& productName,
                            int32_t, const std::string& extra) {
  std::string guid;
  try {
    // The store carries the id in GUID form: "42" becomes "0000002a-0000-0000-0000-000000000000",
    // 42 being 2a in hexadecimal. Text that is no signed 64-bit number ends the purchase here.
    guid = StringToUUID(orderId);
  } catch (const Platform::FormatException&) {
    toLog("[中台] IAP BuyProductID FAIL. Order id is no 64-bit number: " + orderId);
    ReportStartFailure(orderId, productId, kOrderIdUnreadable, "Order id is not a 64-bit integer");
    return;
  }
  Purchase(guid, Config::ProductInfoIAP(productId, productName, std::string()), extra);
}

void UnityIAPAgent::Purchase(const std::string& orderId, const Config::ProductInfoIAP& productInfo,
                             const std::string& extra) {
  // Failures name our order id, not its GUID, where the GUID reads as one.
  std::string ourId = orderId;
  try {
    ourId = UUIDToString(orderId);
  } catch (const Platform::FormatException&) {
  }
  if (!Inited()) {
    if (_initFail) {
      // Cleared before the restart, so that a new failure can set it again. The start answers
      // through callbacks, therefore this purchase is still reported as failed and has to be
      // requested again.
      _initFail = false;
      recvInitProductInfos("");
      toLog(" [中台] IAP BuyProductID FAIL. Try Again");
    } else {
      toLog("[中台] IAP BuyProductID FAIL. Not initialized.");
    }
    ReportStartFailure(ourId, productInfo.id, kStoreNotReady, "IAP not initialized");
    return;
  }
  // Looked up here but judged only after the extra is read, so an unreadable extra is reported
  // ahead of a product that is not offered.
  const std::optional<Product> product = _storeController->WithId(productInfo.id);

  std::optional<std::string> createdAt;
  try {
    const Platform::Json::Document document = Platform::Json::ParseDocument(extra);
    // Valid JSON that is an array or a bare value takes the same failure path as malformed text.
    if (!document.is_object()) throw Platform::JsonSerializationException("The order extra is no JSON object.");
    if (document.contains("CreatedAt")) {
      std::string text = Platform::Json::Dump(document["CreatedAt"]);
      // Dump writes a string with its quotes, which are cut off here. Other kinds keep their JSON
      // text: a null becomes the word null, which does not parse as a time and leaves the fallback
      // in place.
      if (text.size() >= 2 && text.front() == '"' && text.back() == '"') text = text.substr(1, text.size() - 2);
      createdAt = std::move(text);
    }
  } catch (const Platform::JsonException&) {
    toLog("[中台] IAP BuyProductID FAIL. The order extra is no JSON object: orderid:" + orderId);
    ReportStartFailure(ourId, productInfo.id, kExtraUnreadable, "Order extra is not a JSON object");
    return;
  }
  toLog("[中台] 服务器给的下单时的时间:" + createdAt.value_or("") + "：orderid:" + orderId);

  // The device clock stands in when CreatedAt is absent, empty or not in the expected form; none
  // of these fails the purchase.
  DateTime orderTime = DateTime::Now();
  if (createdAt && !createdAt->empty()) {
    if (auto parsed = ParseServerOrderTime(*createdAt)) {
      orderTime = *parsed;
      toLog(FormatIndexed("[中台] 解析下单时间成功:{0}：orderid:{1}", {orderTime.ToIso8601(), orderId}));
    }
  }
  // A parsed server time is already UTC, so this concerns the device clock in a zone with an
  // offset. The block and the order record below both take the converted value.
  if (orderTime.OffsetMinutes() != 0) {
    toLog(FormatIndexed("[中台] 服务器给的下单时的时间不是UTC时间:{0}", {orderTime.ToIso8601()}));
    orderTime = AsUtcReading(orderTime);
    toLog(FormatIndexed("[中台] 只更改时区的的UTC时间:{0}", {orderTime.ToIso8601()}));
  }

  if (!product || !product->availableToPurchase) {
    toLog("[中台] IAP BuyProductID: FAIL. Not purchasing product, either is not found or is not available for purchase");
    ReportStartFailure(ourId, productInfo.id, kProductNotOffered, "Product not found or not available for purchase");
    return;
  }
  toLog("[中台] 支付前设置的透传UUID:" + orderId);
  toLog(FormatIndexed("[中台] 服务器给的下单时的时间Parse:{0}：orderid:{1}", {orderTime.ToIso8601(), orderId}));
  // Compares order times with each other, not with the present moment: the stored time of the
  // earlier start against this order's time.
  if (!AvailableProductToPurchase(productInfo.id, orderTime)) {
    ReportStartFailure(ourId, productInfo.id, kProductPending, "Product has a purchase still pending");
    return;
  }
  // The block and the record must be in place before the store is asked. Its answer lifts the
  // block and stamps the record, so writing them afterwards could leave the product blocked by a
  // purchase already answered.
  SaveProductStateToCache(productInfo.id, orderTime);
  SaveOrderItem(productInfo.id, OrderRecordItem{.OrderId = orderId, .DateTimeOffset = orderTime});
  // Set before the purchase starts, because ProcessPurchase and OnPurchaseFailed find the order
  // through the user name that comes back with it.
  if (auto apple = Apple()) apple->SetApplicationUsername(orderId);
  _storeController->InitiatePurchase(*product, orderId);
}

// ---- the store's answers ----

Purchasing::ProcessingResult UnityIAPAgent::ProcessPurchase(const Product& purchase) {
  const std::string& productId = purchase.definition.id;
  // Any hand-over counts as the store's answer, so the block ends even for a receipt still marked
  // as pending below.
  RemoveProductStateFromCache(productId);
  toLog("收到支付事件，移除pending状态标识");
  // Such a purchase is neither held for a confirm nor reported, so the hub learns nothing of it
  // until the store hands it over again without the marker.
  if (purchase.hasReceipt() && purchase.receipt.find(kPendingReceiptMarker) != std::string::npos) {
    toLog("[中台]奇怪的支付状态进入了！标记为Pending ,不处理！");
    return Purchasing::ProcessingResult::Pending;
  }
  // Held before the hub is told, since a confirm may follow from inside that callback and
  // FinishInStore looks here. A repeated hand-over of the same transaction replaces the held copy.
  _pendingProductsCache.insert_or_assign(purchase.transactionID, purchase);
  toLog("[中台] ProcessPurchase 打印ios原生订单 productId:" + productId + " transactionId:" + purchase.transactionID);
  ParamPay pay{.productId = productId, .channelOrderId = purchase.transactionID};

  const std::string& name = purchase.applicationUsername;
  if (!name.empty()) {
    toLog("[中台] ProcessPurchase 正常回调的订单ID不为空，且为：" + name + "OS version：" +
          Platform::Device::OperatingSystem());
    try {
      const std::string orderId = UUIDToString(name);
      if (!orderId.empty()) {
        pay.orderId = orderId;
        toLog("[中台]ProcessPurchase Parse UUID to OrderId Success orderid:" + orderId + " UUID:" + name);
        // Ties the order to this transaction, so that MatchableBy keeps it from being matched to a
        // different one later.
        StampOrderRecord(productId, name, purchase.transactionID);
      }
    } catch (const Platform::FormatException&) {
      toLog("[中台] ProcessPurchase Parse UUID to OrderId Fail ");
    }
  } else {
    toLog("[中台] 检测到老订单或者掉单订单，尝试获取其对应的订单ID ");
    try {
      if (auto records = GetOrderRecord()) {
        auto entry = GetAppleInAppPurchaseReceiptByProductId(getAppleReceiptFromBase64String(GetAppReceipt()), productId);
        if (!entry) throw Platform::NullReferenceException("No receipt entry of the product.");
        const auto [transaction, time] = TransactionOf(*entry);
        // The receipt entry supplies the time only; the records are filtered by the transaction
        // being handed over, whatever id the receipt names.
        const std::string guid = GetOrderId(MatchableBy(std::move(*records), purchase.transactionID), productId, time);
        if (!guid.empty()) {
          pay.orderId = UUIDToString(guid);
          toLog("[中台]ProcessPurchase Parse UUID to OrderId Success orderid:" + pay.orderId + " productid:" +
                entry->productID + " OriginalTransactionId:" + transaction);
          StampOrderRecord(productId, guid, purchase.transactionID);
        }
      }
    } catch (const Platform::FormatException&) {
      toLog("[中台] ProcessPurchase Parse UUID to OrderId Fail ");
    } catch (const std::exception&) {
      // When no order could be matched, orderId stays empty, yet the success below is still
      // reported with the product and the store transaction.
      toLog("[中台] ProcessPurchase Parse UUID to OrderId Exception ");
    }
  }
  pay.extra = OriginalTransactionExtra(purchase.transactionID);
  Hub()->Callback().OnPaySuccess(pay, Self<BasePayAgent>());
  toLog("[中台] ProcessPurchase 打印ios订单上的Korvane订单ID" + name);
  // Tells the store to keep the transaction open; FinishInStore completes it after the order is
  // confirmed.
  return Purchasing::ProcessingResult::Pending;
}

void UnityIAPAgent::OnPurchaseFailed(const Product& product, Purchasing::PurchaseFailureReason reason) {
  const std::string& productId = product.definition.id;
  RemoveProductStateFromCache(productId);
  toLog("收到支付失败事件，移除pending状态标识ID:" + productId);
  // The receipt goes to the payment feature in the record only, never into a log line.
  ParamPay pay{.orderId = product.transactionID, .productId = productId, .extra = product.receipt};
  // Until the GUID is read back, orderId holds the store's transaction id; it remains so when the
  // user name is empty or is no GUID.
  if (!product.applicationUsername.empty()) {
    try {
      const std::string orderId = UUIDToString(product.applicationUsername);
      if (!orderId.empty()) {
        pay.orderId = orderId;
        toLog("[中台]支付失败！ Parse UUID to OrderId Success orderid:" + orderId);
      }
    } catch (const Platform::FormatException&) {
      toLog("[中台] Parse UUID to OrderId Fail ");
    }
  }
  // A cancellation is left alone, and without a transaction id there is nothing to look up or
  // close.
  if (reason != Purchasing::PurchaseFailureReason::UserCancelled && !product.transactionID.empty()) {
    // Closed in the store at once, so it is not offered again.
    _pendingProductsCache.insert_or_assign(product.transactionID, product);
    // Works only because the purchase was put into the map just before: FinishInStore confirms
    // nothing it does not find there. The call also drops the keychain entries of this
    // transaction.
    callConfirmPaySuccess(product.transactionID);
    toLog("[中台] 支付出现错误，消耗三方订单Id:" + product.transactionID);
  }
  Hub()->Callback().OnPayFail(pay, Self<BasePayAgent>());
  Platform::Log::Error(FormatIndexed("[中台] IAP OnPurchaseFailed: FAIL. Product: {0}, PurchaseFailureReason: {1}",
                                     {product.definition.storeSpecificId, Purchasing::ToString(reason)}));
  toLog("[中台] 支付出现错误，三方订单Id:" + product.transactionID);
}

void UnityIAPAgent::FinishInStore(const std::string& transactionId) {
  auto held = _pendingProductsCache.find(transactionId);
  if (held != _pendingProductsCache.end()) {
    toLog("[中台] confirm thirdorderId:" + transactionId);
    if (_storeController) _storeController->ConfirmPendingPurchase(held->second);
    // Erased after the confirm, which still reads the held product through this iterator. A second
    // confirm of the same id then ends in the log line below.
    _pendingProductsCache.erase(held);
  } else {
    // Not an error for the callers: the map lives in memory only, so after a restart an id can be
    // unknown until the store hands it over again, and their remaining clean-up still runs.
    toLog("[中台] confirm thirdorderId:" + transactionId + "not record");
  }
}

void UnityIAPAgent::ClearPendingOfHistoryOrder(const std::string& transactionId) {
  // The list is filled by a history request; without one there is no product to look up, and the
  // method ends without a log line.
  if (resultOrderList.empty()) return;
  for (const auto& order : resultOrderList)
    if (order.channelOrderId == transactionId) {
      // The first order with this transaction decides which product is released; the block is
      // stored by product, so the transaction has to be translated.
      RemoveProductStateFromCache(order.productId);
      return;
    }
  toLog("未根据thirdpartorderId:" + transactionId + ",找到对应的productid.");
}

void UnityIAPAgent::callConfirmPaySuccess(const std::string& thirdPartyOrderId) {
  // Closing in the store comes first, then the order record, the kept order and the product's
  // block are let go. The last step reads resultOrderList, not the keychain, so the removals
  // before it do not affect it.
  FinishInStore(thirdPartyOrderId);
  RemoveOrderItemByThirdOrderId(thirdPartyOrderId);
  RemoveOrderFromPendingKeychain(thirdPartyOrderId);
  ClearPendingOfHistoryOrder(thirdPartyOrderId);
}

void UnityIAPAgent::callConfirmKeptPurchase(const std::string& thirdPartyOrderId) {
  FinishInStore(thirdPartyOrderId);
  ClearPendingOfHistoryOrder(thirdPartyOrderId);
}

std::optional<ParamPay> UnityIAPAgent::ConvertArgToPurchaseInfo(const std::string& text) {
  // "42;gem_60" gives order 42 and product gem_60; "42" alone leaves the product empty, and parts
  // after the second are ignored.
  const std::vector<std::string> parts = Platform::Text::Split(text, ";");
  ParamPay pay{.orderId = parts.at(0)};
  if (parts.size() > 1) pay.productId = parts[1];
  return pay;
}

void UnityIAPAgent::callRestoreAllUnConsumeProducts(const std::string&) { RestorePurchases(); }

void UnityIAPAgent::callRestoreOrder(const ParamPay&) {}

// ---- the pending-product state ----

bool UnityIAPAgent::AvailableProductToPurchase(const std::string& productInfoID, const DateTime& dateTimeOffset) const {
  auto entry = pendingProductList.find(productInfoID);
  if (entry == pendingProductList.end()) return true;
  // UTC ticks make times with different offsets comparable. The difference is negative when the
  // new order time lies before the stored one, and the product then counts as blocked.
  const double elapsed_ms = static_cast<double>(dateTimeOffset.UtcTicks() - entry->second.UtcTicks()) /
                            Platform::TimeSpan::kTicksPerMillisecond;
  // With the stored start at 10:00:00 and the default limit of 200,000 ms, an order time of
  // 10:03:00 gives 180,000 and is refused; 10:03:20 gives exactly 200,000 and is allowed.
  return elapsed_ms >= _expireTime;
}

void UnityIAPAgent::WriteProductState() {
  // The flag comes from LoadProductStateFromCache. While it is set, blocks still work from memory
  // but do not outlast the process.
  if (_productStateInTheWay) {
    toLog("productstate could not be read: it is not written over");
    return;
  }
  try {
    // Writes the whole map each time. A failure is logged and the map in memory keeps the change,
    // so the purchase goes on.
    FileUtil::WriteFile(PRODUCT_STATE_CACHE_PATH, Platform::Json::Write(pendingProductList));
  } catch (const std::exception& error) {
    toLog(std::string("在发起支付并尝试缓存商品状态时出现了异常：") + error.what());
  }
}

void UnityIAPAgent::SaveProductStateToCache(const std::string& productid, const DateTime& dateTimeOffset) {
  if (productid.empty()) {
    toLog("商品id或者时间戳为空，不能保存到缓存。");
    return;
  }
  // One time is kept per product; a newer start replaces the older one and the waiting period
  // counts from it.
  pendingProductList.insert_or_assign(productid, dateTimeOffset);
  toLog(FormatIndexed("缓存的商品状态是productid:{0}dateTimeOffset:{1}", {productid, dateTimeOffset.ToIso8601()}));
  WriteProductState();
}

void UnityIAPAgent::RemoveProductStateFromCache(const std::string& productInfoID) {
  if (productInfoID.empty()) {
    toLog("清除对应商品的缓存状态是，出现空productInfoID");
    return;
  }
  // Erasing a product that is not listed changes nothing in the map, but the file is still
  // written.
  pendingProductList.erase(productInfoID);
  WriteProductState();
}

void UnityIAPAgent::LoadProductStateFromCache() {
  // Each load decides afresh whether the file may be written over.
  _productStateInTheWay = false;
  std::optional<std::string> text;
  try {
    text = Platform::Files::ReadIfPresent(PRODUCT_STATE_CACHE_PATH);
  } catch (const std::exception& error) {
    // There but unreadable: it may still say what is pending, so nothing writes over it.
    toLog(std::string("LoadProductStateFromCache Error: ") + error.what());
    _productStateInTheWay = true;
    return;
  }
  // A missing file is the normal first run: the flag stays false, so the first save can create it.
  if (!text) {
    toLog("Can not Find Product Cache");
    return;
  }
  if (text->empty()) return;  // made empty before its first write: nothing pending
  try {
    using States = Platform::OrderedMap<std::string, DateTime>;
    // Parsing as an optional lets a JSON null pass as an empty map instead of an error.
    pendingProductList = Platform::Json::Parse<std::optional<States>>(*text).value_or(States{});
  } catch (const std::exception& error) {
    toLog(std::string("LoadProductStateFromCache Error: ") + error.what());
    try {
      // Once the unreadable file is moved, its path is free and the flag stays false, so later
      // saves start a new file.
      toLog("LoadProductStateFromCache: kept aside as " + Platform::Files::MoveAside(PRODUCT_STATE_CACHE_PATH));
    } catch (const std::exception& aside) {
      toLog(std::string("LoadProductStateFromCache: not kept aside, so not written over: ") + aside.what());
      // The old text still sits at the path, so writing is switched off to preserve it.
      _productStateInTheWay = true;
    }
  }
}

}  // namespace Halvern::Agent
