// The registry of agent classes the hub can create by name: each under "Halvern.Agent." + its
// class name, the five bases with their kind's marker (which their subclasses inherit). The app
// calls RegisterAgentClasses once before the hub starts (a static initialiser in a library
// would be dropped by the linker); the channel pay agents and the ad-mediation agent register
// themselves the same way from their own libraries (RegisterAgentClass).
#pragma once

#include <string>

#include "agent_hub/util/reflection_util.h"

namespace Halvern::Agent {

class AgentLinker {
 public:
  static constexpr const char* kNamespace = "Halvern.Agent.";

  // Registers the bases and every account, pay, ad, special and native agent of this library.
  // Idempotent.
  static void RegisterAgentClasses();

  // Registers T under "Halvern.Agent." + name.
  template <typename T>
  static void RegisterAgentClass(const std::string& name) {
    ReflectionUtil::Register<T>(kNamespace + name);
  }
};

}  // namespace Halvern::Agent
