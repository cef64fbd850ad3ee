/*
 * Turns the twin's account reports into events of the hub's callback object, handing over the
 * agent itself as the source. The requests have empty bodies except logout, which goes straight to
 * the report handler, so the base can end a session without a twin. Real-name results and
 * additions are accepted by name and dropped.
 */
#include "agent_hub/agents/base_account_agent.h"

namespace Halvern::Agent {

BaseAccountAgent::BaseAccountAgent() {
  // These pointers name virtual methods, so a call through them reaches a subclass's override
  // without a second registration.
  RegisterCallback("recvLogin", &BaseAccountAgent::recvLogin);
  RegisterCallback("recvLoginFail", &BaseAccountAgent::recvLoginFail);
  RegisterCallback("recvLogout", &BaseAccountAgent::recvLogout);
  RegisterCallback("recvSwitchUser", &BaseAccountAgent::recvSwitchUser);
  RegisterCallback("recvRealNameResult", &BaseAccountAgent::recvRealNameResult);
  RegisterCallback("recvAddition", &BaseAccountAgent::recvAddition);
}

void BaseAccountAgent::callLogin(const std::string&) {}
void BaseAccountAgent::callLoginConfirmSuccess(const std::string&) {}
void BaseAccountAgent::callLogout(const std::string& extra) { recvLogout(extra); }
void BaseAccountAgent::callSwitchUser(const std::string&) {}
void BaseAccountAgent::callVisitorBindAccount(const std::string&) {}
void BaseAccountAgent::callShowAccountSetting(const std::string&) {}

void BaseAccountAgent::recvLogin(const std::string& arg) {
  Hub()->Callback().OnLogin(arg, Self<BaseAccountAgent>());
}

void BaseAccountAgent::recvLoginFail(const std::string& arg) {
  Hub()->Callback().OnLoginFail(Sdk::Agent::Param::SdkError("DefaultError", arg), Self<BaseAccountAgent>());
}

void BaseAccountAgent::recvLogout(const std::string&) {
  auto hub = Hub();
  // Emptied before the event, so a logout handler that reads userInfo no longer finds the account
  // that left.
  hub->userInfo = Sdk::Agent::Param::UserInfo{};
  hub->Callback().OnLogout(Self<BaseAccountAgent>());
}

void BaseAccountAgent::recvSwitchUser(const std::string& arg) {
  Hub()->Callback().OnSwitchUser(arg, Self<BaseAccountAgent>());
}

void BaseAccountAgent::callRealNameAuth() {}
void BaseAccountAgent::callRequestRealName() {}
void BaseAccountAgent::recvRealNameResult(const std::string&) {}
void BaseAccountAgent::recvAddition(const std::string&) {}

}  // namespace Halvern::Agent
