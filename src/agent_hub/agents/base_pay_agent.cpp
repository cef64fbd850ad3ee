/*
 * Funnels the four payment outcomes through Report, which differs only in the state it passes on,
 * and sends restored orders along a separate path to their own event. Both paths rely on the
 * subclass's ConvertArgToPurchaseInfo, and a text it can't convert ends there with a warning. The
 * remaining operations are defaults: queries return finished tasks, so awaiting them needs no
 * twin, and most other calls do nothing.
 */
#include "agent_hub/agents/base_pay_agent.h"

#include "platform/base/log.h"
#include "platform/json/json.h"

namespace Halvern::Agent {

std::string BasePayAgent::PurchaseFailDetail::ToJson() const { return Platform::Json::Write(*this); }

BasePayAgent::BasePayAgent() {
  RegisterCallback("recvPaySuccess", &BasePayAgent::recvPaySuccess);
  RegisterCallback("recvPayFail", &BasePayAgent::recvPayFail);
  RegisterCallback("recvPayCancel", &BasePayAgent::recvPayCancel);
  RegisterCallback("recvPayUnknown", &BasePayAgent::recvPayUnknown);
  RegisterCallback("recvHistoryOrders", &BasePayAgent::recvHistoryOrders);
  RegisterCallback("recvInitProductInfos", &BasePayAgent::recvInitProductInfos);
  RegisterCallback("recvProductInfoSuccess", &BasePayAgent::recvProductInfoSuccess);
  RegisterCallback("recvProductInfoFail", &BasePayAgent::recvProductInfoFail);
  RegisterCallback("recvRestoreOrder", &BasePayAgent::recvRestoreOrder);
}

Platform::Task<BasePayAgent::PrePayResult> BasePayAgent::callPrePayInfo(const PrePayExtraInfo&) {
  return Platform::FromResult(PrePayResult{});
}

void BasePayAgent::Report(const std::string& text, PayState state) {
  // An empty result means that no event is raised at all, whatever the state: a failure or
  // cancellation without a record also stays unseen by the payment feature.
  std::optional<ParamPay> pay = ConvertArgToPurchaseInfo(text);
  if (!pay) {
    // The text itself may carry a purchase token: it is not logged.
    Platform::Log::Warning(ClassName() + " made no pay record of a pay callback; nothing is reported");
    return;
  }
  Hub()->Callback().OnPay(*pay, state, Self<BasePayAgent>());
}

void BasePayAgent::recvPaySuccess(const std::string& text) { Report(text, PayState::Success); }
void BasePayAgent::recvPayFail(const std::string& text) { Report(text, PayState::Fail); }
void BasePayAgent::recvPayCancel(const std::string& text) { Report(text, PayState::Cancel); }
void BasePayAgent::recvPayUnknown(const std::string& text) { Report(text, PayState::Unknown); }

Platform::Task<std::vector<ParamPay>> BasePayAgent::callGetHistoryOrders(const std::string&) {
  return Platform::FromResult(std::vector<ParamPay>{});
}

void BasePayAgent::recvHistoryOrders(const std::string&) {}
void BasePayAgent::callShowHistoryOrder(const std::vector<std::string>&) {}

void BasePayAgent::callRequestProductInfo(const std::vector<ProductRequestInfo>& requestInfos) {
  // Stored before the handler runs, because a subclass's recvInitProductInfos gets only an empty
  // text and has to read the requested products from here. Each request replaces the previous
  // list.
  _requestInfoCaches = requestInfos;
  recvInitProductInfos("");
}

// Unlike the overload above, this one neither stores the request nor runs recvInitProductInfos.
void BasePayAgent::callRequestProductInfo(ConsumeType, const std::vector<std::string>&) {}
void BasePayAgent::recvProductInfoSuccess(const std::string&) {}
BasePayAgent::ProductInfoList BasePayAgent::ArgToProductInfos(const std::string&) { return {}; }
void BasePayAgent::recvProductInfoFail(const std::string&) {}

void BasePayAgent::recvRestoreOrder(const std::string& text) {
  std::optional<ParamPay> pay = ConvertArgToPurchaseInfo(text);
  if (!pay) {
    Platform::Log::Warning(ClassName() + " made no pay record of a restored order; nothing is reported");
    return;
  }
  Hub()->Callback().OnRestoreSuccess(*pay, Self<BasePayAgent>());
}

std::string BasePayAgent::GetExtraData() { return {}; }

Platform::Task<BasePayAgent::IResult<std::vector<BasePayAgent::MetaProductInfo>>>
BasePayAgent::callGetMetaProductsInfo() {
  // Data stays unset although isOk is true, so a caller must check Data itself before reading
  // products from it.
  return Platform::FromResult(IResult<std::vector<MetaProductInfo>>{.isOk = true});
}

void BasePayAgent::callConsumeAllOrders() {}
void BasePayAgent::callSaveOrder2KeyChain(const std::vector<CacheOrderInfo>&) {}
void BasePayAgent::callSetExtra(const std::string&) {}
void BasePayAgent::callConsumeChannelOrder(const std::string&) {}
// Goes to the subclass's callConfirmPaySuccess. A channel whose confirmation also deletes its kept
// copy of the order must override this method, or the owning account could no longer find the
// order.
void BasePayAgent::callConfirmKeptPurchase(const std::string& thirdPartyOrderId) {
  callConfirmPaySuccess(thirdPartyOrderId);
}

}  // namespace Halvern::Agent
