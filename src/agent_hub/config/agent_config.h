// The channel agents of a build: for each agent, the engine-side class the agent hub creates
// (unityAgent, by kind), its Java twin (androidAgentInfo), the sign-in or pay kind it serves
// (universalType) and the parameters handed to the twin when it is linked (sdkParams).
// sdkParams hold channel secrets: their values are never logged.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "agent_hub/config/config_enums.h"
#include "agent_hub/config/config_rules.h"
#include "platform/json/ordered_map.h"
#include "platform/json/record.h"

namespace Halvern::Config {

// The agent's Java twin.
struct AndroidAgentInfo {
  // None: the agent has no twin.
  AndroidAgentType androidAgent = AndroidAgentType::None;
  // Version of the Java agent package.
  std::optional<std::string> version{};

  // "com.korvane.sdk.agent:" + the member name in lower case; empty for None.
  std::string GetAndroidPackageName() const;
  // The package name, ":" and version; empty when the package name is.
  std::string packageNameWithVersion() const;
};
CONFIG_RECORD(AndroidAgentInfo, androidAgent, version);

// One ad slot of an ad agent.
struct AdConfig {
  AdType adType = AdType::RewardVideo;
  std::optional<std::string> adName{};
  std::optional<std::string> adId{};
  std::optional<std::string> sceneId{};
};
CONFIG_RECORD(AdConfig, adType, adName, adId, sceneId);

// The configured agent class of any kind.
using AgentEnumValue = std::variant<UnityAccountAgent, UnityPayAgent, UnityAdAgent, UnitySpecialAgent>;

class AccountAgentConfig;
class PayAgentConfig;
class AdAgentConfig;
class SpecialAgentConfig;

class AgentConfig {
 public:
  virtual ~AgentConfig() = default;

  UniversalSdkType universalType = UniversalSdkType::Unknown;
  AndroidAgentInfo androidAgentInfo{};
  Platform::OrderedMap<std::string, std::string> sdkParams{};

  // The agent class, as the kind's enumeration; none for the base.
  virtual std::optional<AgentEnumValue> unityAgentEnum() const { return std::nullopt; }
  // The member name of unityAgentEnum; empty when there is none (also for a value that names
  // no member), in which case the agent hub creates no agent.
  std::string unityAgentName() const;

  // The Empty configuration of kind T (one of the four kinds below); null for any other T.
  template <typename T>
  static std::shared_ptr<T> GetEmptyConfig();
};

class AccountAgentConfig : public AgentConfig {
 public:
  UnityAccountAgent unityAgent = UnityAccountAgent::AndroidAccountAgent;
  std::optional<AgentEnumValue> unityAgentEnum() const override { return unityAgent; }
  // EmptyAccountAgent, no Java twin, no parameters, universalType Unknown.
  static AccountAgentConfig Empty();
};
CONFIG_RECORD(AccountAgentConfig, universalType, androidAgentInfo, sdkParams, unityAgent);

class PayAgentConfig : public AgentConfig {
 public:
  UnityPayAgent unityAgent = UnityPayAgent::AndroidPayAgent;
  std::optional<AgentEnumValue> unityAgentEnum() const override { return unityAgent; }
  static PayAgentConfig Empty();
};
CONFIG_RECORD(PayAgentConfig, universalType, androidAgentInfo, sdkParams, unityAgent);

class AdAgentConfig : public AgentConfig {
 public:
  UnityAdAgent unityAgent = UnityAdAgent::AndroidAdAgent;
  std::vector<AdConfig> ads{};
  std::optional<AgentEnumValue> unityAgentEnum() const override { return unityAgent; }
  static AdAgentConfig Empty();
};
CONFIG_RECORD(AdAgentConfig, universalType, androidAgentInfo, sdkParams, unityAgent, ads);

class SpecialAgentConfig : public AgentConfig {
 public:
  UnitySpecialAgent unityAgent = UnitySpecialAgent::AndroidSpecialAgent;
  std::optional<AgentEnumValue> unityAgentEnum() const override { return unityAgent; }
  static SpecialAgentConfig Empty();
};
CONFIG_RECORD(SpecialAgentConfig, universalType, androidAgentInfo, sdkParams, unityAgent);

template <typename T>
std::shared_ptr<T> AgentConfig::GetEmptyConfig() {
  if constexpr (std::is_same_v<T, AccountAgentConfig> || std::is_same_v<T, PayAgentConfig> ||
                std::is_same_v<T, AdAgentConfig> || std::is_same_v<T, SpecialAgentConfig>) {
    return std::make_shared<T>(T::Empty());
  } else {
    return nullptr;
  }
}

}  // namespace Halvern::Config
