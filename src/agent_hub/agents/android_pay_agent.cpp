/*
 * Sends purchases and product requests to the Java twin as text and splits the twin's pay reports
 * back into fields. Product requests can wait in a cache until the twin is ready, and are then
 * sent grouped by consume type.
 */
#include "agent_hub/agents/android_pay_agent.h"

#include "platform/base/log.h"
#include "platform/base/text.h"

namespace Halvern::Agent {

void AndroidPayAgent::callPay(const std::string& orderId, const std::string& productId,
                              const std::string& productName, int32_t price, const std::string& extra) {
  Call("callPay", orderId, productId, productName, std::to_string(price), extra);
}

void AndroidPayAgent::callConfirmPaySuccess(const std::string& thirdPartyOrderId) {
  Call("callConfirmPaySuccess", thirdPartyOrderId);
}

std::optional<ParamPay> AndroidPayAgent::ConvertArgToPurchaseInfo(const std::string& text) {
  ParamPay pay;
  const size_t first = text.find(';');
  pay.orderId = text.substr(0, first);
  // Without a ';' the whole text is the order id.
  if (first == std::string::npos) return pay;
  const size_t second = text.find(';', first + 1);
  // For "o1;p1;a;b" the separators are at 2 and 5, so the product id is the 2 characters from 3,
  // "p1", and the extra is "a;b".
  pay.productId = text.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1);
  // The extra is channel data (often JSON) and is kept whole, ';' and all.
  if (second != std::string::npos) pay.extra = text.substr(second + 1);
  return pay;
}

void AndroidPayAgent::recvInitProductInfos(const std::string&) {
  Platform::Log::Info(std::string("recvInitProductInfos with SdkInited : ") + (SdkInited() ? "True" : "False"));
  // Sends nothing while no twin is linked or no request was stored.
  if (!Linked() || !_requestInfoCaches) return;
  std::vector<std::string> consumable;
  std::vector<std::string> unconsumable;
  for (const auto& request : *_requestInfoCaches) {
    if (request.consumeType == ConsumeType::Consumable) consumable.push_back(request.id);
    if (request.consumeType == ConsumeType::UnConsumable) unconsumable.push_back(request.id);
  }
  callRequestProductInfo(ConsumeType::Consumable, consumable);
  callRequestProductInfo(ConsumeType::UnConsumable, unconsumable);
}

void AndroidPayAgent::callRequestProductInfo(ConsumeType consumeType, const std::vector<std::string>& productIds) {
  Platform::Log::Info("callRequestProductInfo:" + std::to_string(productIds.size()));
  // The twin gets two texts: the enum's number and the ids, such as "a,b". An empty list gives an
  // empty second text.
  Call("callRequestProductInfo", std::to_string(static_cast<int32_t>(consumeType)),
       Platform::Text::Join(productIds, ","));
}

void AndroidPayAgent::recvProductInfoSuccess(const std::string&) {}

void AndroidPayAgent::recvProductInfoFail(const std::string& text) {
  Platform::Log::Error("onPayInfoFail: " + text);
}

}  // namespace Halvern::Agent
