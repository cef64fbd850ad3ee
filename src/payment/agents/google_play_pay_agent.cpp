#include "payment/agents/google_play_pay_agent.h"

#include "agent_hub/log/log_utils.h"
#include "payment/agents/price_text.h"
#include "payment/agents/store_manager_iap.h"
#include "platform/async/thread_pool.h"
#include "platform/base/log.h"
#include "platform/base/process_state.h"
#include "platform/base/text.h"
#include "platform/json/json.h"
#include "platform/json/number_text.h"

namespace Halvern::Agent {

using Platform::Json::Document;

struct GooglePlayPayAgent::PendingHistory {
  Platform::TaskCompletionSource<std::vector<ParamPay>> source;
  bool started = false;
};

namespace {

constexpr const char* kAgentVersionLog =
    "中台，当前GooglePlay包体对应的GooglePlayPayAgent版本：0.5.40，如遇报错请检查中台配置面板的对应版本是否正确!";
constexpr const char* kLegacyOrderReason = "Has A Legacy Order Need To Band!";
constexpr int32_t kLegacyOrderErrorCode = 10001;
// The "orderId" of a history answer's end record.
constexpr const char* kEndRecordOrderId = "-1";
constexpr const char* kNoNewProducts = "no new product to request";

using MetaProducts = GooglePlayPayAgent::MetaProducts;

// The pending product query, one for every instance of the class.
std::optional<Platform::TaskCompletionSource<MetaProducts>>& PendingProductQuery() {
  static std::optional<Platform::TaskCompletionSource<MetaProducts>> query;
  return query;
}
const bool registered = Platform::ProcessState::Register("google_play_pay_agent.product_query",
                                                         [] { PendingProductQuery().reset(); });

void AnswerProductQuery(MetaProducts answer) {
  auto& pending = PendingProductQuery();
  if (!pending) return;
  auto source = std::move(*pending);
  pending.reset();
  source.TrySetResult(std::move(answer));
}

MetaProducts Failed() { return {.isOk = false, .Data = std::vector<GooglePlayPayAgent::MetaProductInfo>{}}; }

const char* BoolText(bool value) { return value ? "True" : "False"; }

using Platform::Json::MemberText;

// A pay callback's or history answer's order: each member's text, empty when absent or null.
ParamPay OrderOf(const Document& object) {
  return ParamPay{.orderId = MemberText(object, "orderId"),
                  .productId = MemberText(object, "productId"),
                  .purchaseToken = MemberText(object, "purchaseToken"),
                  .channelOrderId = MemberText(object, "channelOrderId"),
                  .extra = MemberText(object, "extra")};
}

// The hundredths of the store's decimal price, cut towards zero. The double is taken by its
// shortest text, which is the decimal the store wrote, so 19.99 is 1999, never 1998. 0 (an
// invalid product) when it does not fit a price.
int32_t Hundredths(double price) {
  auto hundredths = Config::ParseHundredths(Platform::Json::DoubleText(price));
  if (!hundredths || *hundredths < 0 || *hundredths > std::numeric_limits<int32_t>::max()) {
    Platform::Log::Error("GooglePlayPayAgent: a store price does not fit a price; the product is invalid");
    return 0;
  }
  return static_cast<int32_t>(*hundredths);
}

}  // namespace

GooglePlayPayAgent::GooglePlayPayAgent() : recvHistoryOrderTask(std::make_shared<PendingHistory>()) {
  (void)registered;
  RegisterCallback("recvSdkNotInit", &GooglePlayPayAgent::recvSdkNotInit);
}

// ---- purchases ----

std::optional<ParamPay> GooglePlayPayAgent::ConvertArgToPurchaseInfo(const std::string& text) {
  if (text.empty()) {
    Platform::Log::Info("google ConvertArgToPurchaseInfo is null or empty");
    return std::nullopt;
  }
  try {
    Document object = Platform::Json::ParseDocument(text);
    if (!object.is_object()) throw Platform::JsonSerializationException("The pay callback is no JSON object.");
    return OrderOf(object);
  } catch (const std::exception& e) {
    // The text carries the purchase token: only the reason is logged.
    Platform::Log::Error(std::string("google ConvertArgToPurchaseInfo cannot read the callback: ") + e.what());
    return std::nullopt;
  }
}

void GooglePlayPayAgent::recvPaySuccess(const std::string& text) {
  std::optional<ParamPay> pay = ConvertArgToPurchaseInfo(text);
  if (!pay) return;
  if (!pay->orderId.empty()) {
    Hub()->Callback().OnPaySuccess(*pay, Self<BasePayAgent>());
    return;
  }
  pay->extra = PurchaseFailDetail{.Reason = kLegacyOrderReason, .ErrorCode = kLegacyOrderErrorCode}.ToJson();
  Hub()->Callback().OnPayFail(*pay, Self<BasePayAgent>());
}

void GooglePlayPayAgent::ConfirmChannelOrder(const std::string& thirdPartyOrderId) {
  Call("callConfirmPaySuccess", thirdPartyOrderId);
  try {
    RemoveOrderFromPendingKeychain(thirdPartyOrderId);
  } catch (const std::exception& e) {
    // The store has the confirmation; a stale cache entry only waits for the next removal.
    Platform::Log::Error(std::string("[中台] GooglePlay 订单缓存写入失败！") + e.what());
  }
  Platform::Log::Info("callConfirmPaySuccess thirdPartyOrderId:" + thirdPartyOrderId);
}

void GooglePlayPayAgent::callConfirmPaySuccess(const std::string& thirdPartyOrderId) {
  ConfirmChannelOrder(thirdPartyOrderId);
}

void GooglePlayPayAgent::callConsumeChannelOrder(const std::string& thirdOrderId) { ConfirmChannelOrder(thirdOrderId); }

void GooglePlayPayAgent::callConfirmKeptPurchase(const std::string& thirdPartyOrderId) {
  Call("callConfirmPaySuccess", thirdPartyOrderId);
  Platform::Log::Info("callConfirmKeptPurchase thirdPartyOrderId:" + thirdPartyOrderId);
}

// ---- product details ----

std::vector<GooglePlayPayAgent::MetaProductInfo> GooglePlayPayAgent::MetaList(bool withLocalizedPrice) const {
  std::vector<MetaProductInfo> list;
  if (!_requestInfoCaches) return list;
  auto& store = Config::StoreManagerIAP::Instance();
  for (const auto& request : *_requestInfoCaches) {
    auto product = store.GetProduct(request.id);
    if (!product) continue;
    MetaProductInfo info{.id = product->id, .price = product->PriceText(), .isoCurrencyCode = product->isoCurrencyCode};
    if (withLocalizedPrice) info.localizedPrice = product->localizedPrice;
    list.push_back(std::move(info));
  }
  return list;
}

Platform::Task<MetaProducts> GooglePlayPayAgent::callGetMetaProductsInfo() {
  Platform::Log::Info(kAgentVersionLog);
  if (!SdkInited()) {
    Platform::Log::Info("Googel pay agent callGetMetaProductsInfo Fail . Not initialized.");
    return Platform::FromResult(Failed());
  }
  if (!_requestInfoCaches || _requestInfoCaches->empty()) {
    Platform::Log::Error("------还未设置需要向谷歌拉取的商品列表------时机不对哈");
    return Platform::FromResult(Failed());
  }
  if (hasFetchProductFinish) {
    Platform::Log::Info("中台：GooglePlay 已经拉取过商品信息，直接返回，count:" +
                        std::to_string(Config::StoreManagerIAP::Instance().products.size()));
    return Platform::FromResult(MetaProducts{.isOk = true, .Data = MetaList(false)});
  }
  recvInitProductInfos("");
  auto& pending = PendingProductQuery();
  pending.emplace();
  return pending->GetTask();
}

void GooglePlayPayAgent::recvProductInfoSuccess(const std::string& text) {
  if (text.empty() || text == kNoNewProducts) return;
  std::vector<GoogleSkuInfo> records;
  try {
    Document array = Platform::Json::ParseDocument(text);
    records = Platform::Json::FromDocument<std::vector<GoogleSkuInfo>>(array);
    for (auto& record : array) record.erase("receipt"), record.erase("transactionID");
    LogUtils::ShowLog(kLogModule, Platform::Json::Dump(array));
  } catch (const std::exception& e) {
    Platform::Log::Error(std::string("recvProductInfoSuccess Catch Exception!  ") + e.what());
    return;
  }
  bool last = false;
  std::vector<std::shared_ptr<Config::ProductInfoIAP>> products;
  for (const auto& record : records) {
    if (record.isFinish) {
      Platform::Log::Info("获取到最后一个sku数据");
      last = true;
      continue;
    }
    if (!record.metadata) {
      Platform::Log::Info(std::string("有SKU metadata为空 isFinish") + BoolText(record.isFinish));
      continue;
    }
    const GoogleSkuMeta& meta = *record.metadata;
    auto product = std::make_shared<Config::ProductInfoIAP>(record.id, meta.localizedTitle,
                                                            Hundredths(meta.localizedPrice), ConsumeType::Consumable);
    product->isoCurrencyCode = meta.isoCurrencyCode;
    product->localizedPrice = meta.localizedPriceString;
    products.push_back(std::move(product));
  }
  auto& store = Config::StoreManagerIAP::Instance();
  store.ReplaceProducts(products, false);
  if (!last || !PendingProductQuery()) return;
  Platform::Log::Info("[中台] GooglePlay Pay 完成sku拉取 ，数量" + std::to_string(store.products.size()));
  MetaProducts answer{.isOk = true, .Data = MetaList(true)};
  hasFetchProductFinish = true;
  AnswerProductQuery(std::move(answer));
}

void GooglePlayPayAgent::recvSdkNotInit(const std::string&) {
  Platform::Log::Info("中台：Google Play Not Init0！");
  if (!PendingProductQuery()) return;
  Platform::Log::Info("中台：Google Play Not Init1！");
  AnswerProductQuery(Failed());
}

// ---- history ----

bool GooglePlayPayAgent::callHasFetchPurchaseFinish() const { return Get<bool>("hasSendPurchaseFinish"); }

void GooglePlayPayAgent::callSetHasFetchPurchaseFinish(bool finished) const { Set("hasSendPurchaseFinish", finished); }

void GooglePlayPayAgent::callRestoreAllUnConsumeProducts(const std::string& extra) {
  Call("callRestoreAllUnConsumeProducts", extra);
}

void GooglePlayPayAgent::callRestoreOrder(const ParamPay&) {}

Platform::Task<std::vector<ParamPay>> GooglePlayPayAgent::callGetHistoryOrders(const std::string& extra) {
  Platform::Log::Info("[中台]get googel history orders");
  if (callHasFetchPurchaseFinish()) {
    resultOrderList.clear();
    currentWait = 0;
    // Each fetch waits for its own end record: a count left from the last fetch would end this
    // one before all its orders arrived.
    needWaitPurchaseCount = std::numeric_limits<int32_t>::max();
    callRestoreAllUnConsumeProducts(extra);
    recvHistoryOrderTask = std::make_shared<PendingHistory>();
  } else {
    Platform::Log::Info("[中台]GooglePlay 原生还在发送订单，本次不重新拉取");
  }
  return recvHistoryOrderTask->source.GetTask();
}

bool GooglePlayPayAgent::ReadHistoryAnswer(const std::string& text) {
  try {
    Document array = Platform::Json::ParseDocument(text);
    if (!array.is_array()) throw Platform::JsonSerializationException("The history answer is no JSON array.");
    for (const auto& element : array) {
      if (!element.is_object()) throw Platform::JsonSerializationException("A history order is no JSON object.");
      if (MemberText(element, "orderId") == kEndRecordOrderId) {
        auto count = Platform::Json::ParseInteger<int32_t>(MemberText(element, "extra"));
        if (!count) throw Platform::JsonSerializationException("The end record announces no number of orders.");
        needWaitPurchaseCount = *count;
        Platform::Log::Info(Platform::Text::FormatIndexed(
            "[中台]GooglePlay 收到原生的订单发送结束消息。需要等待的订单数量为:{0},当前已经等待:{1}",
            {std::to_string(needWaitPurchaseCount), std::to_string(currentWait)}));
        continue;
      }
      resultOrderList.push_back(OrderOf(element));
      ++currentWait;
    }
  } catch (const std::exception& e) {
    // The answer carries purchase tokens: only the reason is logged.
    Platform::Log::Error(std::string("[中台]GooglePlay 历史订单读取失败：") + e.what());
    return false;
  }
  return true;
}

void GooglePlayPayAgent::recvHistoryOrders(const std::string& text) {
  if (!text.empty() && !callHasFetchPurchaseFinish()) {
    if (!ReadHistoryAnswer(text)) return;
    if (currentWait >= needWaitPurchaseCount) {
      Platform::Log::Info(Platform::Text::FormatIndexed(
          "[中台]GooglePlay 已经收到原生的所有订单。需要等待的订单数量为:{0},当前已经等待:{1}",
          {std::to_string(needWaitPurchaseCount), std::to_string(currentWait)}));
      callSetHasFetchPurchaseFinish(true);
      currentWait = 0;
    }
  }
  if (!callHasFetchPurchaseFinish() || !recvHistoryOrderTask || recvHistoryOrderTask->started) return;
  recvHistoryOrderTask->started = true;
  AddKeptOrders();
  Platform::ThreadPool::Shared().Post([source = recvHistoryOrderTask->source, list = resultOrderList]() mutable {
    source.TrySetResult(std::move(list));
  });
}

// ---- the player ----

void GooglePlayPayAgent::callSetTolvarUserId(const std::string& userId) { Call("callSetTolvarUserId", userId); }

void GooglePlayPayAgent::callSetTolvarPlayerId(const std::string& playerId) { Call("callSetTolvarPlayerId", playerId); }

}  // namespace Halvern::Agent
