/*
 * Requests the configuration by POST or GET on one path through the inherited Send; the inner
 * document stays an unparsed string in the returned record.
 */
#include "service_core/clients/configurator_client.h"

namespace Korvane::Configurator::V1 {

Platform::Task<ConfigurationInfo> ConfiguratorClient::ConfigurationsPostAsync(Platform::CancellationToken ct) {
  return Send<ConfigurationInfo>({"POST", "/Configurator/Configurations"}, std::move(ct));
}

Platform::Task<ConfigurationInfo> ConfiguratorClient::ConfigurationsGetAsync(Platform::CancellationToken ct) {
  return Send<ConfigurationInfo>({"GET", "/Configurator/Configurations"}, std::move(ct));
}

}  // namespace Korvane::Configurator::V1
