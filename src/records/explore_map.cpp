#include "records/explore_map.h"

#include "records/record_codec.h"

namespace Korvane::Services::Emberwake {

GAME_RECORD_DEFINE(Connection, Up, Down, Left, Right, Cnt);
GAME_RECORD_DEFINE(EventItem, IDs, Type, ShowInBag, EquipStar, EquipHeritage, ChestStep, BlockSize, Num, Dice,
                   RerollTime, RewardBundle, PrevEquipResult, PrevRuneResult, IsBossFight, RoleList);
GAME_RECORD_DEFINE(Saga, IDs, Choice, Status, RoleIndexList, ResultTypeList, ResultIDList);
GAME_RECORD_DEFINE(ForetellInfo, Options, Refreshed, MaxPick, Durations);
GAME_RECORD_DEFINE(GambleResult, DataIDs, ItemIDs, Num, EquipHeritage);
GAME_RECORD_DEFINE(Merchandise, IDs, Purchased);
GAME_RECORD_DEFINE(MapBlock, IDs, TeamIdx, LastReceiveTime, EndTime, IsFightingBlock, AttrPercent, AnimationIndex,
                   BattleEvent, Saga, Gamble, Shop, Rune, Heritage, Relic, ForetellInfo);
GAME_RECORD_DEFINE(MapSkipBlock, Block, Difficulty, IsNew, IsResolved);
GAME_RECORD_DEFINE(MapSkipInfo, Blocks);
GAME_RECORD_DEFINE(DungeonEvents, Type, RoleList, BlessChoice, ExtraSkillChoice, RelicChoice, RewardBundle);
GAME_RECORD_DEFINE(DungeonActionRecord, DungeonIndex, IsNewHighScore, Level, Stamina, AstralStone, BlessCount,
                   ExtraSkillCount, FinishedFight, FinishedRareFight, FinishedBossFight, FinishedChest,
                   FinishedRareChest, IsCompleted, ScoreMultiplier, Gold);
GAME_RECORD_DEFINE(DungeonWeeklyReward, DungeonWeeklyRewardLevel, DungeonWeeklyScoreTotal, DungeonWeeklyRewardTaken,
                   DungeonWeeklyHighScore, DungeonWeeklyGoldReward);
GAME_RECORD_DEFINE(ExploreMap, AreaName, AreaType, Difficulty, IsPortalMap, Events, BlockList, BlockBoard, ChestMap,
                   MaxDungeonIndex, DungeonIndex, Stamina, StaminaSupplyTimes, AstralStone, DungeonDifficulty,
                   RoadMap, Mists, DungeonEvents, DungeonBless, DungeonExtraSkill, DungeonRelic, DungeonActionRecord,
                   DungeonWeeklyReward, DungeonHighScore);

}  // namespace Korvane::Services::Emberwake
