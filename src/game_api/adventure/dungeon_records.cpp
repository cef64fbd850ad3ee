#include "game_api/adventure/dungeon_records.h"

#include "records/record_codec.h"
#include "service_core/rest/service_record.h"

namespace Korvane::Services::Emberwake {

GAME_RECORD_DEFINE(StartDungeonArg, DungeonLevelIndex, DungeonDifficulty, CurrentTeam, GenerateNewDungeon,
                   ResetDungeon);
GAME_RECORD_DEFINE(StartDungeonReply, ExploreMap);
GAME_RECORD_DEFINE(DungeonEndReply, DungeonActionRecord, DungeonWeeklyReward, DungeonHighScore, MaxDungeonIndex,
                   RewardBundle);
GAME_RECORD_DEFINE(DungeonRewardChoiceArg, DungeonEventIdx, RewardType, Choice, SelectingRole);
GAME_RECORD_DEFINE(DungeonRewardChoiceReply, DungeonEvent, DungeonBless, DungeonExtraSkill);
GAME_RECORD_DEFINE(DungeonRewardRejectArg, DungeonEventIdx, RewardType);
GAME_RECORD_DEFINE(DungeonRewardRejectReply, DungeonEvent, AstralStoneNum);
GAME_RECORD_DEFINE(DungeonChestBlessGenerateArg, DungeonEventIdx);
GAME_RECORD_DEFINE(DungeonChestBlessGenerateReply, DungeonEvent);
GAME_RECORD_DEFINE(DungeonBlessChangeArg, SelectingRole, BondIDs);
GAME_RECORD_DEFINE(DungeonBlessChangeReply, DungeonBless, AstralStoneNum);
GAME_RECORD_DEFINE(DungeonRemoveExtraSkillArg, SelectingRole, (ExtraSkill, With<Core::NonNull>));
GAME_RECORD_DEFINE(DungeonRemoveExtraSkillReply, DungeonExtraSkill, AstralStoneNum);
GAME_RECORD_DEFINE(DungeonRelicChangeArg, DungeonEventIdx, RelicIDsList);
GAME_RECORD_DEFINE(DungeonRelicChangeReply, DungeonEvent, DungeonRelic);
GAME_RECORD_DEFINE(ClaimDungeonWeeklyRewardReply, RewardTaken, RewardBundle);
GAME_RECORD_DEFINE(StaminaSupplyReply, Stamina, AdsWatchedTime);

}  // namespace Korvane::Services::Emberwake
