// The configurator service: the game's dynamic configuration, one JSON document carried as a
// text. The service core makes the one instance on first use (base URL "", the shared HTTP
// client) and parses the text into the type its caller asks for; the client does not.
//
//   ConfiguratorClient client("", http);
//   ConfigurationInfo info = co_await client.ConfigurationsGetAsync();
//
// Both operations refuse to send while the device reports no network; otherwise the
// platform-service client shape of service_core/rest/platform_service_client.h.
#pragma once

#include <optional>
#include <string>

#include "service_core/rest/platform_service_client.h"

namespace Korvane::Configurator::V1 {

struct ConfigurationInfo {
  std::optional<std::string> GameVersion{};
  // A JSON document as text.
  std::optional<std::string> Configurations{};
};
SERVICE_RECORD(ConfigurationInfo, GameVersion, Configurations);

class ConfiguratorClient : public Services::Core::PlatformServiceClient {
 public:
  using PlatformServiceClient::PlatformServiceClient;

  // POST "/Configurator/Configurations" with an empty JSON body.
  Platform::Task<ConfigurationInfo> ConfigurationsPostAsync(Platform::CancellationToken ct = {});
  // GET "/Configurator/Configurations".
  Platform::Task<ConfigurationInfo> ConfigurationsGetAsync(Platform::CancellationToken ct = {});
};

}  // namespace Korvane::Configurator::V1
