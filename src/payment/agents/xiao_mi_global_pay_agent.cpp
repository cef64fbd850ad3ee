#include "payment/agents/xiao_mi_global_pay_agent.h"

#include <algorithm>
#include <map>

#include "payment/agents/channel_extra.h"
#include "platform/base/log.h"
#include "platform/base/text.h"
#include "platform/json/json.h"

namespace Halvern::Agent {

namespace {

// A pay callback's record.
struct XiaoMiGlobalPurchase {
  std::string orderId{};
  std::string productId{};
  std::string purchaseToken{};
};
JSON_RECORD(XiaoMiGlobalPurchase, orderId, productId, purchaseToken);

std::string TokenExtra(const std::string& token) { return ExtraJson({{"purchaseToken", token}}); }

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
  XiaoMiGlobalPurchase purchase;
  try {
    purchase = Platform::Json::Parse<XiaoMiGlobalPurchase>(text);
  } catch (const std::exception& e) {
    // The text holds a purchase token: only the reason is logged. The outcome still goes out.
    Platform::Log::Error(std::string("XiaoMiGlobalPayAgent ConvertArgToPurchaseInfo error:") + e.what());
    return ParamPay{};
  }
  return ParamPay{.orderId = purchase.orderId,
                  .productId = purchase.productId,
                  .purchaseToken = purchase.purchaseToken,
                  .extra = TokenExtra(purchase.purchaseToken)};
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
  if (text.empty()) return;
  std::vector<XiaoMiGlobalOrder> records;
  try {
    records = Platform::Json::Parse<std::vector<XiaoMiGlobalOrder>>(text);
  } catch (const std::exception& e) {
    Platform::Log::Error(std::string("XiaoMiGlobalPayAgent recvHistoryOrders error:") + e.what());
    return;
  }
  bool finished = false;
  for (const auto& record : records) {
    if (record.isFinish) {
      finished = true;
      break;
    }
    const bool cached = std::any_of(recvOrderListCache.begin(), recvOrderListCache.end(),
                                    [&](const ParamPay& p) { return p.channelOrderId == record.channelOrderId; });
    if (cached) continue;
    recvOrderListCache.push_back(ParamPay{.orderId = record.orderId,
                                          .productId = record.productId,
                                          .purchaseToken = record.purchaseToken,
                                          .channelOrderId = record.channelOrderId,
                                          .extra = TokenExtra(record.purchaseToken)});
  }
  if (!finished || !callGetHistoryOrdersTask) return;
  Platform::Log::Info("[中台] XiaoMiGlobalPayAgent suceessfully get history orders ，count:" +
                      std::to_string(recvOrderListCache.size()));
  auto source = std::move(*callGetHistoryOrdersTask);
  callGetHistoryOrdersTask.reset();
  source.TrySetResult(recvOrderListCache);
}

}  // namespace Halvern::Agent
