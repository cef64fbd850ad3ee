#include "records/config/map_tables.h"

#include "records/record_codec.h"

namespace Korvane::Services::Emberwake {

GAME_CONFIG_RECORD_DEFINE(WorldMapEntry, Id, IDs, Name, Type, InitialDiffi, UnlockReqirement, PreviousMap,
                          ExoticOriginMap, MapEffect1, MapEffect2, MapEffect3, Desc, Element);
GAME_CONFIG_RECORD_DEFINE(AreaSpotEntry, Id, IDs, Name, MinBattleStep, Weight, AreaType, AreaName, SpotSize,
                          SpecialSpot, SpotShape, MaxNum, EventNum, IngredientWeight, RoleWeight, ChestWeight,
                          EquipWeight, LimeWeight, ItemWeight, PrefixNum, ExploreAttr, IngredientLimit, Description,
                          MinDiffi);
GAME_CONFIG_RECORD_DEFINE(MapEffectEntry, Id, IDs, Name, Type, Effect, Value0);
GAME_CONFIG_RECORD_DEFINE(DifficultySpecEntry, Id, Difficulty, EnemyLevel, EnemyStar, TimeScale, ExtraPrefix,
                          LuckyPossi, MapEventStar, SagaNum, SagaRequire, SagaDrop, MidBlockNum, BigBlockNum,
                          HugeBlockNum, ExploreRequire, GoldScale, RoleEquipNumC, RoleEquipNumB, RoleEquipNumA,
                          RoleEquipNumS, EquipStar, WeaponPossi, ArmorPossi, PartPossi, TrinketPossi, RuneNum,
                          RuneStar, BossEquipMinNum, EquipEnhanceNum, BossMinStep, BossConsBuff, ChestNum, FixC, FixB,
                          FixA, FixS, SkipMaxDice, ChallengeStep, ChallengeEnhance, ChallengeHeritage, ExtraAttr,
                          ExtraCONS, EnemyNumC, EnemyNumB, EnemyNumA, EnemyNumS);
GAME_CONFIG_RECORD_DEFINE(MonsterEntry, Id, IDs, Name, Step, Weight, AreaType, AreaName, EmptyWeight, CoinWeight,
                          IngredientWeight, CloverWeight);
GAME_CONFIG_RECORD_DEFINE(DiceEntry, Id, Point, Weight, IngreNum, Gold, DropPossi, EquipNum, RuneNum);
GAME_CONFIG_RECORD_DEFINE(LimeEntry, Id, IDs, Name, Step, Weight, AreaType, Block, Background, Type, Description,
                          RewardIDs, RewardNum);

}  // namespace Korvane::Services::Emberwake
