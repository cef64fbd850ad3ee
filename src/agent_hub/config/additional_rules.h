// Extra rules of a distro ("additionalRules"); everything off or absent unless the file says so.
#pragma once

#include <optional>
#include <string>

#include "agent_hub/config/config_rules.h"
#include "platform/json/ordered_map.h"
#include "platform/json/record.h"

namespace Halvern::Config {

struct AdditionalRules {
  bool ShowCloudInfoButton = false;
  bool ShouldRealNameAuth = false;
  bool ShouldAntiAddictionAuth = false;
  bool ShouldLinkPhoneNumber = false;
  bool ShouldLimitRegiste = false;
  // Shown when registration is limited.
  std::optional<std::string> LimitRegisteMsg{};
  std::optional<Platform::OrderedMap<std::string, bool>> AllowUserProfileModified{};
  // The privacy consent flow runs.
  bool ShowPrivacyPolicy = false;
  // The stricter password rule applies.
  bool UseComplexPasswordCheck = false;
};
CONFIG_RECORD(AdditionalRules, (ShowCloudInfoButton, Name("showCloudInfoButton")),
              (ShouldRealNameAuth, Name("shouldRealNameAuth")),
              (ShouldAntiAddictionAuth, Name("shouldAntiAddictionAuth")),
              (ShouldLinkPhoneNumber, Name("shouldLinkPhoneNumber")),
              (ShouldLimitRegiste, Name("shouldLimitRegiste")), (LimitRegisteMsg, Name("limitRegisteMsg")),
              (AllowUserProfileModified, Name("allowUserProfileModified")),
              (ShowPrivacyPolicy, Name("showPrivacyPolicy")),
              (UseComplexPasswordCheck, Name("useComplexPasswordCheck")));

}  // namespace Halvern::Config
