/*
 * Ties the tables of the configuration document to their JSON names, in the order they are
 * written.
 */
#include "records/config/game_config.h"

#include "records/record_codec.h"

namespace Korvane::Services::Emberwake {

// A new table needs both a member in the struct and its name here; the place in this list decides
// where it is written.
GAME_CONFIG_RECORD_DEFINE(GameConfig, Achievement, Activity, Area_Spot, Basic_Attr, Battle_Event, Battle_Pass_Quest,
                          Battle_Pass_Reward, Battle_Weight_Correction, Bond, Challenge, Chest, Dice, Difficulty_Spec,
                          Dungeon_Relic, Equip, Exotic_Event, Exotic_Shop, Foretell, FunctionUnlock, GambleShop,
                          GuildCustomize, Ingredient, Introduction, Keyword, Lime, LivelihoodRole, Map_Effect,
                          Monster, Payment, Prefix, Relics, Role, Rune, Rune_Material, Saga, Seven_Days,
                          Seven_Days_Exotic, Skin_Summon, Special_Item, Status, Sub_Skill, Summon, Talent, Task,
                          Theater, Time_Limit_Gift, Unique, World_Map);

}  // namespace Korvane::Services::Emberwake
