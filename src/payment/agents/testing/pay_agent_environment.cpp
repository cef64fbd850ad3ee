/*
 * Does the same for a single agent entry given as JSON text, and records restores besides
 * payments. The entry is pasted into the array as it stands, so it must be valid JSON.
 */
#include "payment/agents/testing/pay_agent_environment.h"

#include "payment/agents/channel_pay_agent_classes.h"

namespace Halvern::Agent {

PayAgentEnvironment::PayAgentEnvironment() { RegisterChannelPayAgentClasses(); }

void PayAgentEnvironment::StartHub(const std::string& config, bool link) {
  env.WriteBuildConfig(R"({"payAgentConfigs": [)" + config + "]}");
  hub_ = env.StartHub();
  // The raising agent is not recorded: PayReport::agent stays null in these reports.
  on_pay_ = hub_->Callback().onPay.Subscribe(
      [add = reports.Adder()](const ParamPay& pay, PayState state, const auto&) { add({pay, state}); });
  on_restore_ = hub_->Callback().onRestoreSuccess.Subscribe(
      [add = restored.Adder()](const ParamPay& pay, const auto&) { add(pay); });
  if (link) env.AnnounceAndroidAgents();
}

}  // namespace Halvern::Agent
