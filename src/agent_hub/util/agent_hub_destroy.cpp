/*
 * Provides one shared destroy event, and registers a reset that removes its handlers but keeps the
 * event object, so references to it stay valid.
 */
#include "agent_hub/util/agent_hub_destroy.h"

#include "platform/base/process_state.h"
namespace Halvern {

Platform::Event<>& AgentHubDestroyAction() {
  static auto* action = new Platform::Event<>;
  return *action;
}

namespace {
const bool registered =
    Platform::ProcessState::Register("agent_hub.destroy_action", [] { AgentHubDestroyAction().Clear(); });
}  // namespace

}  // namespace Halvern
