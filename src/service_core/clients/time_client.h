// The server-time service: the platform's current UTC time. The service core makes the one
// instance on its first server-time request (base URL "", the shared HTTP client).
//
//   TimeClient client("", http);
//   UtcNowResponse now = co_await client.UtcNowAsync();   // now.Time: "1700000000000"
//
// Refuses to send while the device reports no network; otherwise the platform-service client
// shape of service_core/rest/platform_service_client.h.
#pragma once

#include <optional>
#include <string>

#include "service_core/rest/platform_service_client.h"

namespace Korvane::ServerTime::V1 {

struct UtcNowResponse {
  // Milliseconds since 1970-01-01 UTC as decimal text; not checked by the client.
  std::optional<std::string> Time{};
};
SERVICE_RECORD(UtcNowResponse, Time);

class TimeClient : public Services::Core::PlatformServiceClient {
 public:
  using PlatformServiceClient::PlatformServiceClient;

  // GET "/Time/UtcNow".
  Platform::Task<UtcNowResponse> UtcNowAsync(Platform::CancellationToken ct = {});
};

}  // namespace Korvane::ServerTime::V1
