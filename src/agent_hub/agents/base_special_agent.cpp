/*
 * Registering here lets a subclass handle capture and share reports just by overriding the
 * handlers.
 */
#include "agent_hub/agents/base_special_agent.h"

namespace Halvern::Agent {

BaseSpecialAgent::BaseSpecialAgent() {
  RegisterCallback("recvCaptureImage", &BaseSpecialAgent::recvCaptureImage);
  RegisterCallback("recvDoShare", &BaseSpecialAgent::recvDoShare);
  RegisterCallback("recvShareSuccess", &BaseSpecialAgent::recvShareSuccess);
}

}  // namespace Halvern::Agent
