// The records of the "Battle" area: a battle's win panel and its closing.
#pragma once

#include "records/explore_map.h"

namespace Korvane::Services::Emberwake {

struct FreshWinPanelArg {
  int32_t FightType = 0;
  int32_t CurrentTeam = 0;
  int32_t EventIdx = 0;
  int32_t ExtraGold = 0;
};
JSON_RECORD_DECLARE(FreshWinPanelArg);

// DungeonEvent is one event, not a list.
struct FreshWinPanelReply {
  std::optional<RewardBundle> DropBundle{};
  std::optional<DungeonEvents> DungeonEvent{};
};
JSON_RECORD_DECLARE(FreshWinPanelReply);

struct CloseBattleArg {
  int32_t FightType = 0;
  int32_t CurrentTeam = 0;
  int32_t EventIdx = 0;
  bool PlayerWin = false;
};
JSON_RECORD_DECLARE(CloseBattleArg);

struct CloseBattleReply {
  int32_t Energy = 0;
  Text LastEnergyRefreshTime{};
};
JSON_RECORD_DECLARE(CloseBattleReply);

}  // namespace Korvane::Services::Emberwake
