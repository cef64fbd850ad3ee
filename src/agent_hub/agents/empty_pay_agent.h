// The pay agent of a build that configures none: always initialised, no Java twin, never reports
// a payment outcome. Its queries answer the base's defaults (Select, no history, isOk without
// data).
#pragma once

#include <string>

#include "agent_hub/agents/base_pay_agent.h"

namespace Halvern::Agent {

class EmptyPayAgent : public BasePayAgent {
 public:
  bool SdkInited() const override { return true; }
  void callPay(const std::string&, const std::string&, const std::string&, int32_t, const std::string&) override {}
  void callConfirmPaySuccess(const std::string&) override {}
  void recvInitProductInfos(const std::string&) override {}
  std::optional<ParamPay> ConvertArgToPurchaseInfo(const std::string&) override { return std::nullopt; }
};

}  // namespace Halvern::Agent
