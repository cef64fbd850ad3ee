// The game backend's "Exotic" area ("/Exotic/..."): the exotic merchant's offer and purchase,
// and the portal gate: generate it, start it for a team, lower its difficulty, take its
// difficulty reward.
//
//   ExoticClient exotic("", shared_http_client);
//   FreshProductReply offer = co_await exotic.FreshProductAsync({.ExoticMapName = "Dunes"});
#pragma once

#include "game_api/client/game_api_client.h"
#include "game_api/economy/exotic_records.h"

namespace Korvane::Services::Emberwake {

class ExoticClient : public GameApiClient {
 public:
  using GameApiClient::GameApiClient;

  virtual Platform::Task<FreshProductReply> FreshProductAsync(const FreshProductArg& body,
                                                              Platform::CancellationToken ct = {});
  virtual Platform::Task<ExoticPurchaseReply> ExoticPurchaseAsync(const ExoticPurchaseArg& body,
                                                                  Platform::CancellationToken ct = {});
  virtual Platform::Task<StartExoticGateReply> StartExoticGateAsync(const StartExoticGateArg& body,
                                                                    Platform::CancellationToken ct = {});
  virtual Platform::Task<GenerateExoticGateReply> GenerateExoticGateAsync(Platform::CancellationToken ct = {});
  virtual Platform::Task<DowngradePortalDifficultyReply> DowngradePortalDifficultyAsync(
      const DowngradePortalDifficultyArg& body, Platform::CancellationToken ct = {});
  virtual Platform::Task<TakePortalDifficultyRewardReply> TakePortalDifficultyRewardAsync(
      Platform::CancellationToken ct = {});
};

}  // namespace Korvane::Services::Emberwake
