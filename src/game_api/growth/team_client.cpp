/*
 * Sends a team change through the inherited Post and hands back its task without awaiting it here.
 */
#include "game_api/growth/team_client.h"

namespace Korvane::Services::Emberwake {

Platform::Task<TeamChangeReply> TeamClient::TeamChangeAsync(const TeamChangeArg& body, Platform::CancellationToken ct) {
  return Post<TeamChangeReply>("Team", "TeamChange", body, std::move(ct));
}

}  // namespace Korvane::Services::Emberwake
