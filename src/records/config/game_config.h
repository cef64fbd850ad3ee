// The game's configuration document: its 48 design tables, each a map from a row's text key to
// its row, as "/GameDataTable/FetchDataTable" replies with it. The game logic alone reads it;
// a row is found by key with find() (a hash lookup), and rows keep the document's order.
//
//   auto config = Platform::Json::Parse<Emberwake::GameConfig>(body);
//   if (config.Role)
//     if (auto it = config.Role->find(std::string_view("role_1")); it != config.Role->end() && it->second)
//       Use(*it->second);
//
// Tables and columns travel under their names unchanged ("Area_Spot", "IDs"). A table missing
// from the body stays absent, an empty one is present and empty; a row given as null is an
// absent row under its key; a key given twice keeps its first place and the row given last.
// A value column given as null or any cell of the wrong kind fails the whole document
// (JsonSerializationException); no part of it is handed out.
//
// Not the distro build configuration Halvern::Config::GameConfig. Several tables are named like
// shared records (Role, Task, Achievement, ...): their rows are always the ...Entry records, and
// a class with members of those names refers to the shared records qualified (Emberwake::Role).
#pragma once

#include "records/config/battle_tables.h"
#include "records/config/item_tables.h"
#include "records/config/map_tables.h"
#include "records/config/progression_tables.h"
#include "records/config/role_tables.h"
#include "records/config/shop_tables.h"

namespace Korvane::Services::Emberwake {

struct GameConfig {
  Map<AchievementEntry> Achievement{};
  Map<ActivityEntry> Activity{};
  Map<AreaSpotEntry> Area_Spot{};
  Map<BasicAttrEntry> Basic_Attr{};
  Map<BattleEventEntry> Battle_Event{};
  Map<BattlePassQuestEntry> Battle_Pass_Quest{};
  Map<BattlePassRewardEntry> Battle_Pass_Reward{};
  Map<BattleWeightCorrectionEntry> Battle_Weight_Correction{};
  Map<BondEntry> Bond{};
  Map<ChallengeEntry> Challenge{};
  Map<ChestEntry> Chest{};
  Map<DiceEntry> Dice{};
  Map<DifficultySpecEntry> Difficulty_Spec{};
  Map<DungeonRelicEntry> Dungeon_Relic{};
  Map<EquipEntry> Equip{};
  Map<ExoticEventEntry> Exotic_Event{};
  Map<ExoticShopEntry> Exotic_Shop{};
  Map<ForetellEntry> Foretell{};
  Map<FunctionunlockEntry> FunctionUnlock{};
  Map<GambleshopEntry> GambleShop{};
  Map<GuildcustomizeEntry> GuildCustomize{};
  Map<IngredientEntry> Ingredient{};
  Map<IntroductionEntry> Introduction{};
  Map<KeywordEntry> Keyword{};
  Map<LimeEntry> Lime{};
  Map<LivelihoodroleEntry> LivelihoodRole{};
  Map<MapEffectEntry> Map_Effect{};
  Map<MonsterEntry> Monster{};
  Map<PaymentEntry> Payment{};
  Map<PrefixEntry> Prefix{};
  Map<RelicsEntry> Relics{};
  Map<RoleEntry> Role{};
  Map<RuneEntry> Rune{};
  Map<RuneMaterialEntry> Rune_Material{};
  Map<SagaEntry> Saga{};
  Map<SevenDaysEntry> Seven_Days{};
  Map<SevenDaysExoticEntry> Seven_Days_Exotic{};
  Map<SkinSummonEntry> Skin_Summon{};
  Map<SpecialItemEntry> Special_Item{};
  Map<StatusEntry> Status{};
  Map<SubSkillEntry> Sub_Skill{};
  Map<SummonEntry> Summon{};
  Map<TalentEntry> Talent{};
  Map<TaskEntry> Task{};
  Map<TheaterEntry> Theater{};
  Map<TimeLimitGiftEntry> Time_Limit_Gift{};
  Map<UniqueEntry> Unique{};
  Map<WorldMapEntry> World_Map{};
};
JSON_RECORD_DECLARE(GameConfig);

}  // namespace Korvane::Services::Emberwake
