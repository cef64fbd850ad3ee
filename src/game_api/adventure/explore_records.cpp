#include "game_api/adventure/explore_records.h"

#include "records/record_codec.h"

namespace Korvane::Services::Emberwake {

GAME_RECORD_DEFINE(StartExploreArg, CurrentTeam, Difficulty, CurrentMapIDs, RoleAttrs);
GAME_RECORD_DEFINE(StartExploreReply, ExploreMap, Energy, LastEnergyRefreshTime, PlayedTheater, Foretell);
GAME_RECORD_DEFINE(EndExploreMapArg, CurrentTeam, CurrentMap, FoundTreasure);
GAME_RECORD_DEFINE(EndExploreMapReply, ExoticRadarDifficulty, Foretell);
GAME_RECORD_DEFINE(DiceRerollArg, CurrentTeamIdx, FightType, EventItemIdx, Luck, ExtraGold);
GAME_RECORD_DEFINE(DiceRerollReply, EventDice, EventRerollTime, DropBundle);
GAME_RECORD_DEFINE(HandleExploreBlocksArg, ModifiedTypes, BlockIdxList, BagEventIdxList, MistsIdxList);
GAME_RECORD_DEFINE(HandleExploreBlocksReply, RewardBundle, Energy, Stamnia, LastEnergyRefreshTime);
GAME_RECORD_DEFINE(StartMapSkipArg, Difficulty, CurrentMapName, CurrentTime);
GAME_RECORD_DEFINE(StartMapSkipReply, RewardBundle, Energy, LastEnergyRefreshTime, EnhanceEquip, MapSkipInfo,
                   Foretell);
GAME_RECORD_DEFINE(MapStarClaimRewardArg, MapIDs);
GAME_RECORD_DEFINE(MapStarClaimRewardReply, TotalGemAward, MapLevelReward);
GAME_RECORD_DEFINE(ExploreTeamSetArg, SelectedRoleIDsList, BlockIdx, CurrentTeam, BlockEndTime, ExploreTimeSpan,
                   RoleTotalValue);
GAME_RECORD_DEFINE(ExploreTeamSetReply, Energy, LastEnergyRefreshTime);
GAME_RECORD_DEFINE(HandleExploreArg, ReceiveType, TeamIdx);
GAME_RECORD_DEFINE(HandleExploreArgReply, Cost, RewardNum, RewardBundle, LimeBundle, DismissTeam, CurrentTimeString,
                   LastReceiveTime, Energy, LastEnergyRefreshTime);
GAME_RECORD_DEFINE(WatchSkipExploreAdsArg, TeamIdx);
GAME_RECORD_DEFINE(WatchSkipExploreAdsReply, RewardBundle, LimeBundle, CurrentTimeString, AdsWatchedTime);

}  // namespace Korvane::Services::Emberwake
