// The game backend's operations beside "/App/CheckAppVersion": every route of the 35 other
// game-backend areas, each answered with a small valid reply (true for an operation that answers
// a boolean, an empty record otherwise), and a few replies with something in them for the demo
// to show: the player's save, the mailbox and the configuration tables.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "routes.h"

namespace Korvane::Sandbox {
namespace {

struct Operation {
  const char* area;
  const char* name;
  bool answers_bool;
};

// Area by area, as the clients name them.
constexpr Operation kOperations[] = {
      {"Achievement", "ClaimAlchemyReward", false},
      {"Alchemy", "ClaimAlchemyReward", false},
      {"Alchemy", "SkipAlchemy", false},
      {"Alchemy", "StartAlchemy", false},
      {"Alchemy", "WatchSkipAlchemyAds", false},
      {"Battle", "CloseBattle", false},
      {"Battle", "FreshWinPanel", false},
      {"BattlePass", "BattlePassPurchase", false},
      {"BattlePass", "OnRewardTaken", false},
      {"BattlePass", "TakeAllQuest", false},
      {"BattlePass", "TakeAllReward", false},
      {"Challenge", "ChallengeRemoveTeam", true},
      {"Challenge", "InviteTeam", false},
      {"Challenge", "SetChallengeTeam", true},
      {"Chest", "MergeChest", true},
      {"Chest", "OpenAllChest", false},
      {"Chest", "OpenChest", false},
      {"Chest", "UpgradeAllChest", false},
      {"Chest", "UpgradeChest", true},
      {"CommonData", "ChangeHeaderAvatar", false},
      {"CommonData", "DailyRefreshActions", false},
      {"CommonData", "FinishQuestionnaire", false},
      {"CommonData", "FortnightRefreshActions", true},
      {"CommonData", "GetLoginReward", false},
      {"CommonData", "MonthlyRefreshActions", true},
      {"CommonData", "UnlockMap", true},
      {"CommonData", "UnlockMapPrompt", true},
      {"CommonData", "WeeklyRefreshActions", false},
      {"Currency", "CloverPurchase", false},
      {"Currency", "GemPurchased", false},
      {"Currency", "GetMonthPassDailyReward", false},
      {"Currency", "GoldPurchase", false},
      {"Currency", "MonthPassPurchased", false},
      {"Currency", "WatchCloverSupplyAds", false},
      {"Currency", "WatchGoldSupplyAds", false},
      {"Dex", "DexClaimReward", false},
      {"Dungeon", "AbandonDungeonChest", false},
      {"Dungeon", "AbandonDungeonRelic", false},
      {"Dungeon", "ClaimDungeonWeeklyReward", false},
      {"Dungeon", "DungeonChestBlessGenerate", false},
      {"Dungeon", "DungeonChestRelicGenerate", false},
      {"Dungeon", "DungeonRemoveBless", false},
      {"Dungeon", "DungeonRemoveExtraSkill", false},
      {"Dungeon", "DungeonRewardChoice", false},
      {"Dungeon", "DungeonRewardReject", false},
      {"Dungeon", "DungeonUpgradeBless", false},
      {"Dungeon", "EndDungeon", false},
      {"Dungeon", "ObtainDungeonRelic", false},
      {"Dungeon", "StaminaSupply", false},
      {"Dungeon", "StartDungeon", false},
      {"Energy", "FreshEnergyTimer", false},
      {"Energy", "PurchaseEnergy", false},
      {"Energy", "WatchEnergySupplyAds", false},
      {"Equip", "EquipUpgradeAll", false},
      {"Equip", "ExchangeEquip", false},
      {"Equip", "OnEquipUpgrade", false},
      {"Exotic", "DowngradePortalDifficulty", false},
      {"Exotic", "ExoticPurchase", false},
      {"Exotic", "FreshProduct", false},
      {"Exotic", "GenerateExoticGate", false},
      {"Exotic", "StartExoticGate", false},
      {"Exotic", "TakePortalDifficultyReward", false},
      {"Explore", "DiceReroll", false},
      {"Explore", "EndExploreMap", false},
      {"Explore", "ExploreTeamSet", false},
      {"Explore", "HandleExplore", false},
      {"Explore", "HandleExploreBlocks", false},
      {"Explore", "MapStarClaimReward", false},
      {"Explore", "ResolveMapSkipInfo", true},
      {"Explore", "StartExplore", false},
      {"Explore", "StartMapSkip", false},
      {"Explore", "WatchSkipExploreAds", false},
      {"Foretell", "ChooseForetell", false},
      {"Foretell", "InitForetell", false},
      {"Foretell", "RefreshForetellOption", false},
      {"GameDataTable", "FetchDataTable", false},
      {"GameSave", "Fetch", false},
      {"GameSave", "ResetPlayerSave", true},
      {"GiftCode", "ClaimGiftCode", false},
      {"Guild", "ApplyGuildCustomize", true},
      {"Guild", "PurchaseGuildCustomize", true},
      {"Heritage", "PruchaseHeritage", false},
      {"IntroProgress", "FinishIntro", false},
      {"IntroProgress", "UpdateFirstTimeIntro", true},
      {"MailBox", "ClaimAllAttachments", false},
      {"MailBox", "ClaimAttachments", false},
      {"MailBox", "GetMailPlatformNotifyInfo", false},
      {"Merchandise", "FreshMerchandise", false},
      {"Merchandise", "GambleShopPurchase", false},
      {"Merchandise", "InitMerchandise", false},
      {"Merchandise", "PurchaseMerchandise", false},
      {"PlatformNotify", "ClaimOrders", false},
      {"PlatformNotify", "GetStagedItems", false},
      {"PlatformNotify", "GetStagedPaymentItems", false},
      {"Relics", "GenerateRelics", false},
      {"Relics", "PruchaseItem", false},
      {"Relics", "PruchaseRelic", false},
      {"Role", "AutoEquipApply", false},
      {"Role", "ChangeEquip", true},
      {"Role", "ChangeRune", true},
      {"Role", "ChangeSkin", true},
      {"Role", "GemPurchaseSkin", false},
      {"Role", "LoadRecommendEquip", false},
      {"Role", "LockRoleTalent", false},
      {"Role", "PurchaseSkin", false},
      {"Role", "PurchaseSkinNew", false},
      {"Role", "RemoveAllEquip", true},
      {"Role", "RemoveAllEquipAndRune", true},
      {"Role", "RemoveAllRune", true},
      {"Role", "RemoveEquip", true},
      {"Role", "RemoveExtraSubskill", true},
      {"Role", "RemoveRune", true},
      {"Role", "RerollRoleTalent", false},
      {"Role", "RolePresetClear", true},
      {"Role", "RolePresetLoad", false},
      {"Role", "RolePresetSave", false},
      {"Role", "RoleReset", false},
      {"Role", "RoleStarUpgrade", false},
      {"Role", "RoleUpgrade", false},
      {"Role", "SavePresetIcon", true},
      {"Role", "SetExtraSubskill", true},
      {"Role", "SwapRoleTalent", false},
      {"Role", "TrackEquips", false},
      {"Rune", "ExchangeRune", false},
      {"Rune", "RuneUpgrade", false},
      {"Rune", "RuneUpgradeAll", false},
      {"Saga", "OnGemClicked", false},
      {"Saga", "SagaConfirm", false},
      {"Saga", "WatchSagaGuaranteeAds", false},
      {"SevenDays", "ClaimAllSevenDaysExoticItem", false},
      {"SevenDays", "ClaimAllSevenDaysItem", false},
      {"SevenDays", "ClaimExoticHeaderReward", false},
      {"SevenDays", "ClaimHeaderReward", false},
      {"SevenDays", "PurchaseSevenDaysExoticItem", false},
      {"SevenDays", "PurchaseSevenDaysItem", false},
      {"SpecialItem", "EnhanceClicked", true},
      {"SpecialItem", "HeritageClicked", true},
      {"SpecialItem", "RoleUpgradeClicked", false},
      {"SpecialItem", "UpgradeAllItem", false},
      {"SpecialItem", "UpgradeItem", false},
      {"SpecialItem", "UseEnergySupply", false},
      {"SpecialItem", "WishStone", false},
      {"Store", "ClaimAllGrowthFund", false},
      {"Store", "ClaimFirstTimePurchaseReward", false},
      {"Store", "CleanExpiredTimeLimitGift", false},
      {"Store", "OpenTimeLimitGiftBlock", false},
      {"Store", "PruchaseGrowthFund", false},
      {"Store", "PruchaseMonthlyPass", false},
      {"Store", "PurchaseDiscountProduct", false},
      {"Store", "PurchaseTimeLimitGift", false},
      {"Store", "PurchaseTopupProduct", false},
      {"Summon", "ChangeUpRoleConfirm", false},
      {"Summon", "FreshPublicSummon", false},
      {"Summon", "FreshSpecialSummon", false},
      {"Summon", "PublicSummon", false},
      {"Summon", "SkinExchangePointPurchase", false},
      {"Summon", "SkinSummonExchange", false},
      {"Summon", "SummonExchange", false},
      {"Summon", "SummonRole", false},
      {"Summon", "SummonSkin", false},
      {"Task", "CallTeamBack", true},
      {"Task", "DropTask", false},
      {"Task", "FinishTaskAndCollectReward", false},
      {"Task", "InitGenerateTasks", false},
      {"Task", "SubmitTeamToTask", false},
      {"Team", "TeamChange", false},
      {"Test", "AddItem", true},
      {"Test", "FillChests", true},
      {"Test", "FillCurrency", true},
      {"Test", "FillEquips", true},
      {"Test", "FillIngredients", true},
      {"Test", "FillRoles", true},
      {"Test", "FillRunes", true},
      {"Test", "FillSpecialItems", true},
      {"Test", "InputFieldChange", true},
      {"Test", "UnlockMaps", true},
};

void Json(httplib::Response& response, const nlohmann::json& body) {
  response.set_content(body.dump(), "application/json; charset=utf-8");
}

nlohmann::json Save() {
  return {{"gold", 1200},
          {"gem", 35},
          {"energy", 28},
          {"roleList", {{{"iDs", "role_ember"}, {"level", 12}, {"star", 2}}, {{"iDs", "role_wick"}, {"level", 7}, {"star", 1}}}}};
}

nlohmann::json Mailbox() { return {{"claimStatus", {{"mail_welcome", 0}, {"mail_launch_gift", 1}, {"mail_patch", 0}}}}; }

nlohmann::json Tables() {
  return {{"Role",
           {{"role_ember", {{"Id", "1"}, {"IDs", "role_ember"}, {"Name", "余烬"}, {"Weight", 10}}},
            {"role_wick", {{"Id", "2"}, {"IDs", "role_wick"}, {"Name", "烛芯"}, {"Weight", 5}}}}},
          {"Achievement", {{"ach_first_run", {{"Id", "1"}, {"IDs", "ach_first_run"}}}}}};
}

}  // namespace

std::vector<Route> GameBackendRoutes() {
  std::vector<Route> routes;
  for (const Operation& operation : kOperations) {
    const std::string route = std::string("/") + operation.area + "/" + operation.name;
    nlohmann::json reply = operation.answers_bool ? nlohmann::json(true) : nlohmann::json::object();
    if (route == "/GameSave/Fetch") reply = Save();
    else if (route == "/MailBox/GetMailPlatformNotifyInfo") reply = Mailbox();
    else if (route == "/GameDataTable/FetchDataTable") reply = Tables();
    routes.push_back({"POST", route, [reply](SandboxState&, const httplib::Request&, httplib::Response& response) {
                        Json(response, reply);
                      }});
  }
  return routes;
}

}  // namespace Korvane::Sandbox
