// The generic account agent: forwards every account call to its Java twin.
#pragma once

#include <string>

#include "agent_hub/agents/base_account_agent.h"

namespace Halvern::Agent {

class AndroidAccountAgent : public BaseAccountAgent {
 public:
  static constexpr const char* NeedSetDefaultAndroidUid = "NeedSetDefaultAndroidUid";

  void callLogin(const std::string& extra) override;
  // Sends the hub's userInfo JSON and extra, then asks the hub's first pay agent to consume every
  // order it still holds (skipped, with a warning, when the build has no pay agent).
  void callLoginConfirmSuccess(const std::string& extra) override;
  void callLogout(const std::string& extra) override;
  void callSwitchUser(const std::string& extra) override;
  void callVisitorBindAccount(const std::string& extra) override;
  // extra is not sent.
  void callShowAccountSetting(const std::string& extra) override;
  void callRealNameAuth() override;
  void callRequestRealName() override;
  // Raises onRealNameResult(arg, uid, this).
  void recvRealNameResult(const std::string& arg) override;
  // Raises onAddition(arg, this).
  void recvAddition(const std::string& arg) override;
};

}  // namespace Halvern::Agent
