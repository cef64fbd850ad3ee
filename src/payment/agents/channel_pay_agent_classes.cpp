#include "payment/agents/channel_pay_agent_classes.h"

#include "agent_hub/agents/agent_linker.h"
#include "payment/agents/game4399_pay_agent.h"
#include "payment/agents/google_play_pay_agent.h"
#include "payment/agents/pingxx_pay_agent.h"
#include "payment/agents/pre_pay_agents.h"
#include "payment/agents/shang_you_pay_agent.h"
#include "payment/agents/unity_iap_agent.h"
#include "payment/agents/web/global_aggregation_agent.h"
#include "payment/agents/web/web_pay_agent.h"
#include "payment/agents/xiao_mi_global_pay_agent.h"

namespace Halvern::Agent {

void RegisterChannelPayAgentClasses() {
  AgentLinker::RegisterAgentClass<BaiDuPayAgent>("BaiDuPayAgent");
  AgentLinker::RegisterAgentClass<BiliBiliPayAgent>("BiliBiliPayAgent");
  AgentLinker::RegisterAgentClass<ByteDancePayAgent>("ByteDancePayAgent");
  AgentLinker::RegisterAgentClass<Game4399PayAgent>("Game4399PayAgent");
  AgentLinker::RegisterAgentClass<Game7723PayAgent>("Game7723PayAgent");
  AgentLinker::RegisterAgentClass<GlobalAggregationAgent>("GlobalAggregationAgent");
  AgentLinker::RegisterAgentClass<GooglePlayPayAgent>("GooglePlayPayAgent");
  AgentLinker::RegisterAgentClass<HuaWeiPayAgent>("HuaWeiPayAgent");
  AgentLinker::RegisterAgentClass<KuaiShouPayAgent>("KuaiShouPayAgent");
  AgentLinker::RegisterAgentClass<PayerMaxPayAgent>("PayerMaxPayAgent");
  AgentLinker::RegisterAgentClass<PingXXPayAgent>("PingXXPayAgent");
  AgentLinker::RegisterAgentClass<ShangYouPayAgent>("ShangYouPayAgent");
  AgentLinker::RegisterAgentClass<UCPayAgent>("UCPayAgent");
  AgentLinker::RegisterAgentClass<UnityIAPAgent>("UnityIAPAgent");
  AgentLinker::RegisterAgentClass<VivoPayAgent>("VivoPayAgent");
  AgentLinker::RegisterAgentClass<VvAgent>("VvAgent");
  AgentLinker::RegisterAgentClass<XiaoMiGlobalPayAgent>("XiaoMiGlobalPayAgent");
}

}  // namespace Halvern::Agent
