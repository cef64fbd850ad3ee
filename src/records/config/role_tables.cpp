#include "records/config/role_tables.h"

#include "records/record_codec.h"

namespace Korvane::Services::Emberwake {

GAME_CONFIG_RECORD_DEFINE(RoleEntry, Id, IDs, Name, Step, Weight, Type, Class, Element, NormalAttack, Feature, Race,
                          Characteristic, SubClass, UpgradeIngredient1, UpgradeIngredient2, UpgradeIngredient3,
                          UpgradeIngredient4, SkinName, Background, SpecialEffect, CharacterRole, Map, Source);
GAME_CONFIG_RECORD_DEFINE(BasicAttrEntry, Id, Name, Type, InitialCONS, InitialSTR, InitialINT, InitialDEX,
                          (InitialSPD, Name("initialSPD")), (InitialAttack, Name("initialAttack")),
                          (InitialDefence, Name("initialDefence")), (InitialWeak, Name("initialWeak")),
                          (InitialTough, Name("initialTough")), GrowthType1, GrowthType2, GrowthType3, GrowthType4,
                          GrowthType5, GrowthType6, GrowthType7, GrowthType8, GrowthType9, GrowthType10);
GAME_CONFIG_RECORD_DEFINE(TalentEntry, Id, IDs, Icon, Name, Step, Type, Effect, Value0, Value1, Value2, FilterTags,
                          PositiveTags, NegativeTags, Race, Class, Element, SpecifyRoleIDs);
GAME_CONFIG_RECORD_DEFINE(SubSkillEntry, Id, IDs, Icon, Name, Type, UnlockStar, Description, Value0, Value1, Value2,
                          FilterTags, PositiveTags, NegativeTags);
GAME_CONFIG_RECORD_DEFINE(UniqueEntry, Id, IDs, Owner, Name, SkillType, FullScreen, Move, TargetMove, VFX, TargetType,
                          Target, MaxTarget, Times, Value, StatusLayer, ExtraValue1, ExtraValue2, ExtraValue3,
                          ActionType, Description, Icon, PositiveTags, NegativeTags);
GAME_CONFIG_RECORD_DEFINE(StatusEntry, Id, IDs, Name, Element, Tag, Effect, Priority);
GAME_CONFIG_RECORD_DEFINE(KeywordEntry, Id, Name, Description, StatusID);
GAME_CONFIG_RECORD_DEFINE(BondEntry, Id, IDs, Name, BondNum, BasicDescription, EffectDescription, BadgeIDs, Value1,
                          Value2, Tag, Score, PositiveTags, NegativeTags, Type, Step);
GAME_CONFIG_RECORD_DEFINE(LivelihoodroleEntry, Id, IDs, Category, Name, Step);

}  // namespace Korvane::Services::Emberwake
