// The game backend's "Challenge" area: setting the challenge team, inviting teams and removing
// one. Setting and removing answer a bare boolean, false being an answer like true. Each
// operation is one POST of the client template (game_api_client.h).
//
//   bool set = co_await challenge.SetChallengeTeamAsync({.ChallengTeamIDsList = ids});
#pragma once

#include "game_api/client/game_api_client.h"
#include "game_api/adventure/challenge_records.h"

namespace Korvane::Services::Emberwake {

class ChallengeClient : public GameApiClient {
 public:
  using GameApiClient::GameApiClient;

  virtual Platform::Task<bool> SetChallengeTeamAsync(const SetChallengeTeamArg& body,
                                                     Platform::CancellationToken ct = {});
  virtual Platform::Task<InviteTeamReply> InviteTeamAsync(const InviteTeamArg& body,
                                                          Platform::CancellationToken ct = {});
  virtual Platform::Task<bool> ChallengeRemoveTeamAsync(const ChallengeRemoveTeamArg& body,
                                                        Platform::CancellationToken ct = {});
};

}  // namespace Korvane::Services::Emberwake
