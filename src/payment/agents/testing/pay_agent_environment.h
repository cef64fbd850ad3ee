// Test support for the pay agents that a build configures with more than a channel twin (the
// store purchase agent, the Ping++ agent): the hub environment, a build of one pay agent entry
// given as JSON, and recorders of the pay and restore reports the agent raises.
//
//   PayAgentEnvironment env;
//   auto agent = env.Start<UnityIAPAgent>(R"({"unityAgent": "UnityIAPAgent"})");
//   agent->callPay(...);
//   ASSERT_TRUE(env.engine().RunUntil([&] { return env.reports.Count() == 1; }));
//
// Main thread (the test's thread) only.
#pragma once

#include <memory>
#include <string>

#include "payment/agents/testing/channel_pay_environment.h"

namespace Halvern::Agent {

class PayAgentEnvironment {
 public:
  PayAgentEnvironment();

  // Starts the hub on a build whose one pay agent entry is config (a JSON object); with link,
  // the Android side announces its agents. Null when the hub made another class.
  template <typename T = BasePayAgent>
  std::shared_ptr<T> Start(const std::string& config, bool link = true) {
    StartHub(config, link);
    return std::dynamic_pointer_cast<T>(hub_->Pay());
  }

  Platform::Testing::TestEngine& engine() { return env.engine; }
  AgentHub& Hub() const { return *hub_; }

  HubEnvironment env;
  // Every onPay and onRestoreSuccess the hub raised, oldest first.
  Platform::Testing::EventRecorder<PayReport> reports;
  Platform::Testing::EventRecorder<ParamPay> restored;

 private:
  void StartHub(const std::string& config, bool link);

  std::shared_ptr<AgentHub> hub_;
  Platform::Subscription on_pay_;
  Platform::Subscription on_restore_;
};

}  // namespace Halvern::Agent
