// The game backend's "Guild" area: applying and purchasing guild-hall customisations; both
// answer a bare boolean. Each operation is one POST of the client template (game_api_client.h).
//
//   bool applied = co_await guild.ApplyGuildCustomizeAsync({.IDs = "skin_a"});
#pragma once

#include "game_api/client/game_api_client.h"
#include "game_api/player/guild_records.h"

namespace Korvane::Services::Emberwake {

class GuildClient : public GameApiClient {
 public:
  using GameApiClient::GameApiClient;

  virtual Platform::Task<bool> ApplyGuildCustomizeAsync(const ApplyGuildCustomizeArg& body,
                                                        Platform::CancellationToken ct = {});
  virtual Platform::Task<bool> PurchaseGuildCustomizeAsync(const PurchaseGuildCustomizeArg& body,
                                                           Platform::CancellationToken ct = {});
};

}  // namespace Korvane::Services::Emberwake
