// The Xiaomi global channel's pay agent. Unlike the generic agent its twin speaks JSON:
//
// - Pay callbacks carry {"orderId", "productId", "purchaseToken"}, each read as text whatever
//   its JSON type; the record's extra is {"purchaseToken": token} (what the claim sends). An
//   empty or unreadable text gives an empty record, so the outcome is still reported. A success
//   without an order id is reported as Fail (with its token): it has no order to claim.
// - callPay sends as extra {"userId": the signed-in user, "extra": the given extra}.
// - Products: only the requests for Xiaomi global SKUs are kept. The twin answers
//   recvProductInfoSuccess with arrays of product records; each new product id is cached
//   (without a price) until a record with isFinish, which completes a pending product query
//   with every cached product and ends the walk. A query with products cached answers at once;
//   without stored requests it answers isOk false at once; recvSdkNotReady fails a pending one.
// - History: recvHistoryOrders arrays accumulate for the life of the agent, one order per
//   channel order id, members read as text; a record with isFinish completes a pending request
//   with every order seen so far; an array without one waits for more. An answer that is no
//   array (an empty text too) is dropped, and a pending request then fails with the reason:
//   the store's orders are not known. The orders cached so far stay.
//
// The agent counts as initialised at once. A new query or request replaces the pending one,
// whose task is never answered. Tasks complete inside the callback, on the main thread. Main
// thread only.
#pragma once

#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "agent_hub/agents/android_pay_agent.h"
#include "platform/json/record.h"

namespace Halvern::Agent {

// A product record of the twin.
struct XiaoMiGlobalProductInfo {
  std::string id{};
  std::string price{};
  std::string isoCurrencyCode{};
  std::string localizedPriceString{};
  bool isFinish = false;
};
JSON_RECORD(XiaoMiGlobalProductInfo, id, price, isoCurrencyCode, localizedPriceString, isFinish);

// An order record of the twin, for callers that read one; the agent itself takes the members
// one by one, as text whatever their JSON type.
struct XiaoMiGlobalOrder {
  bool isFinish = false;
  std::string orderId{};
  std::string productId{};
  std::string purchaseToken{};
  std::string channelOrderId{};
};
JSON_RECORD(XiaoMiGlobalOrder, isFinish, orderId, productId, purchaseToken, channelOrderId);

class XiaoMiGlobalPayAgent : public AndroidPayAgent {
 public:
  using AndroidPayAgent::callRequestProductInfo;
  using MetaProducts = IResult<std::vector<MetaProductInfo>>;

  XiaoMiGlobalPayAgent();

  void callPay(const std::string& orderId, const std::string& productId, const std::string& productName,
               int32_t price, const std::string& extra) override;
  void callConfirmPaySuccess(const std::string& thirdPartyOrderId) override;
  std::optional<ParamPay> ConvertArgToPurchaseInfo(const std::string& text) override;
  void recvPaySuccess(const std::string& text) override;
  Platform::Task<std::vector<ParamPay>> callGetHistoryOrders(const std::string& extra) override;
  void recvHistoryOrders(const std::string& text) override;
  void callRequestProductInfo(const std::vector<ProductRequestInfo>& requestInfos) override;
  void recvProductInfoSuccess(const std::string& text) override;
  Platform::Task<MetaProducts> callGetMetaProductsInfo() override;
  void recvSdkNotReady(const std::string& text);

  // The products the twin reported, in arrival order, one per product id.
  std::vector<MetaProductInfo> metaProductsCache{};
  // Every history order the twin reported, in arrival order, one per channel order id.
  std::vector<ParamPay> recvOrderListCache{};

 protected:
  void Init() override;

 private:
  // Logs what the stored requests and the cache disagree on; changes nothing.
  void CheckMetaProductInfo() const;
  MetaProducts AllCached() const { return {.isOk = true, .Data = metaProductsCache}; }
  // Completes a pending history request with every order seen so far.
  void AnswerHistory();
  // Fails a pending history request.
  void FailHistory(std::exception_ptr error);

  std::optional<Platform::TaskCompletionSource<MetaProducts>> callMetaProductTask;
  std::optional<Platform::TaskCompletionSource<std::vector<ParamPay>>> callGetHistoryOrdersTask;
};

}  // namespace Halvern::Agent
