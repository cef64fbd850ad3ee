// Explore maps and dungeon runs: the map with its blocks, events and connections, the events a
// block can carry (battle, saga, foretell, gamble, shops), map skipping and the dungeon's
// events and counters.
#pragma once

#include "records/game_enums.h"
#include "records/reward_bundle.h"

namespace Korvane::Services::Emberwake {

// Direction flags and a count.
struct Connection {
  bool Up = false;
  bool Down = false;
  bool Left = false;
  bool Right = false;
  int32_t Cnt = 0;
};
JSON_RECORD_DECLARE(Connection);

struct EventItem {
  Text IDs{};
  Text Type{};
  bool ShowInBag = false;
  int32_t EquipStar = 0;
  bool EquipHeritage = false;
  Text ChestStep{};
  int32_t BlockSize = 0;
  int32_t Num = 0;
  int32_t Dice = 0;
  int32_t RerollTime = 0;
  std::optional<Emberwake::RewardBundle> RewardBundle{};
  List<std::string> PrevEquipResult{};
  List<std::string> PrevRuneResult{};
  bool IsBossFight = false;
  List<Role> RoleList{};
};
JSON_RECORD_DECLARE(EventItem);

// ResultTypeList and ResultIDList go side by side.
struct Saga {
  Text IDs{};
  SagaChoice Choice = SagaChoice::None;
  SagaStatus Status = SagaStatus::Success;
  List<int32_t> RoleIndexList{};
  List<ResultType> ResultTypeList{};
  List<std::string> ResultIDList{};
};
JSON_RECORD_DECLARE(Saga);

struct ForetellInfo {
  List<std::string> Options{};
  List<bool> Refreshed{};
  int32_t MaxPick = 0;
  List<int32_t> Durations{};
};
JSON_RECORD_DECLARE(ForetellInfo);

struct GambleResult {
  Text DataIDs{};
  Text ItemIDs{};
  int32_t Num = 0;
  bool EquipHeritage = false;
};
JSON_RECORD_DECLARE(GambleResult);

struct Merchandise {
  Text IDs{};
  bool Purchased = false;
};
JSON_RECORD_DECLARE(Merchandise);

struct MapBlock {
  Text IDs{};
  int32_t TeamIdx = 0;
  Text LastReceiveTime{};
  Text EndTime{};
  bool IsFightingBlock = false;
  float AttrPercent = 0;
  int32_t AnimationIndex = 0;
  std::optional<EventItem> BattleEvent{};
  std::optional<Emberwake::Saga> Saga{};
  List<GambleResult> Gamble{};
  List<Merchandise> Shop{};
  List<Merchandise> Rune{};
  List<Merchandise> Heritage{};
  List<std::string> Relic{};
  std::optional<Emberwake::ForetellInfo> ForetellInfo{};
};
JSON_RECORD_DECLARE(MapBlock);

struct MapSkipBlock {
  std::optional<MapBlock> Block{};
  int32_t Difficulty = 0;
  bool IsNew = false;
  bool IsResolved = false;
};
JSON_RECORD_DECLARE(MapSkipBlock);

// The blocks a map skip offers.
struct MapSkipInfo {
  List<MapSkipBlock> Blocks{};
};
JSON_RECORD_DECLARE(MapSkipInfo);

struct DungeonEvents {
  DungeonEventsType Type = DungeonEventsType::Start;
  List<Role> RoleList{};
  List<std::string> BlessChoice{};
  List<std::string> ExtraSkillChoice{};
  List<std::string> RelicChoice{};
  std::optional<Emberwake::RewardBundle> RewardBundle{};
};
JSON_RECORD_DECLARE(DungeonEvents);

// The counters of one dungeon run.
struct DungeonActionRecord {
  int32_t DungeonIndex = 0;
  bool IsNewHighScore = false;
  int32_t Level = 0;
  int32_t Stamina = 0;
  int32_t AstralStone = 0;
  int32_t BlessCount = 0;
  int32_t ExtraSkillCount = 0;
  int32_t FinishedFight = 0;
  int32_t FinishedRareFight = 0;
  int32_t FinishedBossFight = 0;
  int32_t FinishedChest = 0;
  int32_t FinishedRareChest = 0;
  bool IsCompleted = false;
  int32_t ScoreMultiplier = 0;
  int32_t Gold = 0;
};
JSON_RECORD_DECLARE(DungeonActionRecord);

struct DungeonWeeklyReward {
  int32_t DungeonWeeklyRewardLevel = 0;
  int32_t DungeonWeeklyScoreTotal = 0;
  int32_t DungeonWeeklyRewardTaken = 0;
  int32_t DungeonWeeklyHighScore = 0;
  int32_t DungeonWeeklyGoldReward = 0;
};
JSON_RECORD_DECLARE(DungeonWeeklyReward);

// One explore map or dungeon run.
struct ExploreMap {
  Text AreaName{};
  Text AreaType{};
  int32_t Difficulty = 0;
  bool IsPortalMap = false;
  List<EventItem> Events{};
  List<MapBlock> BlockList{};
  List<int32_t> BlockBoard{};
  List<Connection> ChestMap{};
  int32_t MaxDungeonIndex = 0;
  int32_t DungeonIndex = 0;
  int32_t Stamina = 0;
  int32_t StaminaSupplyTimes = 0;
  int32_t AstralStone = 0;
  int32_t DungeonDifficulty = 0;
  List<Connection> RoadMap{};
  List<int32_t> Mists{};
  List<Emberwake::DungeonEvents> DungeonEvents{};
  List<Map<int32_t>> DungeonBless{};
  List<List<StringStringKeyValuePair>> DungeonExtraSkill{};
  Map<int32_t> DungeonRelic{};
  std::optional<Emberwake::DungeonActionRecord> DungeonActionRecord{};
  std::optional<Emberwake::DungeonWeeklyReward> DungeonWeeklyReward{};
  int32_t DungeonHighScore = 0;
};
JSON_RECORD_DECLARE(ExploreMap);

}  // namespace Korvane::Services::Emberwake
