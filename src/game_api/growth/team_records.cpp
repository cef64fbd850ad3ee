/*
 * Names the members the codec carries for the team request and its reply.
 */
#include "game_api/growth/team_records.h"

#include "records/record_codec.h"

namespace Korvane::Services::Emberwake {

GAME_RECORD_DEFINE(TeamChangeArg, CurrentTeam, TeamIDsList);
GAME_RECORD_DEFINE(TeamChangeReply, Energy, LastEnergyRefreshTime);

}  // namespace Korvane::Services::Emberwake
