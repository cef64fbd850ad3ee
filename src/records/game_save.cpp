#include "records/game_save.h"

#include "records/record_codec.h"

namespace Korvane::Services::Emberwake {

GAME_RECORD_DEFINE(GameSave, AccountCreateTime, Achievements, SummonNoSRole, SummonNoSSkin, AdsWatchedTime,
                   AlchemyResult, AlchemyEndTime, GenericShard, SkinShard, PlayerHeaderIDs, ShowIntro,
                   FirstTimeIntro, PlayedTheater, GuildCustomize, TrackingInfo, UnlockedMaps, UnlockedMapPrompt,
                   LastDailyRefreshTime, LastWeeklyRefreshTime, LastFortnightRefreshTime, LastMonthlyRefreshTime,
                   FunctionUnlockDifficulty, BattlePassExp, WeeklyBattlePassExp, QuestRewarded,
                   BattlePassExtraRewardUnlocked, BattlePassBaseRewardTaken, BattlePassExtraRewardTaken, DailyLogin,
                   DailyEnergyConsume, DailyTask, DailyExplore, WeeklyLogin, WeeklyEnergyConsume, WeeklyTask,
                   WeeklyExplore, PlayerChallengeTeam, InviteFights, ChallengeFights, CompletedChallenge,
                   PayChestOpenNum, HeritagePayChestOpenNum, ChestList, Gold, GoldDailyPurchaseTime, Gem,
                   GemFirstPurchase, Fish, FishFirstPurchase, MonthPassEndTime, LoginRotationCount, LoginRewardIndex,
                   CanGetLoginReward, Clover, CloverDailyPurchaseTime, Energy, LastEnergyRefreshTime,
                   EnergyDailyPurchaseTime, DexExtraRewardUnlocked, MonthlyPassEndTime, DiscountPkgs,
                   FirstTimePaymentClaimed, FirstTimePaymentTime, RmbPaidNum, DexExperience, DexRewardTaken,
                   DexExtraRewardTaken, RoleDex, EquipDex, RuneDex, EquipList, OwnEquipDic, PresetEquip, PresetRune,
                   PresetTabIcons, ExoticEvents, ExoticShops, PrevExoticEventIDs, ExoticRadarCount,
                   ExoticRadarDifficulty, ExoticProducts, MerchantExtraWeight, RelicExtraWeight, HeritageExtraWeight,
                   TimeLimitGiftExtraWeight, TalentExtraWeight, ForetellExtraWeight, SpecialBlockExtraWeight,
                   Foretell, ExploreMaps, MapSkipInfo, Teams, IngredientList, LimeDex, RoleList, Relics,
                   UnlockedSkin, RuneList, OwnRuneDic, SevenDaysAchievements, SevenDaysCreditNum,
                   SevenDaysRewardTaken, SevenDaysExoticAchievements, SevenDaysExoticCreditNum,
                   SevenDaysExoticRewardTaken, SpecialItemList, PoolInfoList, PublicSummonTags, CanPublicSummon,
                   NoneUpSkinSummoned, UsedFirstBundleSummon, UsedFirstSkinBundleSummon, DailyRoleSummonCount,
                   DailySkinSummonCount, TaskList, TaskDropTimes, TimeLimitGifts, TimeLimitGiftNum,
                   TimeLimitGiftPossi, WorldMaps);

}  // namespace Korvane::Services::Emberwake
