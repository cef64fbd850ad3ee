// The equipment, rune, relic and item tables: equipment and its prefixes, runes and their
// materials, relics, dungeon relics, ingredients, special items and chests.
// One row record per table; columns in the backend's order, which is also the written order.
#pragma once

#include "records/game_record.h"

namespace Korvane::Services::Emberwake {

struct EquipEntry {
  Text Id{};
  Text IDs{};
  Text Name{};
  Text Step{};
  int32_t Weight = 0;
  Text Element{};
  Text AreaType{};
  Text AreaName{};
  Text Type{};
  Text Class{};
  int32_t STR = 0;
  int32_t INT = 0;
  int32_t DEX = 0;
  int32_t CONS = 0;
  int32_t SPD = 0;
  int32_t Luck = 0;
  int32_t Tough = 0;
  int32_t InitialMagic = 0;
  Text UpgradeAttr{};
  Text Pure{};
  Text Title{};
  Text Enhance{};
  Text Inherit{};
  Text Source{};
  int32_t AttributeSlot = 0;
  int32_t ExtraSlot = 0;
  Text Description{};
};
JSON_RECORD_DECLARE(EquipEntry);

struct PrefixEntry {
  Text Id{};
  Text Name{};
  Text IDs{};
  Text Step{};
  int32_t Weight = 0;
  Text AreaLimit{};
  Text Element{};
  Text ClassLimit{};
  Text Effect{};
  int32_t Value0 = 0;
  int32_t Value1 = 0;
  int32_t Value2 = 0;
  int32_t Value3 = 0;
  int32_t Value4 = 0;
};
JSON_RECORD_DECLARE(PrefixEntry);

struct RuneEntry {
  Text Id{};
  Text IDs{};
  Text Step{};
  int32_t Weight = 0;
  Text Element{};
  Text AreaType{};
  Text AreaName{};
  Text Type{};
  Text Name{};
  Text Description{};
  Text Material{};
  Text Effect{};
  int32_t Score = 0;
  Text FilterTags{};
  Text PositiveTags{};
  Text NegativeTags{};
};
JSON_RECORD_DECLARE(RuneEntry);

struct RuneMaterialEntry {
  Text Id{};
  Text IDs{};
  Text Material{};
  Text Effect{};
  Text Resonance1{};
  Text Resonance2{};
  Text Resonance3{};
};
JSON_RECORD_DECLARE(RuneMaterialEntry);

struct RelicsEntry {
  Text Id{};
  Text IDs{};
  Text Name{};
  Text Step{};
  int32_t Weight = 0;
  Text Element{};
  Text Type{};
  Text Class{};
  Text Race{};
  Text SubRace{};
  int32_t MaxLevel = 0;
  Text Effect{};
  Text Description{};
  Text SpecifyRoleIDs{};
};
JSON_RECORD_DECLARE(RelicsEntry);

struct DungeonRelicEntry {
  Text Id{};
  Text IDs{};
  Text Name{};
  Text Step{};
  int32_t Weight = 0;
  Text Difficulty{};
  int32_t MinLevel = 0;
  int32_t Value = 0;
  int32_t ExtraValue = 0;
  Text Description{};
};
JSON_RECORD_DECLARE(DungeonRelicEntry);

struct IngredientEntry {
  Text Id{};
  Text IDs{};
  Text Name{};
  Text Step{};
  int32_t Weight = 0;
  Text Element{};
  Text AreaType{};
  Text AreaName{};
  Text Description{};
  Text Type{};
};
JSON_RECORD_DECLARE(IngredientEntry);

struct SpecialItemEntry {
  Text Id{};
  Text IDs{};
  Text Name{};
  Text Step{};
  int32_t Weight = 0;
  Text Element{};
  Text AreaType{};
  Text AreaName{};
  Text Description{};
  Text Source{};
  Text Type{};
};
JSON_RECORD_DECLARE(SpecialItemEntry);

struct ChestEntry {
  Text Id{};
  Text IDs{};
  Text Name{};
  Text Step{};
  int32_t Weight = 0;
  Text Element{};
  Text AreaType{};
  Text AreaName{};
  Text DropType{};
  Text Description{};
  Text DropContent{};
  Text Num{};
  float ExtraPossi = 0;
};
JSON_RECORD_DECLARE(ChestEntry);

}  // namespace Korvane::Services::Emberwake
