#include "records/config/item_tables.h"

#include "records/record_codec.h"

namespace Korvane::Services::Emberwake {

GAME_CONFIG_RECORD_DEFINE(EquipEntry, Id, IDs, Name, Step, Weight, Element, AreaType, AreaName, Type, Class, STR, INT,
                          DEX, CONS, SPD, Luck, Tough, InitialMagic, UpgradeAttr, Pure, Title, Enhance, Inherit,
                          Source, AttributeSlot, ExtraSlot, Description);
GAME_CONFIG_RECORD_DEFINE(PrefixEntry, Id, Name, IDs, Step, Weight, AreaLimit, Element, ClassLimit, Effect, Value0,
                          Value1, Value2, Value3, Value4);
GAME_CONFIG_RECORD_DEFINE(RuneEntry, Id, IDs, Step, Weight, Element, AreaType, AreaName, Type, Name, Description,
                          Material, Effect, Score, FilterTags, PositiveTags, NegativeTags);
GAME_CONFIG_RECORD_DEFINE(RuneMaterialEntry, Id, IDs, Material, Effect, Resonance1, Resonance2, Resonance3);
GAME_CONFIG_RECORD_DEFINE(RelicsEntry, Id, IDs, Name, Step, Weight, Element, Type, Class, Race, SubRace, MaxLevel,
                          Effect, Description, SpecifyRoleIDs);
GAME_CONFIG_RECORD_DEFINE(DungeonRelicEntry, Id, IDs, Name, Step, Weight, Difficulty, MinLevel, Value, ExtraValue,
                          Description);
GAME_CONFIG_RECORD_DEFINE(IngredientEntry, Id, IDs, Name, Step, Weight, Element, AreaType, AreaName, Description,
                          Type);
GAME_CONFIG_RECORD_DEFINE(SpecialItemEntry, Id, IDs, Name, Step, Weight, Element, AreaType, AreaName, Description,
                          Source, Type);
GAME_CONFIG_RECORD_DEFINE(ChestEntry, Id, IDs, Name, Step, Weight, Element, AreaType, AreaName, DropType, Description,
                          DropContent, Num, ExtraPossi);

}  // namespace Korvane::Services::Emberwake
