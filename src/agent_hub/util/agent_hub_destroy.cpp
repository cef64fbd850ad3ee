#include "agent_hub/util/agent_hub_destroy.h"

namespace Halvern {

Platform::Event<>& AgentHubDestroyAction() {
  static auto* action = new Platform::Event<>;
  return *action;
}

}  // namespace Halvern
