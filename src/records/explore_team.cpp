#include "records/explore_team.h"

#include "records/record_codec.h"

namespace Korvane::Services::Emberwake {

GAME_RECORD_DEFINE(ChallengerTeam, RoleList, AreaName, Step, Difficulty, BlockSize, Dice, RerollTime, ChallengeTime,
                   RewardBundle, PrevEquipResult, PrevRuneResult);
GAME_RECORD_DEFINE(PortalBattleOption, DifficultyOffset, Difficulty, RewardMultiplier, BattleTeam);
GAME_RECORD_DEFINE(PortalEvent, PortalBattleOptions, BaseDifficulty, SelectedOptionIndex, RefreshCount, RefreshDate,
                   DifficultyRecord, RewardTakenDiffi);
GAME_RECORD_DEFINE(ExploreTeam, TeamIdx, MapIdx, ExplorePoint, LastMapIDs, RoleList, RoleGuidList, PortalEvent);
GAME_RECORD_DEFINE(WorldMap, IDs, MaxDifficulty, LastDifficulty, NewlyUnlocked, LevelStar, LevelReward);

}  // namespace Korvane::Services::Emberwake
