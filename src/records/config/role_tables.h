// The role and skill tables: roles, their basic attributes, talents, sub-skills, unique skills,
// statuses, keywords, bonds and livelihood roles.
// One row record per table; columns in the backend's order, which is also the written order.
#pragma once

#include "records/game_record.h"

namespace Korvane::Services::Emberwake {

struct RoleEntry {
  Text Id{};
  Text IDs{};
  Text Name{};
  Text Step{};
  int32_t Weight = 0;
  Text Type{};
  Text Class{};
  Text Element{};
  Text NormalAttack{};
  Text Feature{};
  Text Race{};
  Text Characteristic{};
  Text SubClass{};
  Text UpgradeIngredient1{};
  Text UpgradeIngredient2{};
  Text UpgradeIngredient3{};
  Text UpgradeIngredient4{};
  Text SkinName{};
  Text Background{};
  Text SpecialEffect{};
  Text CharacterRole{};
  Text Map{};
  Text Source{};
};
JSON_RECORD_DECLARE(RoleEntry);

// Five of the initial values travel with a small "i" ("initialSPD"), as the backend names them.
struct BasicAttrEntry {
  Text Id{};
  Text Name{};
  Text Type{};
  int32_t InitialCONS = 0;
  int32_t InitialSTR = 0;
  int32_t InitialINT = 0;
  int32_t InitialDEX = 0;
  int32_t InitialSPD = 0;
  int32_t InitialAttack = 0;
  int32_t InitialDefence = 0;
  int32_t InitialWeak = 0;
  int32_t InitialTough = 0;
  Text GrowthType1{};
  Text GrowthType2{};
  Text GrowthType3{};
  Text GrowthType4{};
  Text GrowthType5{};
  Text GrowthType6{};
  Text GrowthType7{};
  Text GrowthType8{};
  Text GrowthType9{};
  Text GrowthType10{};
};
JSON_RECORD_DECLARE(BasicAttrEntry);

struct TalentEntry {
  Text Id{};
  Text IDs{};
  Text Icon{};
  Text Name{};
  Text Step{};
  Text Type{};
  Text Effect{};
  int32_t Value0 = 0;
  int32_t Value1 = 0;
  int32_t Value2 = 0;
  Text FilterTags{};
  Text PositiveTags{};
  Text NegativeTags{};
  Text Race{};
  Text Class{};
  Text Element{};
  Text SpecifyRoleIDs{};
};
JSON_RECORD_DECLARE(TalentEntry);

struct SubSkillEntry {
  Text Id{};
  Text IDs{};
  Text Icon{};
  Text Name{};
  Text Type{};
  int32_t UnlockStar = 0;
  Text Description{};
  int32_t Value0 = 0;
  int32_t Value1 = 0;
  int32_t Value2 = 0;
  Text FilterTags{};
  Text PositiveTags{};
  Text NegativeTags{};
};
JSON_RECORD_DECLARE(SubSkillEntry);

struct UniqueEntry {
  Text Id{};
  Text IDs{};
  Text Owner{};
  Text Name{};
  Text SkillType{};
  int32_t FullScreen = 0;
  int32_t Move = 0;
  int32_t TargetMove = 0;
  int32_t VFX = 0;
  Text TargetType{};
  Text Target{};
  int32_t MaxTarget = 0;
  int32_t Times = 0;
  int32_t Value = 0;
  int32_t StatusLayer = 0;
  int32_t ExtraValue1 = 0;
  int32_t ExtraValue2 = 0;
  int32_t ExtraValue3 = 0;
  Text ActionType{};
  Text Description{};
  Text Icon{};
  Text PositiveTags{};
  Text NegativeTags{};
};
JSON_RECORD_DECLARE(UniqueEntry);

struct StatusEntry {
  Text Id{};
  Text IDs{};
  Text Name{};
  Text Element{};
  Text Tag{};
  Text Effect{};
  int32_t Priority = 0;
};
JSON_RECORD_DECLARE(StatusEntry);

struct KeywordEntry {
  Text Id{};
  Text Name{};
  Text Description{};
  Text StatusID{};
};
JSON_RECORD_DECLARE(KeywordEntry);

struct BondEntry {
  Text Id{};
  Text IDs{};
  Text Name{};
  Text BondNum{};
  Text BasicDescription{};
  Text EffectDescription{};
  Text BadgeIDs{};
  Text Value1{};
  Text Value2{};
  Text Tag{};
  int32_t Score = 0;
  Text PositiveTags{};
  Text NegativeTags{};
  Text Type{};
  Text Step{};
};
JSON_RECORD_DECLARE(BondEntry);

struct LivelihoodroleEntry {
  Text Id{};
  Text IDs{};
  Text Category{};
  Text Name{};
  Text Step{};
};
JSON_RECORD_DECLARE(LivelihoodroleEntry);

}  // namespace Korvane::Services::Emberwake
