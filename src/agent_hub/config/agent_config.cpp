/*
 * Derives the names that agents are looked up by, the Java package and the engine-side class, from
 * enumeration member names. It also builds the empty configuration of each kind.
 */
#include "agent_hub/config/agent_config.h"

#include "agent_hub/config/config_text.h"
#include "platform/base/text.h"

namespace Halvern::Config {

std::string AndroidAgentInfo::GetAndroidPackageName() const {
  if (androidAgent == AndroidAgentType::None) return {};
  return "com.korvane.sdk.agent:" + Platform::Text::ToLowerAscii(EnumText(androidAgent));
}

// An absent version still leaves the last colon, so TapTapAccount ends in ":taptapaccount:".
std::string AndroidAgentInfo::packageNameWithVersion() const {
  std::string package = GetAndroidPackageName();
  if (package.empty()) return {};
  return package + ":" + version.value_or("");
}

std::string AgentConfig::unityAgentName() const {
  auto value = unityAgentEnum();
  if (!value) return {};
  return std::visit(
      [](auto agent) {
        // The visitor is generic because each kind has its own enumeration and so its own name
        // table.
        auto name = Platform::Json::EnumName(agent);
        return name ? std::string(*name) : std::string();
      },
      *value);
}

// Only unityAgent is set: a fresh configuration already has no twin and no parameters, but it
// names the Android agent.
AccountAgentConfig AccountAgentConfig::Empty() {
  AccountAgentConfig config;
  config.unityAgent = UnityAccountAgent::EmptyAccountAgent;
  return config;
}

PayAgentConfig PayAgentConfig::Empty() {
  PayAgentConfig config;
  config.unityAgent = UnityPayAgent::EmptyPayAgent;
  return config;
}

AdAgentConfig AdAgentConfig::Empty() {
  AdAgentConfig config;
  config.unityAgent = UnityAdAgent::EmptyAdAgent;
  return config;
}

SpecialAgentConfig SpecialAgentConfig::Empty() {
  SpecialAgentConfig config;
  config.unityAgent = UnitySpecialAgent::EmptySpecialAgent;
  return config;
}

}  // namespace Halvern::Config
