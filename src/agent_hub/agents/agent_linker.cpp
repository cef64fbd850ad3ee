/*
 * Fills the registry through which the hub turns a class name from the build config into an agent.
 * The bases are registered together with a kind marker, while concrete agents pass only their name
 * and take the kind from their base. An agent class that is added without an entry here, or in its
 * own library, cannot be created by name.
 */
#include "agent_hub/agents/agent_linker.h"

#include "agent_hub/agents/android_account_agent.h"
#include "agent_hub/agents/android_ad_agent.h"
#include "agent_hub/agents/android_pay_agent.h"
#include "agent_hub/agents/android_special_agent.h"
#include "agent_hub/agents/base_native_agent.h"
#include "agent_hub/agents/empty_agents.h"
#include "agent_hub/agents/empty_pay_agent.h"
#include "agent_hub/agents/game4399_ad_agent.h"
#include "agent_hub/agents/shang_you_account_agent.h"
#include "agent_hub/agents/shang_you_ad_agent.h"
#include "agent_hub/agents/special_channel_agents.h"

namespace Halvern::Agent {

// Must run before the hub starts, since agents are looked up by name from then on.
void AgentLinker::RegisterAgentClasses() {
  // The bases carry the kind markers; the hub never creates a base.
  ReflectionUtil::Register<BaseAccountAgent, AccountAgentKind>(std::string(kNamespace) + "BaseAccountAgent");
  ReflectionUtil::Register<BaseAdAgent, AdAgentKind>(std::string(kNamespace) + "BaseAdAgent");
  ReflectionUtil::Register<BaseNativeAgent, NativeAgentKind>(std::string(kNamespace) + "BaseNativeAgent");
  ReflectionUtil::Register<BasePayAgent, PayAgentKind>(std::string(kNamespace) + "BasePayAgent");
  ReflectionUtil::Register<BaseSpecialAgent, SpecialAgentKind>(std::string(kNamespace) + "BaseSpecialAgent");

  // The text must equal the config's "unityAgent" value: "AndroidAccountAgent" is stored as
  // "Halvern.Agent.AndroidAccountAgent". Changing it breaks builds that use the old name.
  RegisterAgentClass<AndroidAccountAgent>("AndroidAccountAgent");
  RegisterAgentClass<EmptyAccountAgent>("EmptyAccountAgent");
  RegisterAgentClass<ShangYouAccountAgent>("ShangYouAccountAgent");

  RegisterAgentClass<AndroidPayAgent>("AndroidPayAgent");
  RegisterAgentClass<EmptyPayAgent>("EmptyPayAgent");

  RegisterAgentClass<AndroidAdAgent>("AndroidAdAgent");
  RegisterAgentClass<EmptyAdAgent>("EmptyAdAgent");
  RegisterAgentClass<ShangYouAdAgent>("ShangYouAdAgent");
  RegisterAgentClass<Game4399AdAgent>("Game4399AdAgent");

  RegisterAgentClass<AndroidSpecialAgent>("AndroidSpecialAgent");
  RegisterAgentClass<EmptySpecialAgent>("EmptySpecialAgent");
  RegisterAgentClass<iOSSpecialAgent>("iOSSpecialAgent");
  RegisterAgentClass<GooglePlaySpecialAgent>("GooglePlaySpecialAgent");
  RegisterAgentClass<TapTapSpecialAgent>("TapTapSpecialAgent");
  RegisterAgentClass<Game4399SpecialAgent>("Game4399SpecialAgent");
}

}  // namespace Halvern::Agent
