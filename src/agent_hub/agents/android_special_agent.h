// The generic special agent: forwards its calls to its Java twin.
#pragma once

#include <string>

#include "agent_hub/agents/base_special_agent.h"

namespace Halvern::Agent {

class AndroidSpecialAgent : public BaseSpecialAgent {
 public:
  void callPrivacyAgree() override { Call("callPrivacyAgree"); }
  bool callCanShowExitDialog() override { return Call<bool>("callCanShowExitDialog"); }
  std::string callGetChannelId() override { return Call<std::string>("callGetChannelId"); }
  void callCheckUpdate() override { Call("callCheckUpdate"); }
  void callReview() override { Call("callReview"); }
  void callCustomerService(const std::string& extra) override { Call("callCustomerService", extra); }
};

}  // namespace Halvern::Agent
