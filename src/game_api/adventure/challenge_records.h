// The records of the "Challenge" area: the challenge team and the invitation fights.
#pragma once

#include "records/explore_team.h"

namespace Korvane::Services::Emberwake {

// "challengTeamIDsList" is the wire's spelling.
struct SetChallengeTeamArg {
  List<std::string> ChallengTeamIDsList{};
};
JSON_RECORD_DECLARE(SetChallengeTeamArg);

struct InviteTeamArg {
  int32_t FightType = 0;
  int32_t EventIdx = 0;
};
JSON_RECORD_DECLARE(InviteTeamArg);

struct InviteTeamReply {
  List<ChallengerTeam> InviteFights{};
  int32_t Energy = 0;
  Text LastEnergyRefreshTime{};
};
JSON_RECORD_DECLARE(InviteTeamReply);

struct ChallengeRemoveTeamArg {
  int32_t Index = 0;
};
JSON_RECORD_DECLARE(ChallengeRemoveTeamArg);

}  // namespace Korvane::Services::Emberwake
