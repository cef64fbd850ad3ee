// The account kind of agent: sign-in, sign-out, account switch and real-name requests to the
// channel SDK, and the results as SdkCallback events. The base forwards nothing: its logout acts
// as the twin's logout report at once; the Android forwarding agent and the channel agents send
// the calls to their twins.
#pragma once

#include <string>

#include "agent_hub/agents/sdk_agent.h"

namespace Halvern::Agent {

class BaseAccountAgent : public SdkAgent {
 public:
  BaseAccountAgent();

  // Nothing in the system sets these; callers may.
  std::string uid;
  std::string token;

  // uid is not empty.
  virtual bool sdkLogin() const { return !uid.empty(); }
  virtual void callLogin(const std::string& extra);
  virtual void callLoginConfirmSuccess(const std::string& extra);
  // Acts as recvLogout(extra) at once.
  virtual void callLogout(const std::string& extra);
  virtual void callSwitchUser(const std::string& extra);
  virtual void callVisitorBindAccount(const std::string& extra);
  virtual void callShowAccountSetting(const std::string& extra);
  // Raises onLogin(arg, this).
  virtual void recvLogin(const std::string& arg);
  // Raises onLoginFail(SdkError("DefaultError", arg), this).
  virtual void recvLoginFail(const std::string& arg);
  // Replaces the hub's userInfo with an empty one, then raises onLogout(this).
  virtual void recvLogout(const std::string& arg);
  // Raises onSwitchUser(arg, this).
  virtual void recvSwitchUser(const std::string& arg);
  virtual void callRealNameAuth();
  virtual void callRequestRealName();
  virtual void recvRealNameResult(const std::string& arg);
  virtual void recvAddition(const std::string& arg);
};

}  // namespace Halvern::Agent
