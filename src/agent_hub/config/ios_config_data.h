// The store area of an iOS build, as the build tooling lists them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "agent_hub/config/config_enums.h"
#include "agent_hub/config/config_rules.h"
#include "platform/json/record.h"

namespace Halvern::Config {

struct iOSConfigData {
  EiOSArea Local = EiOSArea::iOS_CN;
  std::optional<std::string> ConfigName{};
  std::optional<std::string> TitleName{};
  int32_t index = 0;
};
CONFIG_RECORD(iOSConfigData, (Local, Name("Local")), ConfigName, TitleName, index);

}  // namespace Halvern::Config
