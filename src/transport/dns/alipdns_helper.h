// The public-DNS switchboard: whether this device can use the public HTTP-DNS path at all (the
// OS check, made once per process), and the hand-over of each lookup to the runner thread.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/async/task.h"
#include "platform/base/thread_number.h"

namespace Alibaba::pdns {

class AlipdnsHelper {
 public:
  // The OS check, computed on first use and kept.
  static bool IsSupportedPDNS();
  // Android above API level 25 (android.os.Build$VERSION.SDK_INT > 25); any error gives false.
  static bool GetOsVersionIsSupported();
  // The host's IPv4 addresses from the wrapper, looked up on the runner thread; null when there
  // is no answer. The task ends on the runner thread.
  static Platform::Task<std::optional<std::vector<std::string>>> getIPsV4ByHost(std::string hostName);

  // Forgets the kept OS check (a fresh fake Android side in tests).
  static void ResetOsCheck();
};

using Platform::ManagedThreadId;

}  // namespace Alibaba::pdns
