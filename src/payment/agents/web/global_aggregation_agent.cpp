#include "payment/agents/web/global_aggregation_agent.h"

#include <algorithm>

#include "agent_hub/agent_hub.h"
#include "agent_hub/ui/common_ui_utils.h"
#include "payment/agents/web/global_aggregation_pay_way_panel.h"
#include "payment/agents/web/pay_log_text.h"
#include "platform/base/log.h"
#include "platform/base/text.h"
#include "platform/json/json.h"

namespace Halvern::Agent {

using Config::UniversalSdkType;
using Platform::Json::Document;

namespace {

bool Contains(const std::vector<SkuPayType>& types, SkuPayType type) {
  return std::find(types.begin(), types.end(), type) != types.end();
}

UniversalSdkType UniversalTypeOf(const BasePayAgent& agent) {
  return agent.agentConfig ? agent.agentConfig->universalType : UniversalSdkType::Unknown;
}

// The first agent of agents whose universal type is that of payType.
std::shared_ptr<BasePayAgent> FirstOfPayType(const std::vector<std::shared_ptr<BasePayAgent>>& agents,
                                             SkuPayType payType) {
  const UniversalSdkType wanted = GlobalAggregationAgent::GetUniversalTypeByPayType(payType);
  for (const auto& agent : agents)
    if (agent && UniversalTypeOf(*agent) == wanted) return agent;
  return nullptr;
}

bool SameSku(const std::string& a, const std::string& b) {
  auto left = Platform::Guid::Parse(a);
  auto right = Platform::Guid::Parse(b);
  return left && right ? *left == *right : a == b;
}

// The stored requests' SKU as a GUID; the empty one when it is none.
Platform::Guid SkuOf(const BasePayAgent::ProductRequestInfo& request) {
  return Platform::Guid::Parse(request.skuId).value_or(Platform::Guid());
}

// The server's extra as PayAgentExtra reads it, an absent or null list kept apart from an empty one.
struct ServerPayTypes {
  std::optional<std::vector<SkuPayType>> supportedPayTypes{};
};
JSON_RECORD(ServerPayTypes, supportedPayTypes);

// A child that fails fails the answer, once every child has answered: a list without its
// orders would pass for the whole history, which a restore keeps for the rest of the process.
Platform::Task<std::vector<ParamPay>> GatherHistory(std::vector<std::shared_ptr<BasePayAgent>> agents,
                                                   std::vector<Platform::Task<std::vector<ParamPay>>> tasks) {
  std::vector<ParamPay> all;
  std::exception_ptr failure;
  for (size_t i = 0; i < tasks.size(); ++i) {
    try {
      std::vector<ParamPay> orders = co_await tasks[i];
      all.insert(all.end(), orders.begin(), orders.end());
    } catch (...) {
      if (!failure) failure = std::current_exception();
      Platform::Log::Error(Platform::Text::FormatIndexed(
          "Agent {0} failed: {1}", {agents[i]->ClassName(), Platform::DescribeException(std::current_exception())}));
    }
  }
  if (failure) std::rethrow_exception(failure);
  co_return all;
}

Platform::Task<GlobalAggregationAgent::MetaProducts> GatherMetaProducts(
    std::vector<Platform::Task<GlobalAggregationAgent::MetaProducts>> tasks) {
  GlobalAggregationAgent::MetaProducts answer{.isOk = true, .Data = std::vector<BasePayAgent::MetaProductInfo>{}};
  for (auto& task : tasks) {
    GlobalAggregationAgent::MetaProducts part = co_await task;
    answer.isOk = answer.isOk && part.isOk;
    if (part.Data) answer.Data->insert(answer.Data->end(), part.Data->begin(), part.Data->end());
  }
  co_return answer;
}

}  // namespace

std::string SkuIdExtra(const Platform::Guid& skuId) {
  return Platform::Json::Dump(Document{{"sku_id", skuId.ToString()}}, /*indent=*/true);
}

// ---- conversions ----

SkuPayType GlobalAggregationAgent::GetPayTypeByUniversalType(UniversalSdkType universalType) {
  switch (universalType) {
    case UniversalSdkType::PayerMax: return SkuPayType::PayerMax;
    case UniversalSdkType::Vv: return SkuPayType::Vv;
    default: return SkuPayType::GooglePlay;
  }
}

UniversalSdkType GlobalAggregationAgent::GetUniversalTypeByPayType(SkuPayType payType) {
  switch (payType) {
    case SkuPayType::GooglePlay: return UniversalSdkType::GooglePlay;
    case SkuPayType::PayerMax: return UniversalSdkType::PayerMax;
    case SkuPayType::Vv: return UniversalSdkType::Vv;
    default: return UniversalSdkType::Unknown;
  }
}

void GlobalAggregationAgent::Init() {
  Platform::Log::Info("GlobalAggregationAgent.Init");
  recvSdkInitSuccess("");
}

// ---- pay ways ----

void GlobalAggregationAgent::callSetExtra(const std::string& extra) {
  _isCustmSupportedPayType = true;
  Platform::Log::Info("GlobalAggregationAgent.callSetExtra: " + WithoutSecrets(extra));
  try {
    auto read = Platform::Json::Parse<std::optional<ServerPayTypes>>(extra);
    supportedPayTypes = read ? read->supportedPayTypes : std::nullopt;
  } catch (const std::exception& e) {
    supportedPayTypes.reset();
    Platform::Log::Error(std::string("GlobalAggregationAgent.callSetExtra: ") + e.what());
  }
  RecomputeSupportTypes();
}

void GlobalAggregationAgent::RecomputeSupportTypes() {
  _finalSupportTypes.clear();
  if (!supportedPayTypes) {
    supportedPayTypes.emplace();
    if (Contains(_skuSupportTypes, SkuPayType::GooglePlay)) supportedPayTypes->push_back(SkuPayType::GooglePlay);
    std::erase_if(supportedAgents,
                  [](const auto& agent) { return !agent || UniversalTypeOf(*agent) != UniversalSdkType::GooglePlay; });
    return;
  }
  const auto hubAgents = Hub()->GetAgents<BasePayAgent>();
  if (_isCustmSupportedPayType) {
    // Once each: a pay type the server names twice must not make two children of one agent
    // (each answer, history order and pay-way button would come twice).
    for (SkuPayType type : *supportedPayTypes)
      if (Contains(_skuSupportTypes, type) && !Contains(_finalSupportTypes, type)) _finalSupportTypes.push_back(type);
  } else if (hubAgents.size() > 1) {
    for (const auto& agent : hubAgents) {
      const SkuPayType type = GetPayTypeByUniversalType(UniversalTypeOf(*agent));
      if (Contains(_skuSupportTypes, type) && !Contains(_finalSupportTypes, type)) _finalSupportTypes.push_back(type);
    }
  }
  supportedAgents.clear();
  for (SkuPayType type : _finalSupportTypes)
    if (auto agent = FirstOfPayType(hubAgents, type)) supportedAgents.push_back(std::move(agent));
}

void GlobalAggregationAgent::callRequestProductInfo(const std::vector<ProductRequestInfo>& requestInfos) {
  BasePayAgent::callRequestProductInfo(requestInfos);
  Platform::Log::Info("GlobalAggregationAgent.callRequestProductInfo: " + std::to_string(requestInfos.size()));
  _skuSupportTypes.clear();
  for (const auto& request : requestInfos)
    if (!Contains(_skuSupportTypes, request.SkuPayType)) _skuSupportTypes.push_back(request.SkuPayType);
  RecomputeSupportTypes();
  RebuildProductMaps();
  for (const auto& agent : supportedAgents) {
    auto requests = _payTypeDic.find(GetPayTypeByUniversalType(UniversalTypeOf(*agent)));
    if (requests != _payTypeDic.end()) agent->callRequestProductInfo(requests->second);
  }
}

void GlobalAggregationAgent::RebuildProductMaps() {
  _propDic.clear();
  _payTypeDic.clear();
  if (!_requestInfoCaches) return;
  for (const auto& request : *_requestInfoCaches) {
    _propDic[request.PropId].push_back(request);
    _payTypeDic[request.SkuPayType].push_back(request);
  }
  for (const auto& [propId, requests] : _propDic) {
    if (requests.size() >= _skuSupportTypes.size()) continue;
    std::string missing;
    for (SkuPayType type : _skuSupportTypes) {
      const bool carried = std::any_of(requests.begin(), requests.end(),
                                       [&](const ProductRequestInfo& r) { return r.SkuPayType == type; });
      if (!carried) missing += PayTypeName(type) + ",";
    }
    Platform::Log::Error("GlobalAggregationAgent.InitPayAgent: PropId: " + propId + " missing SkuPayType: " + missing);
  }
}

void GlobalAggregationAgent::callSetCurrentPayType(SkuPayType payType) {
  _currentPayType = payType;
  Platform::Log::Info("GlobalAggregationAgent.callSetCurrentPayType: " + PayTypeName(payType));
}

Platform::Guid GlobalAggregationAgent::GetTargetPayTypeSkuIdByPayTypeAndSkuId(SkuPayType targetPayType,
                                                                             const std::string& skuId) {
  std::string propId;
  std::string itemConfig;
  if (_requestInfoCaches)
    for (const auto& request : *_requestInfoCaches)
      if (SameSku(request.skuId, skuId)) {
        propId = request.PropId;
        itemConfig = request.ItemConfig;
        break;
      }
  Platform::Log::Info("GlobalAggregationAgent.currentPropId: " + propId);
  if (propId.empty()) {
    Platform::Log::Error("GlobalAggregationAgent not found PropId with skuId: " + skuId);
    return Platform::Guid();
  }
  const ProductRequestInfo* taken = nullptr;
  bool searched = false;
  if (auto match = AgentHub::MatchSkuFunc().Get()) {
    auto list = _payTypeDic.find(targetPayType);
    if (list != _payTypeDic.end() && !list->second.empty()) {
      searched = true;
      for (const auto& request : list->second)
        if (match(request.ItemConfig, itemConfig)) {
          taken = &request;
          break;
        }
    }
  } else {
    auto list = _propDic.find(propId);
    if (list != _propDic.end() && !list->second.empty()) {
      searched = true;
      for (const auto& request : list->second)
        if (request.SkuPayType == targetPayType) {
          taken = &request;
          break;
        }
    }
  }
  const Platform::Guid answer = taken ? SkuOf(*taken) : Platform::Guid();
  if (searched && !taken)
    Platform::Log::Error(Platform::Text::FormatIndexed(
        "GlobalAggregationAgent not found targetPayTypeSkuId skuId with payType: {0} propId: {1}",
        {PayTypeName(targetPayType), propId}));
  Platform::Log::Info("GlobalAggregationAgent.targetPayTypeSkuId: " + answer.ToString());
  return answer;
}

std::shared_ptr<BasePayAgent> GlobalAggregationAgent::GetPayAgentByPayType(SkuPayType payType) const {
  return FirstOfPayType(supportedAgents, payType);
}

// ---- the pre-pay step ----

Platform::Task<BasePayAgent::PrePayResult> GlobalAggregationAgent::callPrePayInfo(const PrePayExtraInfo& info) {
  if (_tcs && !_tcs->GetTask().IsCompleted()) _tcs->TrySetCanceled();
  _tcs.emplace();
  if (_finalSupportTypes.empty()) return BasePayAgent::callPrePayInfo(info);
  if (_finalSupportTypes.size() == 1) {
    _currentPayType = _finalSupportTypes.front();
    return AskChild(Self<GlobalAggregationAgent>(), GetPayAgentByPayType(_currentPayType), _currentPayType, info,
                    *_tcs);
  }
  Platform::SceneObject* canvas = nullptr;
  try {
    canvas = Korvane::Common::UI::CommonUIUtils::GetSDKCanvas()->Object();
  } catch (...) {
    return Platform::Task<PrePayResult>::FromException(std::current_exception());
  }
  return Module::GlobalAggregationPayWayPanel::LaunchPanel(Self<GlobalAggregationAgent>(), _finalSupportTypes, info,
                                                           canvas);
}

Platform::Task<BasePayAgent::PrePayResult> GlobalAggregationAgent::AskChild(
    std::shared_ptr<GlobalAggregationAgent> self, std::shared_ptr<BasePayAgent> child, SkuPayType payType,
    PrePayExtraInfo info, Platform::TaskCompletionSource<PrePayResult> step) {
  PrePayResult answer;
  if (child) {
    answer = co_await child->callPrePayInfo(info);
  } else {
    // The order is still made for the pay way's SKU; its payment then reports the failure.
    Platform::Log::Error("GlobalAggregationAgent: no pay agent for pay type " + PayTypeName(payType));
  }
  // A newer step may have cancelled this one meanwhile: then it ends cancelled.
  step.TrySetResult(self->ProcessResult(answer, payType, info.SkuId));
  co_return co_await step.GetTask();
}

BasePayAgent::PrePayResult GlobalAggregationAgent::ProcessResult(const PrePayResult& answer, SkuPayType payType,
                                                                 const std::string& skuId) {
  const Platform::Guid target = GetTargetPayTypeSkuIdByPayTypeAndSkuId(payType, skuId);
  PrePayResult result{.Extra = SkuIdExtra(target), .PayWayOptionType = answer.PayWayOptionType};
  if (!answer.Extra || answer.Extra->empty()) return result;
  try {
    Document extra = Platform::Json::ParseDocument(*answer.Extra);
    if (!extra.is_object()) throw Platform::JsonReaderException("The pre-pay extra is no JSON object.");
    extra["sku_id"] = target.ToString();
    result.Extra = Platform::Json::Dump(extra, /*indent=*/true);
  } catch (const std::exception& e) {
    Platform::Log::Error(std::string("GlobalAggregationAgent.ProcessResult: ") + e.what());
  }
  return result;
}

// ---- forwarding ----

void GlobalAggregationAgent::ReportMissingChild(const std::string& orderId, const std::string& productId) {
  const std::string reason = "No pay agent for pay type " + PayTypeName(_currentPayType);
  Platform::Log::Error("GlobalAggregationAgent: " + reason);
  Hub()->Callback().OnPayFail(ParamPay{.orderId = orderId, .productId = productId, .extra = reason},
                              Self<BasePayAgent>());
}

void GlobalAggregationAgent::callPay(const std::string& orderId, const std::string& productId,
                                     const std::string& productName, int32_t price, const std::string& extra) {
  Platform::Log::Info("GlobalAggregationAgent.callPay: " + orderId + " " + productId + " " + productName + " " +
                      std::to_string(price) + " " + WithoutSecrets(extra));
  auto child = GetPayAgentByPayType(_currentPayType);
  if (!child) return ReportMissingChild(orderId, productId);
  child->callPay(orderId, productId, productName, price, extra);
}

std::optional<ParamPay> GlobalAggregationAgent::ConvertArgToPurchaseInfo(const std::string& arg) {
  Platform::Log::Info("GlobalAggregationAgent.ConvertArgToPurchaseInfo: " + WithoutSecrets(arg));
  auto child = GetPayAgentByPayType(_currentPayType);
  if (!child) {
    Platform::Log::Error("GlobalAggregationAgent: no pay agent for pay type " + PayTypeName(_currentPayType));
    return std::nullopt;
  }
  return child->ConvertArgToPurchaseInfo(arg);
}

void GlobalAggregationAgent::callConfirmPaySuccess(const std::string& thirdPartyOrderId) {
  for (const auto& agent : std::vector(supportedAgents)) agent->callConfirmPaySuccess(thirdPartyOrderId);
  Platform::Log::Info("GlobalAggregationAgent.callConfirmPaySuccess: " + thirdPartyOrderId);
}

void GlobalAggregationAgent::callConsumeChannelOrder(const std::string& thirdOrderId) {
  Platform::Log::Info("[中台]consume channel order: " + thirdOrderId);
  for (const auto& agent : std::vector(supportedAgents)) agent->callConsumeChannelOrder(thirdOrderId);
}

void GlobalAggregationAgent::callSaveOrder2KeyChain(const std::vector<CacheOrderInfo>& orders) {
  for (const auto& agent : std::vector(supportedAgents)) agent->callSaveOrder2KeyChain(orders);
}

void GlobalAggregationAgent::callConfirmKeptPurchase(const std::string& thirdPartyOrderId) {
  for (const auto& agent : std::vector(supportedAgents)) agent->callConfirmKeptPurchase(thirdPartyOrderId);
}

void GlobalAggregationAgent::recvInitProductInfos(const std::string& arg) {
  for (const auto& agent : std::vector(supportedAgents)) agent->recvInitProductInfos(arg);
}

Platform::Task<std::vector<ParamPay>> GlobalAggregationAgent::callGetHistoryOrders(const std::string& extra) {
  Platform::Log::Info("[中台]get  history orders");
  std::vector<Platform::Task<std::vector<ParamPay>>> tasks;
  for (const auto& agent : supportedAgents) {
    try {
      tasks.push_back(agent->callGetHistoryOrders(extra));
    } catch (...) {
      tasks.push_back(Platform::Task<std::vector<ParamPay>>::FromException(std::current_exception()));
    }
  }
  return GatherHistory(supportedAgents, std::move(tasks));
}

Platform::Task<GlobalAggregationAgent::MetaProducts> GlobalAggregationAgent::callGetMetaProductsInfo() {
  std::vector<Platform::Task<MetaProducts>> tasks;
  for (const auto& agent : supportedAgents) {
    try {
      tasks.push_back(agent->callGetMetaProductsInfo());
    } catch (...) {
      tasks.push_back(Platform::Task<MetaProducts>::FromException(std::current_exception()));
    }
  }
  return GatherMetaProducts(std::move(tasks));
}

// ---- web pay completion ----

void GlobalAggregationAgent::OnFocus(bool has_focus) {
  if (!has_focus) return;
  if (_currentPayType != SkuPayType::PayerMax && _currentPayType != SkuPayType::Vv) return;
  Hub()->Callback().OnPaySuccess(ParamPay{}, Self<BasePayAgent>());
}

}  // namespace Halvern::Agent
