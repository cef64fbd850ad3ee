// One engine-side SDK wrapper of a build ("unitySdks") and the package names the build tooling
// derives from it.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "agent_hub/config/config_enums.h"
#include "agent_hub/config/config_rules.h"
#include "platform/json/record.h"

namespace Halvern::Config {

struct UnitySdkInfo {
  UnitySdkType sdkType = UnitySdkType::None;
  std::optional<std::string> version{};

  // "com.korvane.sdk.wrapper." + the member name in lower case.
  static std::string GetUnityPackageName(UnitySdkType sdkType);
  std::string UnityPackageName() const;
  // The package name, then "@" and version unless version is blank (null, empty, white space).
  std::string UnityPackageNameWithVersion() const;
  // The Android libraries the wrapper brings: none are declared with it.
  std::vector<std::string> GetAndroidDependencies() const { return {}; }

  UnitySdkInfo Clone() const { return *this; }
  // True for the same object; false for null; otherwise equal sdkType and version.
  bool Equals(const UnitySdkInfo* other) const;
  // Agrees with Equals: equal wrappers hash alike.
  size_t GetHashCode() const;
};
CONFIG_RECORD(UnitySdkInfo, sdkType, version);

}  // namespace Halvern::Config
