#include "payment/agents/xiao_mi_global_pay_agent.h"

#include <algorithm>
#include <map>

#include "payment/agents/channel_extra.h"
#include "platform/base/log.h"
#include "platform/base/text.h"
#include "platform/json/json.h"

namespace Halvern::Agent {

namespace {

using Platform::Json::Document;
using Platform::Json::MemberText;

std::string TokenExtra(const std::string& token) { return ExtraJson({{"purchaseToken", token}}); }

// The twin's flags come as JSON booleans, and now and then as text.
bool IsFinish(const Document& record) {
  return Platform::Text::EqualsIgnoreCaseAscii(MemberText(record, "isFinish"), "true");
}

}  // namespace

XiaoMiGlobalPayAgent::XiaoMiGlobalPayAgent() {
  RegisterCallback("recvSdkNotReady", &XiaoMiGlobalPayAgent::recvSdkNotReady);
}

void XiaoMiGlobalPayAgent::Init() { recvSdkInitSuccess(""); }

void XiaoMiGlobalPayAgent::callPay(const std::string& orderId, const std::string& productId,
                                   const std::string& productName, int32_t price, const std::string& extra) {
  Platform::Log::Info("XiaoMiGlobalPayAgent callPay");
  AndroidPayAgent::callPay(orderId, productId, productName, price,
                           ExtraJson({{"userId", Hub()->userInfo.GetUserId()}, {"extra", extra}}));
}

void XiaoMiGlobalPayAgent::callConfirmPaySuccess(const std::string& thirdPartyOrderId) {
  AndroidPayAgent::callConfirmPaySuccess(thirdPartyOrderId);
  Platform::Log::Info("callConfirmPaySuccess thirdPartyOrderId:" + thirdPartyOrderId);
}

std::optional<ParamPay> XiaoMiGlobalPayAgent::ConvertArgToPurchaseInfo(const std::string& text) {
  if (text.empty()) {
    Platform::Log::Info("XiaoMiGlobalPayAgent ConvertArgToPurchaseInfo is null or empty");
    return ParamPay{};
  }
  try {
    const Document object = Platform::Json::ParseDocument(text);
    if (!object.is_object()) throw Platform::JsonSerializationException("The pay callback is no JSON object.");
    // Each member's text whatever its JSON type: one mistyped member must not cost the token.
    const std::string token = MemberText(object, "purchaseToken");
    return ParamPay{.orderId = MemberText(object, "orderId"),
                    .productId = MemberText(object, "productId"),
                    .purchaseToken = token,
                    .extra = TokenExtra(token)};
  } catch (const std::exception& e) {
    // The text holds a purchase token: only the reason is logged. The outcome still goes out.
    Platform::Log::Error(std::string("XiaoMiGlobalPayAgent ConvertArgToPurchaseInfo error:") + e.what());
    return ParamPay{};
  }
}

void XiaoMiGlobalPayAgent::recvPaySuccess(const std::string& text) {
  const ParamPay pay = ConvertArgToPurchaseInfo(text).value_or(ParamPay{});
  if (pay.orderId.empty()) {
    // No order to claim: a success would be a purchase the feature cannot deliver. The record
    // keeps its token, and the channel's history still holds the purchase for a restore.
    Platform::Log::Error("XiaoMiGlobalPayAgent recvPaySuccess without an order id: reported as a failure");
    Hub()->Callback().OnPayFail(pay, Self<BasePayAgent>());
    return;
  }
  Hub()->Callback().OnPaySuccess(pay, Self<BasePayAgent>());
}

void XiaoMiGlobalPayAgent::callRequestProductInfo(const std::vector<ProductRequestInfo>& requestInfos) {
  std::vector<ProductRequestInfo> ours;
  std::copy_if(requestInfos.begin(), requestInfos.end(), std::back_inserter(ours),
               [](const ProductRequestInfo& r) { return r.SkuPayType == SkuPayType::XiaoMiGlobal; });
  Platform::Log::Info("XiaoMiGlobalPayAgent callRequestProductInfo fitter count:" + std::to_string(ours.size()));
  _requestInfoCaches = std::move(ours);
  recvInitProductInfos("");
}

void XiaoMiGlobalPayAgent::recvProductInfoSuccess(const std::string& text) {
  if (text.empty()) return;
  std::vector<XiaoMiGlobalProductInfo> records;
  try {
    records = Platform::Json::Parse<std::vector<XiaoMiGlobalProductInfo>>(text);
  } catch (const std::exception& e) {
    Platform::Log::Error(std::string("XiaoMiGlobalPayAgent recvProductInfoSuccess error:") + e.what());
    return;
  }
  for (const auto& record : records) {
    if (record.isFinish) {
      if (callMetaProductTask) {
        Platform::Log::Info("[中台] XiaoMiGlobalPayAgent 完成sku拉取 ，数量" + std::to_string(metaProductsCache.size()));
        CheckMetaProductInfo();
        auto source = std::move(*callMetaProductTask);
        callMetaProductTask.reset();
        source.TrySetResult(AllCached());
      }
      return;
    }
    const bool cached = std::any_of(metaProductsCache.begin(), metaProductsCache.end(),
                                    [&](const MetaProductInfo& p) { return p.id == record.id; });
    if (!cached)
      metaProductsCache.push_back(MetaProductInfo{
          .id = record.id, .isoCurrencyCode = record.isoCurrencyCode, .localizedPrice = record.localizedPriceString});
  }
}

void XiaoMiGlobalPayAgent::CheckMetaProductInfo() const {
  const size_t requests = _requestInfoCaches ? _requestInfoCaches->size() : 0;
  Platform::Log::Info("XiomiGlobalPayAgent CheckMetaProductInfo metaProductsCache.Count:" +
                      std::to_string(metaProductsCache.size()) + " _requestInfoCaches:" + std::to_string(requests));
  if (metaProductsCache.empty() || requests == 0) return;
  std::map<std::string, int> seen;
  std::vector<std::string> duplicates;
  std::vector<std::string> missing;
  for (const auto& request : *_requestInfoCaches) {
    if (++seen[request.id] == 2) duplicates.push_back(request.id);
    if (seen[request.id] > 1) continue;
    const bool cached = std::any_of(metaProductsCache.begin(), metaProductsCache.end(),
                                    [&](const MetaProductInfo& p) { return p.id == request.id; });
    if (!cached) missing.push_back(request.id);
  }
  if (!duplicates.empty())
    Platform::Log::Error("XiomiGlobalPayAgent CheckMetaProductInfo requestInfoCaches has duplicates sku productIds ：" +
                         Platform::Text::Join(duplicates, ", "));
  if (!missing.empty())
    Platform::Log::Error("XiomiGlobalPayAgent CheckMetaProductInfo metaProductsCache is missing sku productIds ：" +
                         Platform::Text::Join(missing, ", "));
}

Platform::Task<XiaoMiGlobalPayAgent::MetaProducts> XiaoMiGlobalPayAgent::callGetMetaProductsInfo() {
  if (!_requestInfoCaches || _requestInfoCaches->empty()) {
    Platform::Log::Error("------还未设置需要向xiaomi global请求拉取的商品列表------时机不对哈");
    return Platform::FromResult(MetaProducts{.isOk = false, .Data = std::vector<MetaProductInfo>{}});
  }
  if (!metaProductsCache.empty()) return Platform::FromResult(AllCached());
  callMetaProductTask.emplace();
  return callMetaProductTask->GetTask();
}

void XiaoMiGlobalPayAgent::recvSdkNotReady(const std::string&) {
  Platform::Log::Info("XiaoMiGlobalPayAgent recvSdkNotReady");
  if (!callMetaProductTask) return;
  auto source = std::move(*callMetaProductTask);
  callMetaProductTask.reset();
  source.TrySetResult(MetaProducts{.isOk = false, .Data = std::vector<MetaProductInfo>{}});
}

Platform::Task<std::vector<ParamPay>> XiaoMiGlobalPayAgent::callGetHistoryOrders(const std::string& extra) {
  Platform::Log::Info("[中台]get xiaomi global history orders");
  Call("callGetHistoryOrders", extra);
  callGetHistoryOrdersTask.emplace();
  return callGetHistoryOrdersTask->GetTask();
}

void XiaoMiGlobalPayAgent::recvHistoryOrders(const std::string& text) {
  Platform::Log::Info("XiaoMiGlobalPayAgent recvHistoryOrders");
  Document records;
  try {
    // The twin sends no text when the store's own query failed.
    if (text.empty()) throw Platform::JsonSerializationException("The history answer is empty.");
    records = Platform::Json::ParseDocument(text);
    if (!records.is_array()) throw Platform::JsonSerializationException("The history answer is no list.");
  } catch (const std::exception& e) {
    // The answer may carry purchase tokens: only the reason is logged. A waiting request fails
    // at once: what is cached so far is not known to be all the store holds.
    Platform::Log::Error(std::string("XiaoMiGlobalPayAgent recvHistoryOrders error:") + e.what());
    FailHistory(std::current_exception());
    return;
  }
  bool finished = false;
  for (const auto& record : records) {
    if (!record.is_object()) continue;  // holds no order
    if (IsFinish(record)) {
      finished = true;
      break;
    }
    const std::string channelOrderId = MemberText(record, "channelOrderId");
    const bool cached = std::any_of(recvOrderListCache.begin(), recvOrderListCache.end(),
                                    [&](const ParamPay& p) { return p.channelOrderId == channelOrderId; });
    if (cached) continue;
    const std::string token = MemberText(record, "purchaseToken");
    recvOrderListCache.push_back(ParamPay{.orderId = MemberText(record, "orderId"),
                                          .productId = MemberText(record, "productId"),
                                          .purchaseToken = token,
                                          .channelOrderId = channelOrderId,
                                          .extra = TokenExtra(token)});
  }
  if (finished) AnswerHistory();
}

void XiaoMiGlobalPayAgent::AnswerHistory() {
  if (!callGetHistoryOrdersTask) return;
  Platform::Log::Info("[中台] XiaoMiGlobalPayAgent suceessfully get history orders ，count:" +
                      std::to_string(recvOrderListCache.size()));
  auto source = std::move(*callGetHistoryOrdersTask);
  callGetHistoryOrdersTask.reset();
  source.TrySetResult(recvOrderListCache);
}

void XiaoMiGlobalPayAgent::FailHistory(std::exception_ptr error) {
  if (!callGetHistoryOrdersTask) return;
  auto source = std::move(*callGetHistoryOrdersTask);
  callGetHistoryOrdersTask.reset();
  source.TrySetException(std::move(error));
}

}  // namespace Halvern::Agent
