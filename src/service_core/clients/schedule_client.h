// The gift-code service's stock refresh, by POST or by GET. Nothing in the system makes one;
// the game logic may.
//
//   ScheduleClient client("", http);
//   co_await client.RefreshStockInfoPostAsync();
//
// Both refuse to send while the device reports no network and read no reply; otherwise the
// platform-service client shape of service_core/rest/platform_service_client.h.
#pragma once

#include "service_core/rest/platform_service_client.h"

namespace Korvane::GiftCode::V1 {

class ScheduleClient : public Services::Core::PlatformServiceClient {
 public:
  using PlatformServiceClient::PlatformServiceClient;

  // POST "/v1/Schedule/RefreshStockInfo" with an empty JSON body.
  Platform::Task<void> RefreshStockInfoPostAsync(Platform::CancellationToken ct = {});
  // GET "/v1/Schedule/RefreshStockInfo".
  Platform::Task<void> RefreshStockInfoGetAsync(Platform::CancellationToken ct = {});
};

}  // namespace Korvane::GiftCode::V1
