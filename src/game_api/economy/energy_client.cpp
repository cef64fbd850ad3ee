#include "game_api/economy/energy_client.h"

namespace Korvane::Services::Emberwake {

namespace {
constexpr const char* kArea = "Energy";
}

Platform::Task<PurchaseEnergyReply> EnergyClient::PurchaseEnergyAsync(const PurchaseEnergyArg& body,
                                                                      Platform::CancellationToken ct) {
  return Post<PurchaseEnergyReply>(kArea, "PurchaseEnergy", body, ct);
}

Platform::Task<FreshEnergyTimerReply> EnergyClient::FreshEnergyTimerAsync(Platform::CancellationToken ct) {
  return Post<FreshEnergyTimerReply>(kArea, "FreshEnergyTimer", ct);
}

Platform::Task<WatchEnergySupplyAdsReply> EnergyClient::WatchEnergySupplyAdsAsync(Platform::CancellationToken ct) {
  return Post<WatchEnergySupplyAdsReply>(kArea, "WatchEnergySupplyAds", ct);
}

}  // namespace Korvane::Services::Emberwake
