// The Java side of the public-DNS lookup: the maker's wrapper class
// "com.korvane.sdk.wrapper.AlipdnsWrapper", whose static "getIPsV4ByHost" answers a host's
// IPv4 addresses as one text separated by ";". Called on the lookup runner's thread only.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/android/java_class.h"

namespace Alibaba::pdns::Android {

inline constexpr const char* kWrapperClassName = "com.korvane.sdk.wrapper.AlipdnsWrapper";

class AndroidAlipdnsHelper {
 public:
  // The addresses in the wrapper's order, empty pieces dropped; null when the wrapper class is
  // missing or the call fails (logged). Attaches the calling thread for the call and detaches
  // it afterwards, unless it is the main thread.
  static std::optional<std::vector<std::string>> getIPsV4ByHost(const std::string& hostName);
  // The wrapper class, looked up once found; null while it cannot be found (looked up again on
  // the next call).
  static std::shared_ptr<::Platform::Android::JavaClass> getAliDnsWrapper();
  // Attaches the calling thread; false on the main thread (attached by nature) and on failure.
  static bool TryAttachToJvm();
  // Records the engine's main thread; registered as a start-up hook before the first scene.
  static void InitMainThread();
  static void RegisterStartupHook();
  // The thread InitMainThread recorded; none before it ran.
  static std::optional<std::thread::id> MainThreadId();
  // Forgets the wrapper handle and the main thread (a fresh fake Android side in tests).
  static void Reset();
};

}  // namespace Alibaba::pdns::Android
