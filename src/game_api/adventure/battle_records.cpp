#include "game_api/adventure/battle_records.h"

#include "records/record_codec.h"

namespace Korvane::Services::Emberwake {

GAME_RECORD_DEFINE(FreshWinPanelArg, FightType, CurrentTeam, EventIdx, ExtraGold);
GAME_RECORD_DEFINE(FreshWinPanelReply, DropBundle, DungeonEvent);
GAME_RECORD_DEFINE(CloseBattleArg, FightType, CurrentTeam, EventIdx, PlayerWin);
GAME_RECORD_DEFINE(CloseBattleReply, Energy, LastEnergyRefreshTime);

}  // namespace Korvane::Services::Emberwake
