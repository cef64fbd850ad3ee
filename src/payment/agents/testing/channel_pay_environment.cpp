/*
 * Starts a hub on a build config written for the test and records the pay reports it raises. The
 * agent classes are registered on construction, ahead of any hub start that has to make one.
 */
#include "payment/agents/testing/channel_pay_environment.h"

#include "payment/agents/channel_pay_agent_classes.h"

namespace Halvern::Agent {

ChannelPayEnvironment::ChannelPayEnvironment() { RegisterChannelPayAgentClasses(); }

void ChannelPayEnvironment::StartHub(const std::string& agent, const std::string& channel, bool link) {
  // Both names are pasted in without escaping, so a quote or backslash in them would break the
  // JSON.
  StartHubWith(R"([{"unityAgent": ")" + agent + R"(", "androidAgentInfo": {"androidAgent": ")" + channel + R"("}}])",
               channel, link);
}

void ChannelPayEnvironment::StartHubWith(const std::string& pay_agent_configs, const std::string& channel, bool link) {
  channel_ = channel;
  env.WriteBuildConfig(R"({"payAgentConfigs": )" + pay_agent_configs + "}");
  hub_ = env.StartHub();
  on_pay_ = hub_->Callback().onPay.Subscribe(
      [add = reports.Adder()](const ParamPay& pay, PayState state, const auto& agent) { add({pay, state, agent}); });
  // Linking comes after the subscription, so a report raised while linking is recorded too.
  if (link) Link();
}

void ChannelPayEnvironment::SendFromTwin(const std::string& method, const std::string& text) {
  env.Side().SendFromTwin(HubEnvironment::Twin(channel_), method, text);
  env.engine.RunFrames(1);
}

}  // namespace Halvern::Agent
