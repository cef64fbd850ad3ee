// The game backend's "Explore" area: playing an explore map, skipping one, claiming a map's
// star reward and sending exploration teams. Each operation is one POST of the client template
// (game_api_client.h); the replies are handed back as decoded.
//
//   auto run = co_await explore.StartExploreAsync({.CurrentTeam = 1, .CurrentMapIDs = "m3"});
//   bool resolved = co_await explore.ResolveMapSkipInfoAsync();
#pragma once

#include "game_api/client/game_api_client.h"
#include "game_api/adventure/explore_records.h"

namespace Korvane::Services::Emberwake {

class ExploreClient : public GameApiClient {
 public:
  using GameApiClient::GameApiClient;

  virtual Platform::Task<StartExploreReply> StartExploreAsync(const StartExploreArg& body,
                                                              Platform::CancellationToken ct = {});
  virtual Platform::Task<EndExploreMapReply> EndExploreMapAsync(const EndExploreMapArg& body,
                                                                Platform::CancellationToken ct = {});
  virtual Platform::Task<StartMapSkipReply> StartMapSkipAsync(const StartMapSkipArg& body,
                                                              Platform::CancellationToken ct = {});
  virtual Platform::Task<MapStarClaimRewardReply> MapStarClaimRewardAsync(const MapStarClaimRewardArg& body,
                                                                          Platform::CancellationToken ct = {});
  virtual Platform::Task<DiceRerollReply> DiceRerollAsync(const DiceRerollArg& body,
                                                          Platform::CancellationToken ct = {});
  virtual Platform::Task<HandleExploreBlocksReply> HandleExploreBlocksAsync(const HandleExploreBlocksArg& body,
                                                                            Platform::CancellationToken ct = {});
  // Without a request record; false is an answer like true.
  virtual Platform::Task<bool> ResolveMapSkipInfoAsync(Platform::CancellationToken ct = {});
  virtual Platform::Task<ExploreTeamSetReply> ExploreTeamSetAsync(const ExploreTeamSetArg& body,
                                                                  Platform::CancellationToken ct = {});
  virtual Platform::Task<WatchSkipExploreAdsReply> WatchSkipExploreAdsAsync(const WatchSkipExploreAdsArg& body,
                                                                            Platform::CancellationToken ct = {});
  virtual Platform::Task<HandleExploreArgReply> HandleExploreAsync(const HandleExploreArg& body,
                                                                   Platform::CancellationToken ct = {});
};

}  // namespace Korvane::Services::Emberwake
