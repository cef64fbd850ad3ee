// The player's whole saved state as the backend keeps it: the reply of "/GameSave/Fetch",
// decoded and handed to the game logic, never sent. Points in time stay text as the backend
// writes them. Members in the backend's declared order, which is also the written order.
#pragma once

#include "records/explore_map.h"
#include "records/explore_team.h"
#include "records/progression.h"
#include "records/summon_and_shop.h"

namespace Korvane::Services::Emberwake {

struct GameSave {
  Text AccountCreateTime{};
  Map<Achievement> Achievements{};
  int32_t SummonNoSRole = 0;
  int32_t SummonNoSSkin = 0;
  List<int32_t> AdsWatchedTime{};
  std::optional<Emberwake::RewardBundle> AlchemyResult{};
  Text AlchemyEndTime{};
  int32_t GenericShard = 0;
  int32_t SkinShard = 0;
  Text PlayerHeaderIDs{};
  bool ShowIntro = false;
  int32_t FirstTimeIntro = 0;
  List<std::string> PlayedTheater{};
  std::optional<Emberwake::GuildCustomize> GuildCustomize{};
  std::optional<Emberwake::EquipTracking> TrackingInfo{};
  List<std::string> UnlockedMaps{};
  List<std::string> UnlockedMapPrompt{};
  Text LastDailyRefreshTime{};
  Text LastWeeklyRefreshTime{};
  Text LastFortnightRefreshTime{};
  Text LastMonthlyRefreshTime{};
  int32_t FunctionUnlockDifficulty = 0;
  int32_t BattlePassExp = 0;
  int32_t WeeklyBattlePassExp = 0;
  List<std::string> QuestRewarded{};
  bool BattlePassExtraRewardUnlocked = false;
  int32_t BattlePassBaseRewardTaken = 0;
  int32_t BattlePassExtraRewardTaken = 0;
  int32_t DailyLogin = 0;
  int32_t DailyEnergyConsume = 0;
  int32_t DailyTask = 0;
  int32_t DailyExplore = 0;
  int32_t WeeklyLogin = 0;
  int32_t WeeklyEnergyConsume = 0;
  int32_t WeeklyTask = 0;
  int32_t WeeklyExplore = 0;
  List<std::string> PlayerChallengeTeam{};
  List<ChallengerTeam> InviteFights{};
  List<ChallengerTeam> ChallengeFights{};
  int32_t CompletedChallenge = 0;
  int32_t PayChestOpenNum = 0;
  int32_t HeritagePayChestOpenNum = 0;
  List<ChestItem> ChestList{};
  int32_t Gold = 0;
  int32_t GoldDailyPurchaseTime = 0;
  int32_t Gem = 0;
  List<bool> GemFirstPurchase{};
  int32_t Fish = 0;
  List<bool> FishFirstPurchase{};
  Text MonthPassEndTime{};
  int32_t LoginRotationCount = 0;
  int32_t LoginRewardIndex = 0;
  bool CanGetLoginReward = false;
  int32_t Clover = 0;
  int32_t CloverDailyPurchaseTime = 0;
  int32_t Energy = 0;
  Text LastEnergyRefreshTime{};
  int32_t EnergyDailyPurchaseTime = 0;
  bool DexExtraRewardUnlocked = false;
  List<std::string> MonthlyPassEndTime{};
  List<DiscountPkgInfo> DiscountPkgs{};
  List<bool> FirstTimePaymentClaimed{};
  Text FirstTimePaymentTime{};
  int32_t RmbPaidNum = 0;
  int32_t DexExperience = 0;
  int32_t DexRewardTaken = 0;
  int32_t DexExtraRewardTaken = 0;
  List<DexItem> RoleDex{};
  List<DexItem> EquipDex{};
  List<DexItem> RuneDex{};
  List<Equip> EquipList{};
  Map<int32_t> OwnEquipDic{};
  List<List<std::string>> PresetEquip{};
  List<List<std::string>> PresetRune{};
  List<int32_t> PresetTabIcons{};
  List<ExoticEvent> ExoticEvents{};
  List<ExoticShop> ExoticShops{};
  Text PrevExoticEventIDs{};
  int32_t ExoticRadarCount = 0;
  int32_t ExoticRadarDifficulty = 0;
  Map<List<ExoticProduct>> ExoticProducts{};
  int32_t MerchantExtraWeight = 0;
  int32_t RelicExtraWeight = 0;
  int32_t HeritageExtraWeight = 0;
  int32_t TimeLimitGiftExtraWeight = 0;
  int32_t TalentExtraWeight = 0;
  int32_t ForetellExtraWeight = 0;
  IntMap SpecialBlockExtraWeight{};
  Map<int32_t> Foretell{};
  List<ExploreMap> ExploreMaps{};
  std::optional<Emberwake::MapSkipInfo> MapSkipInfo{};
  List<ExploreTeam> Teams{};
  List<Ingredient> IngredientList{};
  Map<int32_t> LimeDex{};
  List<Role> RoleList{};
  Map<int32_t> Relics{};
  List<std::string> UnlockedSkin{};
  List<Rune> RuneList{};
  Map<int32_t> OwnRuneDic{};
  Map<SevenDaysAchievement> SevenDaysAchievements{};
  int32_t SevenDaysCreditNum = 0;
  int32_t SevenDaysRewardTaken = 0;
  Map<SevenDaysExoticAchievement> SevenDaysExoticAchievements{};
  int32_t SevenDaysExoticCreditNum = 0;
  int32_t SevenDaysExoticRewardTaken = 0;
  List<SpecialItem> SpecialItemList{};
  List<PoolInfomation> PoolInfoList{};
  List<std::string> PublicSummonTags{};
  bool CanPublicSummon = false;
  bool NoneUpSkinSummoned = false;
  bool UsedFirstBundleSummon = false;
  bool UsedFirstSkinBundleSummon = false;
  int32_t DailyRoleSummonCount = 0;
  int32_t DailySkinSummonCount = 0;
  List<Task> TaskList{};
  int32_t TaskDropTimes = 0;
  List<TimeLimitGiftInfo> TimeLimitGifts{};
  int32_t TimeLimitGiftNum = 0;
  List<int32_t> TimeLimitGiftPossi{};
  List<WorldMap> WorldMaps{};
};
JSON_RECORD_DECLARE(GameSave);

}  // namespace Korvane::Services::Emberwake
