// The agent hub's process-wide destroy action, AgentHub::doDestroy. It lives here, below the hub,
// so that kit helpers which must stop when the hub goes (the token-bucket throttle) can add
// themselves without depending on the hub. The hub raises it from its destroy step.
#pragma once

#include "platform/base/event.h"

namespace Halvern {

// Made on first use, never destroyed: handlers may be removed while the process exits.
Platform::Event<>& AgentHubDestroyAction();

}  // namespace Halvern
