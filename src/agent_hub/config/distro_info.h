// The distro of a build: its ids, sign-in and pay kinds, profile, real-name, anti-addiction and
// extra rules, the sub-distros of a blended distro, and the build configuration.
#pragma once

#include <optional>
#include <string>

#include "agent_hub/config/additional_rules.h"
#include "agent_hub/config/anti_addiction_config.h"
#include "agent_hub/config/config_enums.h"
#include "agent_hub/config/config_rules.h"
#include "agent_hub/config/grant_types.h"
#include "agent_hub/config/pay_types.h"
#include "agent_hub/config/profiles.h"
#include "agent_hub/config/real_name_config.h"
#include "agent_hub/config/sdk_config.h"
#include "platform/json/ordered_map.h"
#include "platform/json/record.h"

namespace Halvern::Config {

struct SubDistroInfo {
  // Replaces the distro id at run time when the Android side reports this sub-distro's channel.
  std::optional<std::string> Id{};
  std::optional<std::string> Name{};
};
CONFIG_RECORD(SubDistroInfo, (Id, Name("id")), (Name, Name("name")));

struct DistroInfo {
  // Sent as the distro header; the service core replaces it with a sub-distro's id.
  std::optional<std::string> Id{};
  std::optional<std::string> Name{};
  // Sent as the delivery-platform header.
  std::string DeliveryPlatform{};
  // First = default.
  std::optional<GrantTypeList> GrantTypes{};
  std::optional<PayTypeList> PayTypes{};
  std::optional<Config::Profiles> Profiles{};
  std::optional<Config::RealNameChannelConfig> RealNameChannelConfig{};
  std::optional<Config::AntiAddictionChannelConfig> AntiAddictionChannelConfig{};
  // Keyed by the channel id the Android side reports.
  std::optional<Platform::OrderedMap<std::string, SubDistroInfo>> SubDistroInfos{};
  PrivacyPolicyKind ShowPrivacyPolicy = PrivacyPolicyKind::None;
  std::optional<Config::AdditionalRules> AdditionalRules{};
  // Never absent: a document without one (or with null) gives the defaults.
  SdkConfigBuild BuildConfig{};

  SdkConfigBuild& getSdkConfigBuild() { return BuildConfig; }
  const SdkConfigBuild& getSdkConfigBuild() const { return BuildConfig; }
  void setSdkConfigBuild(SdkConfigBuild value) { BuildConfig = std::move(value); }
  // An aggregated distro: at least one sub-distro.
  bool IsBlendDistro() const { return SubDistroInfos && !SubDistroInfos->empty(); }
};
CONFIG_RECORD(DistroInfo, (Id, Name("id")), (Name, Name("name")), (DeliveryPlatform, Name("deliveryPlatform")),
              (GrantTypes, Name("grantTypes")), (PayTypes, Name("payTypes")), (Profiles, Name("profiles")),
              (RealNameChannelConfig, Name("realNameConfig")),
              (AntiAddictionChannelConfig, Name("antiAddictionConfig")), (SubDistroInfos, Name("subDistroIds")),
              (ShowPrivacyPolicy, Name("showPrivacyPolicy"), AsInteger),
              (AdditionalRules, Name("additionalRules")), (BuildConfig, Name("buildConfig")));

}  // namespace Halvern::Config
