// The game backend's "Dex" area: the dex reward claimed. One POST of the client template
// (game_api_client.h).
//
//   auto claimed = co_await dex.DexClaimRewardAsync();
#pragma once

#include "game_api/client/game_api_client.h"
#include "game_api/progression/dex_records.h"

namespace Korvane::Services::Emberwake {

class DexClient : public GameApiClient {
 public:
  using GameApiClient::GameApiClient;

  // Without a request record.
  virtual Platform::Task<DexClaimRewardReply> DexClaimRewardAsync(Platform::CancellationToken ct = {});
};

}  // namespace Korvane::Services::Emberwake
