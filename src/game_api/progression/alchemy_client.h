// The game backend's "Alchemy" area: a timed alchemy started with id-and-number pairs, its
// reward claimed, its wait skipped at a cost or after an advert. Each operation is one POST of
// the client template (game_api_client.h); the replies are handed back as decoded.
//
//   auto started = co_await alchemy.StartAlchemyAsync(
//       {.AlchemyIDList = std::vector<std::optional<StringInt32Tuple>>{StringInt32Tuple{"herb", 3}}});
//   auto reward = co_await alchemy.ClaimAlchemyRewardAsync();
#pragma once

#include "game_api/client/game_api_client.h"
#include "game_api/progression/alchemy_records.h"

namespace Korvane::Services::Emberwake {

class AlchemyClient : public GameApiClient {
 public:
  using GameApiClient::GameApiClient;

  virtual Platform::Task<StartAlchemyReply> StartAlchemyAsync(const StartAlchemyArg& body,
                                                              Platform::CancellationToken ct = {});
  // Without a request record.
  virtual Platform::Task<ClaimAlchemyRewardReply> ClaimAlchemyRewardAsync(Platform::CancellationToken ct = {});
  // Without a request record.
  virtual Platform::Task<SkipAlchemyReply> SkipAlchemyAsync(Platform::CancellationToken ct = {});
  // Without a request record.
  virtual Platform::Task<WatchSkipAlchemyAdsReply> WatchSkipAlchemyAdsAsync(Platform::CancellationToken ct = {});
};

}  // namespace Korvane::Services::Emberwake
