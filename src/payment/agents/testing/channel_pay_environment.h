// Test support for the channel pay agents: a test holds it. The hub environment (headless
// engine, default fake Android side with its pay channels, agent classes registered, the
// channel pay agents among them), a build of one pay agent whose twin is a channel's, and a
// recorder of the pay reports the agents raise.
//
//   ChannelPayEnvironment env;
//   auto agent = env.Start<BiliBiliPayAgent>("BiliBiliPayAgent", "BiliBiliPay");
//   agent->callPay("1001", "gem_60", "60 Gems", 599, "{}");
//   ASSERT_TRUE(env.engine().RunUntil([&] { return env.reports.Count() == 1; }));
//   EXPECT_EQ(env.reports.At(0).state, PayState::Success);
//
// Main thread (the test's thread) only.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "agent_hub/agents/base_pay_agent.h"
#include "agent_hub/testing/hub_environment.h"
#include "platform/android/fake_pay_channels.h"
#include "testing/event_recorder.h"

namespace Halvern::Agent {

// One onPay report of the hub's callbacks.
struct PayReport {
  ParamPay pay;
  PayState state = PayState::Unknown;
  std::shared_ptr<BasePayAgent> agent;  // the agent that raised it
};

class ChannelPayEnvironment {
 public:
  ChannelPayEnvironment();

  // Starts the hub on a build with the one pay agent class agent ("BiliBiliPayAgent") over the
  // twin of channel ("BiliBiliPay"); with link, the Android side announces its agents and the
  // agent is linked. Null when the hub made another class.
  template <typename T = BasePayAgent>
  std::shared_ptr<T> Start(const std::string& agent, const std::string& channel, bool link = true) {
    StartHub(agent, channel, link);
    return std::dynamic_pointer_cast<T>(hub_->Pay());
  }
  // Starts the hub on a build with the pay agent entries pay_agent_configs (a JSON array of
  // payAgentConfigs entries) and links them; channel is the twin Channel() and TwinCalls mean.
  // The hub's first pay agent as T.
  template <typename T = BasePayAgent>
  std::shared_ptr<T> StartBuild(const std::string& pay_agent_configs, const std::string& channel = {}) {
    StartHubWith(pay_agent_configs, channel, true);
    return std::dynamic_pointer_cast<T>(hub_->Pay());
  }
  // Announces the Android side's agents (for a Start without link).
  void Link() { env.AnnounceAndroidAgents(); }

  Platform::Android::FakePayChannel Channel() const { return env.Side().PayChannel(channel_); }
  // The calls of method made on the channel's twin.
  std::vector<Platform::Android::FakeCall> TwinCalls(const std::string& method) const {
    return HubEnvironment::TwinCalls(channel_, method);
  }
  // A callback from the channel's twin to its agent, delivered.
  void SendFromTwin(const std::string& method, const std::string& text);

  Platform::Testing::TestEngine& engine() { return env.engine; }
  AgentHub& Hub() const { return *hub_; }

  HubEnvironment env;
  // Every onPay the hub raised, oldest first.
  Platform::Testing::EventRecorder<PayReport> reports;

 private:
  void StartHub(const std::string& agent, const std::string& channel, bool link);
  void StartHubWith(const std::string& pay_agent_configs, const std::string& channel, bool link);

  std::string channel_;
  std::shared_ptr<AgentHub> hub_;
  Platform::Subscription on_pay_;
};

}  // namespace Halvern::Agent
