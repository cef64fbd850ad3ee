/*
 * Sends account calls to the Java twin by method name and passes two of its reports on to the
 * hub's callbacks. The method names are plain text shared with the Java side, so both must change
 * together.
 */
#include "agent_hub/agents/android_account_agent.h"

#include "agent_hub/agents/base_pay_agent.h"
#include "platform/base/log.h"

namespace Halvern::Agent {

void AndroidAccountAgent::callLogin(const std::string& extra) { Call("callLogin", extra); }

void AndroidAccountAgent::callLoginConfirmSuccess(const std::string& extra) {
  auto hub = Hub();
  Call("callLoginConfirmSuccess", hub->userInfo.ToString(), extra);
  // The confirmed sign-in stands whether or not a pay agent exists to consume old orders.
  if (hub->AgentsOf(AgentHub::Kind::Pay).empty()) {
    Platform::Log::Warning(ClassName() + ": no pay agent to consume the orders it holds");
    return;
  }
  // Runs after the twin has been told of the confirmed login.
  hub->Pay()->callConsumeAllOrders();
}

// Unlike the base logout, this clears nothing and raises no event; both follow when the twin
// reports recvLogout.
void AndroidAccountAgent::callLogout(const std::string& extra) { Call("callLogout", extra); }
void AndroidAccountAgent::callSwitchUser(const std::string& extra) { Call("callSwitchUser", extra); }
void AndroidAccountAgent::callVisitorBindAccount(const std::string& extra) { Call("callVisitorBindAccount", extra); }
void AndroidAccountAgent::callShowAccountSetting(const std::string&) { Call("callShowAccountSetting"); }
void AndroidAccountAgent::callRealNameAuth() { Call("callRealNameAuth"); }
void AndroidAccountAgent::callRequestRealName() { Call("callRequestRealName"); }

void AndroidAccountAgent::recvRealNameResult(const std::string& arg) {
  // uid is the agent's own field, not part of the report.
  Hub()->Callback().OnRealNameResult(arg, uid, Self<BaseAccountAgent>());
}

void AndroidAccountAgent::recvAddition(const std::string& arg) {
  Hub()->Callback().OnAddition(arg, Self<BaseAccountAgent>());
}

}  // namespace Halvern::Agent
