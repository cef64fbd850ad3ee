// The game backend's "Team" area: change a team, answered with the player's energy. One POST
// to "/Team/TeamChange".
//
//   TeamClient team("", shared_http_client);
//   TeamChangeReply r = co_await team.TeamChangeAsync({.CurrentTeam = 1, .TeamIDsList = {{"r1", "r2"}}});
//
// Failures, threads and hooks are GameApiClient's.
#pragma once

#include "game_api/client/game_api_client.h"
#include "game_api/growth/team_records.h"

namespace Korvane::Services::Emberwake {

class TeamClient : public GameApiClient {
 public:
  using GameApiClient::GameApiClient;

  virtual Platform::Task<TeamChangeReply> TeamChangeAsync(const TeamChangeArg& body,
                                                          Platform::CancellationToken ct = {});
};

}  // namespace Korvane::Services::Emberwake
