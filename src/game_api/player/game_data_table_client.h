// The game backend's "GameDataTable" area: every configuration table in one document,
// downloaded again on every call. One POST of the client template (game_api_client.h).
// GameConfig is only declared here, as its tables are large; a caller includes
// records/config/game_config.h to use the reply.
//
//   GameConfig config = co_await gameDataTable.FetchDataTableAsync();
#pragma once

#include "game_api/client/game_api_client.h"

namespace Korvane::Services::Emberwake {

struct GameConfig;

class GameDataTableClient : public GameApiClient {
 public:
  using GameApiClient::GameApiClient;

  virtual Platform::Task<GameConfig> FetchDataTableAsync(Platform::CancellationToken ct = {});
};

}  // namespace Korvane::Services::Emberwake
