// What the wrappers read of the distro build configuration. A build whose configuration cannot
// be read counts as listing no wrapper and no app parameter.
#pragma once

#include <optional>
#include <string>

#include "agent_hub/config/config_enums.h"

namespace Halvern {

// Whether the build's engine-side SDK list holds sdkType.
bool BuildListsUnitySdk(Config::UnitySdkType sdkType);
// The build's app parameter key; none when it has none.
std::optional<std::string> BuildAppParam(const std::string& key);

}  // namespace Halvern
