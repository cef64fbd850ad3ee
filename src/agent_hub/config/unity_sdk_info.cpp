#include "agent_hub/config/unity_sdk_info.h"

#include <functional>

#include "agent_hub/config/config_text.h"
#include "platform/base/text.h"

namespace Halvern::Config {

std::string UnitySdkInfo::GetUnityPackageName(UnitySdkType sdkType) {
  return "com.korvane.sdk.wrapper." + Platform::Text::ToLowerAscii(EnumText(sdkType));
}

std::string UnitySdkInfo::UnityPackageName() const { return GetUnityPackageName(sdkType); }

std::string UnitySdkInfo::UnityPackageNameWithVersion() const {
  std::string name = UnityPackageName();
  if (!version || TrimWhiteSpace(*version).empty()) return name;
  return name + "@" + *version;
}

bool UnitySdkInfo::Equals(const UnitySdkInfo* other) const {
  if (other == this) return true;
  if (!other) return false;
  return sdkType == other->sdkType && version == other->version;
}

size_t UnitySdkInfo::GetHashCode() const {
  size_t h = std::hash<int32_t>{}(static_cast<int32_t>(sdkType));
  size_t v = version ? std::hash<std::string>{}(*version) : 0x9e3779b9u;
  return h ^ (v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2));
}

}  // namespace Halvern::Config
