// Anti-addiction settings of a distro ("antiAddictionConfig").
#pragma once

#include <cstdint>
#include <vector>

#include "agent_hub/config/config_enums.h"
#include "agent_hub/config/config_rules.h"
#include "platform/json/record.h"

namespace Halvern::Config {

// Buttons of the anti-addiction views.
struct AntiAddictionUIOption {
  bool isShowExitButton = true;
  bool isShowLogoutButton = true;
};
CONFIG_RECORD(AntiAddictionUIOption, isShowExitButton, isShowLogoutButton);

struct AntiAddictionRelationConfig {
  UniversalSdkType LoginSdkType = UniversalSdkType::Unknown;
  AntiAddictionCheckPolicy antiAddictionCheckPolicy = AntiAddictionCheckPolicy::ThirdPartyChannel;
};
CONFIG_RECORD(AntiAddictionRelationConfig, (LoginSdkType, Name("loginSdkType")),
              (antiAddictionCheckPolicy, Name("antiAddictionPolicy")));

struct AntiAddictionChannelConfig {
  bool isEnabled = false;
  // Age-rating limit: only players of at least cadpaAgeLimit years may enter.
  bool isEnableCADPA = false;
  uint32_t cadpaAgeLimit = 12;
  // Adjusted working days around public holidays count in the holiday rules.
  bool useTiaoxiu = true;
  AntiAddictionUIOption UIOption{};
  bool isStrict = true;
  std::vector<AntiAddictionRelationConfig> relationConfig{};
};
CONFIG_RECORD(AntiAddictionChannelConfig, isEnabled, isEnableCADPA, cadpaAgeLimit, useTiaoxiu,
              (UIOption, Name("uiOption")), isStrict, relationConfig);

}  // namespace Halvern::Config
