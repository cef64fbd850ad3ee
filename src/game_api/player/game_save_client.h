// The game backend's "GameSave" area: the player's whole save, downloaded again on every call,
// and the reset of a player's save. Each operation is one POST of the client template
// (game_api_client.h).
//
//   GameSave save = co_await gameSave.FetchAsync();
//   bool reset = co_await gameSave.ResetPlayerSaveAsync({.PlayerId = id});
#pragma once

#include "game_api/client/game_api_client.h"
#include "game_api/player/game_save_records.h"
#include "records/game_save.h"

namespace Korvane::Services::Emberwake {

class GameSaveClient : public GameApiClient {
 public:
  using GameApiClient::GameApiClient;

  virtual Platform::Task<GameSave> FetchAsync(Platform::CancellationToken ct = {});
  virtual Platform::Task<bool> ResetPlayerSaveAsync(const ResetPlayerSaveArg& body,
                                                    Platform::CancellationToken ct = {});
};

}  // namespace Korvane::Services::Emberwake
