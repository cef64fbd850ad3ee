// The world map and exploration tables: maps, area spots, map effects, difficulty specs,
// monsters, dice and lime.
// One row record per table; columns in the backend's order, which is also the written order.
#pragma once

#include "records/game_record.h"

namespace Korvane::Services::Emberwake {

// "UnlockReqirement" is the backend's spelling.
struct WorldMapEntry {
  Text Id{};
  Text IDs{};
  Text Name{};
  Text Type{};
  int32_t InitialDiffi = 0;
  int32_t UnlockReqirement = 0;
  Text PreviousMap{};
  Text ExoticOriginMap{};
  Text MapEffect1{};
  Text MapEffect2{};
  Text MapEffect3{};
  Text Desc{};
  Text Element{};
};
JSON_RECORD_DECLARE(WorldMapEntry);

struct AreaSpotEntry {
  Text Id{};
  Text IDs{};
  Text Name{};
  Text MinBattleStep{};
  int32_t Weight = 0;
  Text AreaType{};
  Text AreaName{};
  int32_t SpotSize = 0;
  int32_t SpecialSpot = 0;
  Text SpotShape{};
  int32_t MaxNum = 0;
  Text EventNum{};
  int32_t IngredientWeight = 0;
  int32_t RoleWeight = 0;
  int32_t ChestWeight = 0;
  int32_t EquipWeight = 0;
  int32_t LimeWeight = 0;
  int32_t ItemWeight = 0;
  float PrefixNum = 0;
  Text ExploreAttr{};
  Text IngredientLimit{};
  Text Description{};
  int32_t MinDiffi = 0;
};
JSON_RECORD_DECLARE(AreaSpotEntry);

struct MapEffectEntry {
  Text Id{};
  Text IDs{};
  Text Name{};
  Text Type{};
  Text Effect{};
  Text Value0{};
};
JSON_RECORD_DECLARE(MapEffectEntry);

struct DifficultySpecEntry {
  Text Id{};
  int32_t Difficulty = 0;
  Text EnemyLevel{};
  Text EnemyStar{};
  int32_t TimeScale = 0;
  float ExtraPrefix = 0;
  float LuckyPossi = 0;
  int32_t MapEventStar = 0;
  Text SagaNum{};
  float SagaRequire = 0;
  float SagaDrop = 0;
  float MidBlockNum = 0;
  float BigBlockNum = 0;
  float HugeBlockNum = 0;
  float ExploreRequire = 0;
  int32_t GoldScale = 0;
  Text RoleEquipNumC{};
  Text RoleEquipNumB{};
  Text RoleEquipNumA{};
  Text RoleEquipNumS{};
  Text EquipStar{};
  int32_t WeaponPossi = 0;
  int32_t ArmorPossi = 0;
  int32_t PartPossi = 0;
  int32_t TrinketPossi = 0;
  Text RuneNum{};
  Text RuneStar{};
  int32_t BossEquipMinNum = 0;
  Text EquipEnhanceNum{};
  Text BossMinStep{};
  float BossConsBuff = 0;
  Text ChestNum{};
  float FixC = 0;
  float FixB = 0;
  float FixA = 0;
  float FixS = 0;
  int32_t SkipMaxDice = 0;
  Text ChallengeStep{};
  int32_t ChallengeEnhance = 0;
  int32_t ChallengeHeritage = 0;
  int32_t ExtraAttr = 0;
  int32_t ExtraCONS = 0;
  Text EnemyNumC{};
  Text EnemyNumB{};
  Text EnemyNumA{};
  Text EnemyNumS{};
};
JSON_RECORD_DECLARE(DifficultySpecEntry);

struct MonsterEntry {
  Text Id{};
  Text IDs{};
  Text Name{};
  Text Step{};
  int32_t Weight = 0;
  Text AreaType{};
  Text AreaName{};
  int32_t EmptyWeight = 0;
  int32_t CoinWeight = 0;
  int32_t IngredientWeight = 0;
  int32_t CloverWeight = 0;
};
JSON_RECORD_DECLARE(MonsterEntry);

struct DiceEntry {
  Text Id{};
  int32_t Point = 0;
  int32_t Weight = 0;
  int32_t IngreNum = 0;
  int32_t Gold = 0;
  float DropPossi = 0;
  Text EquipNum{};
  Text RuneNum{};
};
JSON_RECORD_DECLARE(DiceEntry);

struct LimeEntry {
  Text Id{};
  Text IDs{};
  Text Name{};
  Text Step{};
  int32_t Weight = 0;
  Text AreaType{};
  Text Block{};
  Text Background{};
  Text Type{};
  Text Description{};
  Text RewardIDs{};
  int32_t RewardNum = 0;
};
JSON_RECORD_DECLARE(LimeEntry);

}  // namespace Korvane::Services::Emberwake
