#include "agent_hub/util/permission_util.h"

#include "platform/android/java_bridge.h"
#include "platform/base/errors.h"
#include "platform/base/text.h"

namespace Halvern {

bool PermissionUtil::CheckPermissions(const std::vector<std::string>& permissions) {
  if (permissions.empty())
    throw Platform::ArgumentException("At least one permission must be named.", "permissions");
  return Platform::Android::JavaClass(std::string(kAndroidPermissionUtilClass))
      .CallStatic<bool>("checkPermissions", Platform::Text::Join(permissions, ";"));
}

}  // namespace Halvern
