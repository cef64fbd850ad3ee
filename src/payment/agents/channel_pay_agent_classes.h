// Makes the channel pay agents creatable by the names a distro's pay agent entries give
// ("BaiDuPayAgent", "XiaoMiGlobalPayAgent", ...): each class under "Halvern.Agent." + its name,
// beside the agent hub's own classes. The app calls it once before the hub starts, as it calls
// AgentLinker::RegisterAgentClasses. Idempotent.
#pragma once

namespace Halvern::Agent {

void RegisterChannelPayAgentClasses();

}  // namespace Halvern::Agent
