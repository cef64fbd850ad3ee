// Real-name verification settings of a distro ("realNameConfig").
#pragma once

#include <cstdint>
#include <vector>

#include "agent_hub/config/config_enums.h"
#include "agent_hub/config/config_rules.h"
#include "platform/json/record.h"

namespace Halvern::Config {

// Buttons of the real-name views.
struct RealNameUIOption {
  bool isShowExitButton = true;    // the quit-game button
  bool isShowLogoutButton = true;  // the sign-out button
};
CONFIG_RECORD(RealNameUIOption, isShowExitButton, isShowLogoutButton);

// The policy for one sign-in kind: where the identity comes from and who verifies it.
struct RealNameRelationConfig {
  UniversalSdkType LoginSdkType = UniversalSdkType::Unknown;
  Config::RealNameSourcePolicy RealNameSourcePolicy = Config::RealNameSourcePolicy::ThirdPartyChannel;
  RealNameCheckPolicy realNameCheckPolicy = RealNameCheckPolicy::LocalClient;
};
CONFIG_RECORD(RealNameRelationConfig, (LoginSdkType, Name("loginSdkType")),
              (RealNameSourcePolicy, Name("realNameSourcePolicy")),
              (realNameCheckPolicy, Name("realNameVerifyPolicy")));

struct RealNameChannelConfig {
  bool isEnabled = false;
  // Verification may be skipped (Vietnam only).
  bool isAllowSkip = false;
  // A pending verification may enter the game.
  bool isAllowPending = true;
  // The Vietnamese phone-number verification step.
  bool openVnOpt = false;
  // A verified identity may be changed.
  bool isAllowChangeRealName = false;
  // The settings are fetched from the network.
  bool isEnableNetConfig = false;
  // Days a verification result stays cached.
  int32_t cacheTtl = 0;
  RealNameUIOption UIOption{};
  std::vector<RealNameRelationConfig> relationConfig{};
};
CONFIG_RECORD(RealNameChannelConfig, isEnabled, isAllowSkip, isAllowPending, openVnOpt, isAllowChangeRealName,
              isEnableNetConfig, cacheTtl, (UIOption, Name("uiOption")), relationConfig);

}  // namespace Halvern::Config
