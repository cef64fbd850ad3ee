// The 4399 channel's pay agent. A success the twin reports is held until the app next gains
// focus (the channel reports it while its own pay screen is still up) and raised then, on the
// main thread; every success held by then is raised, oldest first, none replaced. Failures,
// cancels and unknown outcomes are raised at once. It also lists the channel's history orders
// ("orderId" is the channel order id), echoes the twin's order loop (recvLoopOrder ->
// "callLoopOrder"), asks the twin to consume every order it holds (after a login) and shows
// the purchase recorder's list. Main thread only.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "payment/agents/android_history_pay_agent.h"
#include "payment/agents/purchase_recorder.h"

namespace Halvern::Agent {

class Game4399PayAgent : public AndroidHistoryPayAgent {
 public:
  // The purchase recorder's Java class and its list operation.
  static constexpr const char* kPurchaseManagerClass = Util::PurchaseRecorder::kPurchaseManagerClass;

  Game4399PayAgent();

  // Converts the text as the generic agent does and holds the success for the next focus gain.
  void recvPaySuccess(const std::string& text) override;
  // The static "showInfos"(current activity, records) of the purchase recorder. Every Java
  // handle is released after the call, also when it fails; a failure reaches the caller.
  void callShowHistoryOrder(const std::vector<std::string>& records) override;
  // Logs "recvConfirmMissingOrderFailed: " + text as an error.
  void recvProductInfoFail(const std::string& text) override;
  // "callConsumeAllOrders", no arguments.
  void callConsumeAllOrders() override;
  // "callLoopOrder" with the same third-party order id, at once.
  void recvLoopOrder(const std::string& thirdOrderId);
  // On a focus gain, raises every held success.
  void OnFocus(bool has_focus) override;

  // Successes waiting for focus, oldest first.
  std::deque<ParamPay> recvPaySuccessTasks{};

 protected:
  bool LogsHistoryRequest() const override { return true; }
};

}  // namespace Halvern::Agent
