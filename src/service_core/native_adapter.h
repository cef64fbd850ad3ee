// The service core's door to the kit's device identity helpers.
#pragma once

#include <string>

namespace Korvane::Services::Core {

class NativeAdapter {
 public:
  // The Android id, or the engine's device identifier hashed when the Android id is the
  // placeholder "default_device_id".
  static std::string GetUniqueId();
  // The same rule, through the kit's GetUUID.
  static std::string DeviceId();
  // The engine reports some network reachability.
  static bool IsNetworkReachability();
  static std::string GetAndroidID();
  static std::string GetIOS_UUID();
};

}  // namespace Korvane::Services::Core
