#include "service_core/clients/schedule_client.h"

namespace Korvane::GiftCode::V1 {

Platform::Task<void> ScheduleClient::RefreshStockInfoPostAsync(Platform::CancellationToken ct) {
  return Send<void>({"POST", "/v1/Schedule/RefreshStockInfo"}, std::move(ct));
}

Platform::Task<void> ScheduleClient::RefreshStockInfoGetAsync(Platform::CancellationToken ct) {
  return Send<void>({"GET", "/v1/Schedule/RefreshStockInfo"}, std::move(ct));
}

}  // namespace Korvane::GiftCode::V1
