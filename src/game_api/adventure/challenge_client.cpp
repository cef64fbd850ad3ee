#include "game_api/adventure/challenge_client.h"

namespace Korvane::Services::Emberwake {

Platform::Task<bool> ChallengeClient::SetChallengeTeamAsync(const SetChallengeTeamArg& body,
                                                            Platform::CancellationToken ct) {
  return Post<bool>("Challenge", "SetChallengeTeam", body, ct);
}

Platform::Task<InviteTeamReply> ChallengeClient::InviteTeamAsync(const InviteTeamArg& body,
                                                                 Platform::CancellationToken ct) {
  return Post<InviteTeamReply>("Challenge", "InviteTeam", body, ct);
}

Platform::Task<bool> ChallengeClient::ChallengeRemoveTeamAsync(const ChallengeRemoveTeamArg& body,
                                                               Platform::CancellationToken ct) {
  return Post<bool>("Challenge", "ChallengeRemoveTeam", body, ct);
}

}  // namespace Korvane::Services::Emberwake
