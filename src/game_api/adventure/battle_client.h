// The game backend's "Battle" area: refreshing a battle's win panel and closing the battle.
// Each operation is one POST of the client template (game_api_client.h).
//
//   auto panel = co_await battle.FreshWinPanelAsync({.FightType = 1, .EventIdx = 4});
#pragma once

#include "game_api/client/game_api_client.h"
#include "game_api/adventure/battle_records.h"

namespace Korvane::Services::Emberwake {

class BattleClient : public GameApiClient {
 public:
  using GameApiClient::GameApiClient;

  virtual Platform::Task<FreshWinPanelReply> FreshWinPanelAsync(const FreshWinPanelArg& body,
                                                                Platform::CancellationToken ct = {});
  virtual Platform::Task<CloseBattleReply> CloseBattleAsync(const CloseBattleArg& body,
                                                            Platform::CancellationToken ct = {});
};

}  // namespace Korvane::Services::Emberwake
