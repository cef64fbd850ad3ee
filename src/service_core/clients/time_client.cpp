#include "service_core/clients/time_client.h"

namespace Korvane::ServerTime::V1 {

Platform::Task<UtcNowResponse> TimeClient::UtcNowAsync(Platform::CancellationToken ct) {
  return Send<UtcNowResponse>({"GET", "/Time/UtcNow"}, std::move(ct));
}

}  // namespace Korvane::ServerTime::V1
