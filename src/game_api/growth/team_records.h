// Requests and replies of the "Team" area.
#pragma once

#include "records/game_record.h"

namespace Korvane::Services::Emberwake {

struct TeamChangeArg {
  int32_t CurrentTeam = 0;
  // The ids that make up that team, in the game logic's order.
  List<std::string> TeamIDsList{};
};
JSON_RECORD_DECLARE(TeamChangeArg);

// The player's energy after the change, as the save holds it; the refresh time is the
// backend's text, passed through unparsed.
struct TeamChangeReply {
  int32_t Energy = 0;
  Text LastEnergyRefreshTime{};
};
JSON_RECORD_DECLARE(TeamChangeReply);

}  // namespace Korvane::Services::Emberwake
