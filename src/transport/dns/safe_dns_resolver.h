// Host name to IPv4 addresses through the public HTTP-DNS service, for the transport's connect
// hook. Every failure (no wrapper, a Java error, no answer, an address that does not parse)
// gives null, and the connection then falls back to the system resolver.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/async/task.h"

namespace Korvane::RPC {

class SafeDNSResolver {
 public:
  // The addresses (normalised IP texts) in the service's order, or null. The task ends on the
  // lookup runner's thread.
  static Platform::Task<std::optional<std::vector<std::string>>> Resolve(std::string domain);
  // The public-DNS OS check.
  static bool IsOSSupported();
};

}  // namespace Korvane::RPC
