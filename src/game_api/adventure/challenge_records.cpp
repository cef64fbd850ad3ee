#include "game_api/adventure/challenge_records.h"

#include "records/record_codec.h"

namespace Korvane::Services::Emberwake {

GAME_RECORD_DEFINE(SetChallengeTeamArg, ChallengTeamIDsList);
GAME_RECORD_DEFINE(InviteTeamArg, FightType, EventIdx);
GAME_RECORD_DEFINE(InviteTeamReply, InviteFights, Energy, LastEnergyRefreshTime);
GAME_RECORD_DEFINE(ChallengeRemoveTeamArg, Index);

}  // namespace Korvane::Services::Emberwake
