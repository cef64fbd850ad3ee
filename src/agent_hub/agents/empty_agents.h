// The agents the hub creates for a kind the distro configures none of: always initialised, with
// no Java twin, doing what their kind's base does (an empty ad agent loads nothing and is never
// ready). The empty pay agent is in empty_pay_agent.h.
#pragma once

#include <string>

#include "agent_hub/agents/base_account_agent.h"
#include "agent_hub/agents/base_ad_agent.h"
#include "agent_hub/agents/base_special_agent.h"

namespace Halvern::Agent {

class EmptyAccountAgent : public BaseAccountAgent {
 public:
  bool SdkInited() const override { return true; }
};

class EmptyAdAgent : public BaseAdAgent {
 public:
  bool SdkInited() const override { return true; }
  void callEntryAdScenario(const std::string&) override {}
  void callLoadAllAd() override {}
  void callLoadAd(const std::string&) override {}
  bool callIsAdReady(const std::string&) override { return false; }
};

class EmptySpecialAgent : public BaseSpecialAgent {
 public:
  bool SdkInited() const override { return true; }
};

}  // namespace Halvern::Agent
