// The questionnaire service's access token: refresh it, read it as text. Nothing in the
// system makes one; the game logic may.
//
//   AccessTokenClient client("", http);
//   co_await client.RefreshAsync();
//   std::string token = co_await client.GetAsync();
//
// Both refuse to send while the device reports no network; otherwise the platform-service
// client shape of service_core/rest/platform_service_client.h.
#pragma once

#include <string>

#include "service_core/rest/platform_service_client.h"

namespace Korvane::Questionnaire::V1 {

class AccessTokenClient : public Services::Core::PlatformServiceClient {
 public:
  using PlatformServiceClient::PlatformServiceClient;

  // PUT "/AccessToken/Refresh", empty JSON content, no reply read.
  Platform::Task<void> RefreshAsync(Platform::CancellationToken ct = {});
  // GET "/AccessToken/Get": the reply is one JSON string.
  Platform::Task<std::string> GetAsync(Platform::CancellationToken ct = {});
};

}  // namespace Korvane::Questionnaire::V1
