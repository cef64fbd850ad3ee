// The game backend's "Energy" area ("/Energy/..."): buying energy, refreshing its timer and
// claiming the advertisement supply.
//
//   EnergyClient energy("", shared_http_client);
//   PurchaseEnergyReply reply = co_await energy.PurchaseEnergyAsync({.CurrentTime = 3});
#pragma once

#include "game_api/client/game_api_client.h"
#include "game_api/economy/energy_records.h"

namespace Korvane::Services::Emberwake {

class EnergyClient : public GameApiClient {
 public:
  using GameApiClient::GameApiClient;

  virtual Platform::Task<PurchaseEnergyReply> PurchaseEnergyAsync(const PurchaseEnergyArg& body,
                                                                  Platform::CancellationToken ct = {});
  virtual Platform::Task<FreshEnergyTimerReply> FreshEnergyTimerAsync(Platform::CancellationToken ct = {});
  virtual Platform::Task<WatchEnergySupplyAdsReply> WatchEnergySupplyAdsAsync(Platform::CancellationToken ct = {});
};

}  // namespace Korvane::Services::Emberwake
