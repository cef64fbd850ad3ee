#include "service_core/native_adapter.h"

#include "agent_hub/util/native_util.h"
#include "platform/engine/application.h"

namespace Korvane::Services::Core {

std::string NativeAdapter::GetUniqueId() { return Halvern::NativeUtil::GetUniqueId(); }

std::string NativeAdapter::DeviceId() {
  std::string id = Halvern::NativeUtil::GetUUID();
  if (id == Halvern::NativeUtil::DEFAULTUUID) return Halvern::NativeUtil::GetDeviceUniqueIdentifier();
  return id;
}

bool NativeAdapter::IsNetworkReachability() {
  return Platform::Application::InternetReachability() != Platform::NetworkReachability::NotReachable;
}

std::string NativeAdapter::GetAndroidID() { return Halvern::NativeUtil::GetAndroidID(); }
std::string NativeAdapter::GetIOS_UUID() { return Halvern::NativeUtil::GetIOS_UUID(); }

}  // namespace Korvane::Services::Core
