#include "payment/agents/game4399_pay_agent.h"

#include "payment/agents/purchase_recorder.h"
#include "payment/agents/web/pay_log_text.h"
#include "platform/base/log.h"

namespace Halvern::Agent {

Game4399PayAgent::Game4399PayAgent() { RegisterCallback("recvLoopOrder", &Game4399PayAgent::recvLoopOrder); }

void Game4399PayAgent::recvPaySuccess(const std::string& text) {
  std::optional<ParamPay> pay = ConvertArgToPurchaseInfo(text);
  if (pay) recvPaySuccessTasks.push_back(std::move(*pay));
}

void Game4399PayAgent::OnFocus(bool has_focus) {
  if (!has_focus) return;
  // One at a time: should a handler throw, the successes behind it stay held for the next gain.
  while (!recvPaySuccessTasks.empty()) {
    ParamPay pay = std::move(recvPaySuccessTasks.front());
    recvPaySuccessTasks.pop_front();
    Hub()->Callback().OnPaySuccess(pay, Self<BasePayAgent>());
  }
}

void Game4399PayAgent::callShowHistoryOrder(const std::vector<std::string>& records) {
  Util::PurchaseRecorder::ShowInfos(records);
}

void Game4399PayAgent::recvProductInfoFail(const std::string& text) {
  Platform::Log::Error("recvConfirmMissingOrderFailed: " + WithoutSecrets(text));
}

void Game4399PayAgent::callConsumeAllOrders() { Call("callConsumeAllOrders"); }

void Game4399PayAgent::recvLoopOrder(const std::string& thirdOrderId) { Call("callLoopOrder", thirdOrderId); }

}  // namespace Halvern::Agent
