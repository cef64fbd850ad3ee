// The per-channel SDK settings of a build (SdkConfig) and the build configuration proper
// (SdkConfigBuild): channel type, app parameters, behaviour tags, the four agent lists and the
// engine-side SDK wrappers. appParams hold secrets of the channel SDKs and services: their
// values are never logged.
#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "agent_hub/config/agent_config.h"
#include "agent_hub/config/config_enums.h"
#include "agent_hub/config/config_rules.h"
#include "agent_hub/config/config_text.h"
#include "agent_hub/config/unity_sdk_info.h"
#include "platform/json/ordered_map.h"
#include "platform/json/record.h"

namespace Halvern::Config {

namespace detail {

// The final tags once computed. Copies carry the computed set; readers on any thread may
// compute it at once, the first stored set wins.
class FinalTagsCache {
 public:
  FinalTagsCache() = default;
  FinalTagsCache(const FinalTagsCache& other) : tags_(other.Get()) {}
  FinalTagsCache& operator=(const FinalTagsCache& other) {
    if (this != &other) {
      auto tags = other.Get();
      std::lock_guard lock(mu_);
      tags_ = std::move(tags);
    }
    return *this;
  }

  std::optional<std::set<std::string>> Get() const {
    std::lock_guard lock(mu_);
    return tags_;
  }
  std::set<std::string> Store(std::set<std::string> tags) {
    std::lock_guard lock(mu_);
    if (!tags_) tags_ = std::move(tags);
    return *tags_;
  }

 private:
  mutable std::mutex mu_;
  std::optional<std::set<std::string>> tags_;
};

}  // namespace detail

class SdkConfig {
 public:
  virtual ~SdkConfig() = default;

  ChannelType channelType = ChannelType::None;
  // Resolve the service hosts through the public HTTP-DNS service and open web views with it.
  bool usePDns = false;
  // Android package name of the app.
  std::optional<std::string> packageName{};
  // App parameters ("CAPolicy", the keys the SDK wrappers need, ...).
  Platform::OrderedMap<std::string, std::string> appParams{};
  // Behaviour tags: names of BaseChannelTag members and of other tag enumerations.
  std::vector<std::string> tags{};
  // The agents of each kind, in creation order. A null item stays null (written back as null):
  // the agent hub reports it and makes no agent of it.
  std::vector<std::optional<AccountAgentConfig>> accountAgentConfigs{};
  std::vector<std::optional<PayAgentConfig>> payAgentConfigs{};
  std::vector<std::optional<AdAgentConfig>> adAgentConfigs{};
  std::vector<std::optional<SpecialAgentConfig>> specialAgentConfigs{};
  std::vector<UnitySdkInfo> unitySdks{};

  // tags plus the default tags of channelType (none for a value that names no member).
  // Computed on the first read and kept, except in the editor, where every read computes it
  // (and where tags are edited).
  std::set<std::string> FinalTags() const;
  // Whether a final tag equals tag, ignoring letter case.
  bool HasTag(std::string_view tag) const;
  // HasTag of the member's name (of its number when it names none).
  template <Platform::Json::NamedEnum E>
  bool HasTag(E tag) const {
    return HasTag(EnumText(tag));
  }

  // Build tooling: trims white space around every text member, then rebuilds appParams with
  // trimmed keys and values in the same order. Keys that become equal raise ArgumentException
  // ("An item with the same key has already been added. Key: <key>") and leave appParams as
  // they were.
  virtual void Trim();

 private:
  mutable detail::FinalTagsCache finalTags_;
};
CONFIG_RECORD(SdkConfig, channelType, usePDns, packageName, appParams, tags, accountAgentConfigs, payAgentConfigs,
              adAgentConfigs, specialAgentConfigs, unitySdks);

class SdkConfigBuild : public SdkConfig {
 public:
  // Asset paths of the launcher icon, the round icon, the adaptive icon's two layers and the
  // corner badge.
  std::optional<std::string> legacyIcon{};
  std::optional<std::string> roundIcon{};
  std::optional<std::string> adptiveForeground{};
  std::optional<std::string> adptiveBackground{};
  std::optional<std::string> cornerSign{};
  int32_t targetSdkVersion = 29;
  int32_t minSdkVersion = 21;
  bool isArm64 = true;
  bool isArm32 = false;
  bool initApplication = true;
  // The iOS team id.
  std::optional<std::string> teamId{};
  bool activated = false;

  // The SdkConfig part of this build configuration, final-tags cache included.
  SdkConfig CreateSdkConfig() const { return static_cast<const SdkConfig&>(*this); }
  // packageNameWithVersion of every account, pay, ad and special agent, in that order of
  // kinds and in list order, without the empty ones (and without null items).
  std::vector<std::string> GetSdkWrapperBundles() const;
  // Each bundle's text before the first ":".
  std::vector<std::string> GetSdkWrapperNames() const;

  void Trim() override;
};
CONFIG_RECORD(SdkConfigBuild, channelType, usePDns, packageName, appParams, tags, accountAgentConfigs,
              payAgentConfigs, adAgentConfigs, specialAgentConfigs, unitySdks, legacyIcon, roundIcon,
              adptiveForeground, adptiveBackground, cornerSign, targetSdkVersion, minSdkVersion, isArm64, isArm32,
              initApplication, teamId, activated);

}  // namespace Halvern::Config
