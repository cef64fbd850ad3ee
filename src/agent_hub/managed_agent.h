// What the agent hub asks of every agent it creates. The agents themselves (SdkAgent and the
// kind bases, agents/) sit above the hub: they reach it through AgentHub::Instance, and the hub
// reaches them only through this interface and the class registry, so the hub's library does
// not depend on the agents' library. The registry is filled by the agents' library
// (AgentLinker::RegisterAgentClasses) with each class under "Halvern.Agent." + its name and the
// marker of its kind.
#pragma once

#include <memory>
#include <string>

namespace Platform::Android {
class JavaObject;
}
namespace Halvern::Config {
class AgentConfig;
}

namespace Halvern::Agent {

// The kind markers the registry carries: a class derives from a kind's base exactly when it
// carries that kind's marker (the bases are registered with it, their subclasses inherit it).
struct AccountAgentKind {};
struct PayAgentKind {};
struct AdAgentKind {};
struct SpecialAgentKind {};
struct NativeAgentKind {};

class ManagedAgent {
 public:
  // The class name without namespace ("ShangYouAccountAgent").
  virtual std::string ClassName() const = 0;
  // Stores the configuration entry the agent was made from and runs the agent's Init.
  virtual void Setup(std::shared_ptr<Config::AgentConfig> config) = 0;
  // The stored entry; null before Setup.
  virtual const Config::AgentConfig* Configuration() const = 0;
  // Links the Java twin (null: none found) and sends it "callLinkAgent".
  virtual void LinkAgent(std::shared_ptr<Platform::Android::JavaObject> androidAgent) = 0;
  // Whether the agent's channel SDK reported its initialisation.
  virtual bool SdkInited() const = 0;

 protected:
  ~ManagedAgent() = default;
};

}  // namespace Halvern::Agent
