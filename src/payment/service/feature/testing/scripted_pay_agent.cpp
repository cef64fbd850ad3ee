/*
 * Plays a pay channel from one process-wide script that tests change through Current(). Each
 * scripted call is logged before anything else happens, so a test can count even calls that get no
 * answer. Queries are answered at once, kept in a held list until the matching release, or left
 * pending for good; callPay reports through the hub instead of returning a result.
 */
#include "payment/service/feature/testing/scripted_pay_agent.h"

#include "agent_hub/agent_hub.h"
#include "agent_hub/agents/agent_linker.h"
#include "platform/base/process_state.h"

namespace Korvane::Services::Accounts::Features::Testing {

namespace {
// Allocated on first use and never deleted, so the script stays usable during static
// initialisation and exit.
ScriptedPayAgent::Script& State() {
  static auto* script = new ScriptedPayAgent::Script;
  return *script;
}
// A reset swaps in a fresh script: logged calls and held queries go, and callPay reports Success
// again.
const bool registered = Platform::ProcessState::Register("payment.scripted_pay_agent", [] { State() = {}; },
                                                         Platform::ProcessState::kFeatures);
}  // namespace

size_t ScriptedPayAgent::Script::Count(const std::string& name) const {
  size_t n = 0;
  for (const auto& call : calls) n += call.first == name;
  return n;
}

void ScriptedPayAgent::Register() { Halvern::Agent::AgentLinker::RegisterAgentClass<ScriptedPayAgent>(kClassName); }

// The list is moved out and the flag cleared before anything is answered, so a query made in
// response is not held and cannot grow the list being walked. With history at nullopt, held
// queries get an empty list, while a new query would stay pending.
void ScriptedPayAgent::ReleaseHistory() {
  auto held = std::move(State().held_history);
  State().hold_history = false;
  for (auto& source : held) source.TrySetResult(State().history.value_or(std::vector<Halvern::Agent::ParamPay>{}));
}

// prePay is read here, not when the query came in, so a test can choose the answer while the
// purchase waits.
void ScriptedPayAgent::ReleasePrePay() {
  auto held = std::move(State().held_prepay);
  State().hold_prepay = false;
  for (auto& source : held) source.TrySetResult(State().prePay);
}

ScriptedPayAgent::Script& ScriptedPayAgent::Current() { return State(); }

void ScriptedPayAgent::callPay(const std::string& orderId, const std::string& productId, const std::string&,
                               int32_t, const std::string&) {
  State().calls.emplace_back("callPay", orderId);
  if (!State().payOutcome) return;
  Halvern::Agent::ParamPay pay;
  pay.orderId = orderId;
  pay.productId = productId;
  // Order "12" reports "CH-12"; PaymentEnvironment marks the order paid with this id unless the
  // fake channel lists an order of its own for it.
  pay.channelOrderId = "CH-" + orderId;
  Hub()->Callback().OnPay(pay, *State().payOutcome, Self<BasePayAgent>());
}

void ScriptedPayAgent::callConfirmPaySuccess(const std::string& thirdPartyOrderId) {
  State().calls.emplace_back("callConfirmPaySuccess", thirdPartyOrderId);
}

Platform::Task<ScriptedPayAgent::PrePayResult> ScriptedPayAgent::callPrePayInfo(const Halvern::Agent::PrePayExtraInfo& info) {
  State().calls.emplace_back("callPrePayInfo", info.SkuId);
  if (State().hold_prepay) {
    State().held_prepay.emplace_back();
    return State().held_prepay.back().GetTask();
  }
  return Platform::FromResult(State().prePay);
}

Platform::Task<ScriptedPayAgent::IResult<std::vector<ScriptedPayAgent::MetaProductInfo>>>
ScriptedPayAgent::callGetMetaProductsInfo() {
  State().calls.emplace_back("callGetMetaProductsInfo", "");
  // The source is dropped at once, so its task never completes. With two answers queued, the third
  // query ends up here.
  if (State().meta.empty()) return Platform::TaskCompletionSource<IResult<std::vector<MetaProductInfo>>>().GetTask();
  auto answer = State().meta.front();
  State().meta.pop_front();
  return Platform::FromResult(answer);
}

Platform::Task<std::vector<Halvern::Agent::ParamPay>> ScriptedPayAgent::callGetHistoryOrders(const std::string& extra) {
  State().calls.emplace_back("callGetHistoryOrders", extra);
  // Holding is checked before the nullopt case, so a held query can still be answered by
  // ReleaseHistory.
  if (State().hold_history) {
    State().held_history.emplace_back();
    return State().held_history.back().GetTask();
  }
  if (!State().history) return Platform::TaskCompletionSource<std::vector<Halvern::Agent::ParamPay>>().GetTask();
  return Platform::FromResult(*State().history);
}

void ScriptedPayAgent::callRequestProductInfo(const std::vector<ProductRequestInfo>& requestInfos) {
  State().calls.emplace_back("callRequestProductInfo", std::to_string(requestInfos.size()));
}

void ScriptedPayAgent::callConsumeChannelOrder(const std::string& thirdOrderId) {
  State().calls.emplace_back("callConsumeChannelOrder", thirdOrderId);
}

void ScriptedPayAgent::callSaveOrder2KeyChain(const std::vector<CacheOrderInfo>& orders) {
  // The log keeps only the number of orders, "2" for two; keyChain keeps the lists themselves, one
  // entry per call.
  State().calls.emplace_back("callSaveOrder2KeyChain", std::to_string(orders.size()));
  State().keyChain.push_back(orders);
}

}  // namespace Korvane::Services::Accounts::Features::Testing
