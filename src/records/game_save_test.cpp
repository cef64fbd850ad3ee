#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/json/json.h"
#include "records/game_save.h"

namespace Korvane::Services::Emberwake {
namespace {

using Platform::Json::Parse;
using Platform::Json::Write;

// Every member of the save in declared order, nested records with every value member, as the
// backend writes them.
constexpr std::string_view kSave = R"({
  "accountCreateTime": "2024-05-01T08:00:00+08:00",
  "achievements": {"ach_1": {"progress": 3, "rewardTaken": 1}, "ach_2": null},
  "summonNoSRole": 12,
  "summonNoSSkin": 4,
  "adsWatchedTime": [1, 0, 2],
  "alchemyResult": {"ingreList": [{"iDs": "ing_1", "num": 2}], "goldList": [100], "extraGoldList": []},
  "alchemyEndTime": "2024-05-02T08:00:00+08:00",
  "genericShard": 30,
  "skinShard": 5,
  "playerHeaderIDs": "header_7",
  "showIntro": true,
  "firstTimeIntro": 1,
  "playedTheater": ["theater_1", null],
  "guildCustomize": {"unlockedGuildSkins": ["skin_a"], "unlockedSteward": [], "currentGuildSkin": "skin_a",
                     "currentSteward": "steward_b"},
  "trackingInfo": {"trackingEquips": ["eq_1"], "trackingRunes": ["rune_1"]},
  "unlockedMaps": ["map_1", "map_2"],
  "unlockedMapPrompt": [],
  "lastDailyRefreshTime": "2024-05-10T00:00:00+08:00",
  "lastWeeklyRefreshTime": "2024-05-06T00:00:00+08:00",
  "lastFortnightRefreshTime": "2024-05-06T00:00:00+08:00",
  "lastMonthlyRefreshTime": "2024-05-01T00:00:00+08:00",
  "functionUnlockDifficulty": 3,
  "battlePassExp": 1200,
  "weeklyBattlePassExp": 300,
  "questRewarded": ["quest_1"],
  "battlePassExtraRewardUnlocked": false,
  "battlePassBaseRewardTaken": 5,
  "battlePassExtraRewardTaken": 0,
  "dailyLogin": 1,
  "dailyEnergyConsume": 40,
  "dailyTask": 2,
  "dailyExplore": 3,
  "weeklyLogin": 5,
  "weeklyEnergyConsume": 200,
  "weeklyTask": 9,
  "weeklyExplore": 11,
  "playerChallengeTeam": ["role_1", "role_2"],
  "inviteFights": [{
    "roleList": [{
      "iDs": "role_9", "level": 10, "experience": 250, "star": 2, "prefix": "勇敢的",
      "equipList": [{"iDs": "eq_9", "star": 3, "enhance": 2, "heritage": true, "num": 1}],
      "equipGuidList": ["3f2504e0-4f89-11d3-9a0c-0305e82c3301"],
      "runeList": [{"iDs": "rune_3", "star": 1, "num": 2}],
      "runeGuidList": [],
      "upgradeRecord": {"ingredients": [1, 2], "gold": 500, "roleHeart": 1},
      "talent": {"talentIDs": {"t1": ["a", "b"], "t2": []}, "talentLock": {"t1": [true, false]}},
      "extraRoleIDs": ["role_10"], "isPlayer": false, "isBoss": true, "team": 2}],
    "areaName": "森林", "step": "s2", "difficulty": 4, "blockSize": 3, "dice": 2, "rerollTime": 1,
    "challengeTime": 60, "rewardBundle": {"gemList": [5]}, "prevEquipResult": ["eq_9"], "prevRuneResult": []}],
  "challengeFights": [],
  "completedChallenge": 7,
  "payChestOpenNum": 2,
  "heritagePayChestOpenNum": 1,
  "chestList": [{"iDs": "chest_1", "step": "s1", "num": 4}],
  "gold": 98765,
  "goldDailyPurchaseTime": 1,
  "gem": 320,
  "gemFirstPurchase": [true, false, true],
  "fish": 15,
  "fishFirstPurchase": [false],
  "monthPassEndTime": "2024-06-01T00:00:00+08:00",
  "loginRotationCount": 2,
  "loginRewardIndex": 6,
  "canGetLoginReward": true,
  "clover": 8,
  "cloverDailyPurchaseTime": 0,
  "energy": 90,
  "lastEnergyRefreshTime": "2024-05-10T07:55:00+08:00",
  "energyDailyPurchaseTime": 2,
  "dexExtraRewardUnlocked": false,
  "monthlyPassEndTime": ["2024-06-01T00:00:00+08:00", null],
  "discountPkgs": [{"productId": "pkg_1", "purchasedNum": 1, "lastRefreshTime": "2024-05-01T00:00:00+08:00"}],
  "firstTimePaymentClaimed": [false, true],
  "firstTimePaymentTime": "2024-05-03T12:00:00+08:00",
  "rmbPaidNum": 30,
  "dexExperience": 450,
  "dexRewardTaken": 3,
  "dexExtraRewardTaken": 1,
  "roleDex": [{"iDs": "role_1", "metadatas": 2, "star": 3}],
  "equipDex": [],
  "runeDex": [{"iDs": "rune_1", "metadatas": 0, "star": 1}],
  "equipList": [{"iDs": "eq_1", "star": 1, "enhance": 0, "heritage": false, "num": 2}],
  "ownEquipDic": {"eq_1": 2, "eq_9": 1},
  "presetEquip": [["eq_1", null], [], null],
  "presetRune": [["rune_1"]],
  "presetTabIcons": [0, 3],
  "exoticEvents": [{"originMapIDs": "map_1", "originMapName": "起源", "exoticMapIDs": "exo_1",
                    "exoticMapName": "异境", "uniqueIDs": "u1", "startTime": "2024-05-10T00:00:00+08:00",
                    "endTime": "2024-05-11T00:00:00+08:00", "isFirstReveal": true, "timeLegal": true}],
  "exoticShops": [{"exoticMapIDs": "exo_1", "exoticMapName": "异境", "uniqueIDs": "u1",
                   "startTime": "2024-05-10T00:00:00+08:00", "endTime": "2024-05-11T00:00:00+08:00",
                   "isFirstReveal": false, "timeLegal": true}],
  "prevExoticEventIDs": "exo_0",
  "exoticRadarCount": 2,
  "exoticRadarDifficulty": 5,
  "exoticProducts": {"exo_1": [{"iDs": "prod_1", "remain": 3, "price": 120, "heritage": false}], "exo_2": null},
  "merchantExtraWeight": 1,
  "relicExtraWeight": 2,
  "heritageExtraWeight": 3,
  "timeLimitGiftExtraWeight": 4,
  "talentExtraWeight": 5,
  "foretellExtraWeight": 6,
  "specialBlockExtraWeight": {"3": 10, "-1": 2},
  "foretell": {"fore_1": 1},
  "exploreMaps": [{
    "areaName": "森林", "areaType": "forest", "difficulty": 2, "isPortalMap": false,
    "events": [{"iDs": "ev_1", "type": "chest", "showInBag": true, "equipStar": 0, "equipHeritage": false,
                "chestStep": "s1", "blockSize": 1, "num": 1, "dice": 0, "rerollTime": 0, "isBossFight": false}],
    "blockList": [{
      "iDs": "block_1", "teamIdx": 1, "lastReceiveTime": "2024-05-10T07:00:00+08:00",
      "endTime": "2024-05-10T09:00:00+08:00", "isFightingBlock": true, "attrPercent": 0.25, "animationIndex": 2,
      "battleEvent": {
        "iDs": "ev_boss", "type": "fight", "showInBag": false, "equipStar": 3, "equipHeritage": true,
        "blockSize": 2, "num": 1, "dice": 6, "rerollTime": 1,
        "rewardBundle": {"roleList": [{"iDs": "role_5", "level": 1, "experience": 0, "star": 1,
                                       "isPlayer": false, "isBoss": false, "team": 0}]},
        "prevEquipResult": [], "isBossFight": true, "roleList": [null]},
      "saga": {"iDs": "saga_1", "choice": 2, "status": 2, "roleIndexList": [0, 1], "resultTypeList": [3, 0],
               "resultIDList": ["chest_1", "ing_1"]},
      "gamble": [{"dataIDs": "g1", "itemIDs": "eq_2", "num": 1, "equipHeritage": false}],
      "shop": [{"iDs": "m1", "purchased": false}],
      "rune": [],
      "heritage": [{"iDs": "h1", "purchased": true}],
      "relic": ["relic_2"],
      "foretellInfo": {"options": ["o1", "o2"], "refreshed": [false, true], "maxPick": 1, "durations": [30, 60]}}],
    "blockBoard": [1, 0, 1],
    "chestMap": [{"up": true, "down": false, "left": false, "right": true, "cnt": 2}],
    "maxDungeonIndex": 5, "dungeonIndex": 3, "stamina": 80, "staminaSupplyTimes": 1, "astralStone": 12,
    "dungeonDifficulty": 2,
    "roadMap": [],
    "mists": [4, 5],
    "dungeonEvents": [{"type": -1, "roleList": [], "blessChoice": ["bless_1"], "extraSkillChoice": [],
                       "relicChoice": ["relic_1"], "rewardBundle": {"fishList": [3]}}, {"type": 12}],
    "dungeonBless": [{"bless_1": 1}, {"bless_2": 2, "bless_3": 0}],
    "dungeonExtraSkill": [[{"key": "skill", "value": "fire"}], []],
    "dungeonRelic": {"relic_1": 1},
    "dungeonActionRecord": {"dungeonIndex": 3, "isNewHighScore": true, "level": 4, "stamina": 60, "astralStone": 2,
                            "blessCount": 1, "extraSkillCount": 0, "finishedFight": 5, "finishedRareFight": 1,
                            "finishedBossFight": 0, "finishedChest": 2, "finishedRareChest": 0,
                            "isCompleted": false, "scoreMultiplier": 2, "gold": 300},
    "dungeonWeeklyReward": {"dungeonWeeklyRewardLevel": 1, "dungeonWeeklyScoreTotal": 900,
                            "dungeonWeeklyRewardTaken": 0, "dungeonWeeklyHighScore": 450,
                            "dungeonWeeklyGoldReward": 100},
    "dungeonHighScore": 450}],
  "mapSkipInfo": {"blocks": [{"block": {"iDs": "block_9", "teamIdx": 0, "isFightingBlock": false,
                                        "attrPercent": 1.5, "animationIndex": 0},
                              "difficulty": 3, "isNew": true, "isResolved": false}]},
  "teams": [{
    "teamIdx": 0, "mapIdx": 1, "explorePoint": 20, "lastMapIDs": "map_1",
    "roleList": [{"iDs": "role_1", "level": 30, "experience": 10, "star": 5, "isPlayer": true, "isBoss": false,
                  "team": 0}],
    "roleGuidList": ["7c9e6679-7425-40de-944b-e07fc1f90ae7"],
    "portalEvent": {
      "portalBattleOptions": [{"difficultyOffset": 1, "difficulty": 6, "rewardMultiplier": 2,
                               "battleTeam": {"roleList": [], "areaName": "沙漠", "difficulty": 6, "blockSize": 1,
                                              "dice": 0, "rerollTime": 0, "challengeTime": 0}}],
      "baseDifficulty": 5, "selectedOptionIndex": 0, "refreshCount": 1, "refreshDate": "2024-05-10",
      "difficultyRecord": 7, "rewardTakenDiffi": 6}}],
  "ingredientList": [{"iDs": "ing_1", "num": 9}],
  "limeDex": {"lime_1": 1},
  "roleList": [{"iDs": "role_1", "level": 30, "experience": 10, "star": 5, "prefix": "", "isPlayer": true,
                "isBoss": false, "team": 0}],
  "relics": {"relic_1": 2},
  "unlockedSkin": ["skin_1"],
  "runeList": [{"iDs": "rune_1", "star": 2, "num": 3}],
  "ownRuneDic": {"rune_1": 3},
  "sevenDaysAchievements": {"sd_1": {"progress": 1, "rewardTaken": 0}},
  "sevenDaysCreditNum": 40,
  "sevenDaysRewardTaken": 2,
  "sevenDaysExoticAchievements": {"sde_1": {"progress": 0, "rewardTaken": 0}},
  "sevenDaysExoticCreditNum": 5,
  "sevenDaysExoticRewardTaken": 0,
  "specialItemList": [{"iDs": "sp_1", "num": 1}],
  "poolInfoList": [{"summonPoint": 80, "upRoles": ["role_7"],
                    "summonRecord": [{"summonType": 1, "roleIDs": "role_7", "timeStamp": "2024-05-09T10:00:00+08:00"},
                                     {"summonType": 7}]}],
  "publicSummonTags": ["tag_1"],
  "canPublicSummon": true,
  "noneUpSkinSummoned": false,
  "usedFirstBundleSummon": true,
  "usedFirstSkinBundleSummon": false,
  "dailyRoleSummonCount": 3,
  "dailySkinSummonCount": 1,
  "taskList": [{"iDs": "task_1", "publisherIDs": "npc_1", "playerRoleList": ["role_1"],
                "expectFinishTime": "2024-05-10T12:00:00+08:00", "levelRequire": 10}],
  "taskDropTimes": 1,
  "timeLimitGifts": [{"iDs": "gift_1", "endTime": "2024-05-11T00:00:00+08:00", "purchased": 0}],
  "timeLimitGiftNum": 1,
  "timeLimitGiftPossi": [10, 20],
  "worldMaps": [{"iDs": "world_1", "maxDifficulty": 5, "lastDifficulty": 4, "newlyUnlocked": false,
                 "levelStar": "3,2,1", "levelReward": "1,1,0"}]
})";

TEST(GameSave, EveryMemberReadsAndWritesBackInDeclaredOrder) {
  GameSave save = Parse<GameSave>(kSave);
  std::string compact = Platform::Json::Dump(Platform::Json::ParseDocument(kSave));
  EXPECT_EQ(Write(save), compact);
  // A document handed in reads the same.
  EXPECT_EQ(Write(Platform::Json::FromDocument<GameSave>(Platform::Json::ParseDocument(kSave))), compact);

  EXPECT_EQ(save.Gold, 98765);
  EXPECT_EQ(save.PlayerHeaderIDs, "header_7");
  EXPECT_EQ(save.PrevExoticEventIDs, "exo_0");
  EXPECT_EQ(save.Achievements->at("ach_1")->RewardTaken, 1);
  EXPECT_FALSE(save.Achievements->at("ach_2"));
  EXPECT_EQ(save.SpecialBlockExtraWeight->begin()->first, 3);
  EXPECT_EQ(save.SpecialBlockExtraWeight->at(-1), 2);
  EXPECT_FALSE((*save.PresetEquip)[2]);
  EXPECT_FALSE((*(*save.PresetEquip)[0])[1]);
  EXPECT_FALSE(save.ExoticProducts->at("exo_2"));
  EXPECT_EQ((*save.ExoticProducts->at("exo_1"))[0]->Price, 120);

  const Role& fighter = *(*(*save.InviteFights)[0]->RoleList)[0];
  EXPECT_EQ(fighter.Prefix, "勇敢的");
  EXPECT_EQ((*fighter.EquipGuidList)[0].ToString(), "3f2504e0-4f89-11d3-9a0c-0305e82c3301");
  EXPECT_EQ(fighter.Talent->TalentIDs->at("t2")->size(), 0u);

  const ExploreMap& map = *(*save.ExploreMaps)[0];
  const MapBlock& block = *(*map.BlockList)[0];
  EXPECT_EQ(block.AttrPercent, 0.25f);
  EXPECT_EQ(block.Saga->Choice, SagaChoice::DEX);
  EXPECT_EQ(block.Saga->Status, SagaStatus::HugeSuccess);
  EXPECT_EQ((*block.BattleEvent->RewardBundle->RoleList)[0]->IDs, "role_5");
  EXPECT_FALSE((*block.BattleEvent->RoleList)[0]);
  EXPECT_EQ((*map.DungeonEvents)[0]->Type, DungeonEventsType::None);
  EXPECT_EQ(static_cast<int32_t>((*map.DungeonEvents)[1]->Type), 12);
  EXPECT_EQ((*map.DungeonBless)[1]->at("bless_2"), 2);
  EXPECT_EQ((*(*map.DungeonExtraSkill)[0])[0]->Value, "fire");
  EXPECT_EQ(map.DungeonActionRecord->FinishedFight, 5);

  EXPECT_EQ((*save.MapSkipInfo->Blocks)[0]->Block->AttrPercent, 1.5f);
  const PortalEvent& portal = *(*save.Teams)[0]->PortalEvent;
  EXPECT_EQ((*portal.PortalBattleOptions)[0]->BattleTeam->AreaName, "沙漠");
  EXPECT_EQ(portal.RewardTakenDiffi, 6);
  EXPECT_EQ(static_cast<int32_t>((*(*save.PoolInfoList)[0]->SummonRecord)[1]->SummonType), 7);
  EXPECT_EQ((*save.WorldMaps)[0]->LevelReward, "1,1,0");
}

TEST(GameSave, ABodyWithOnlyGoldLeavesEverythingElseAtItsStart) {
  GameSave save = Parse<GameSave>(R"({"gold":5,"notAMember":{"x":[1,2]},"Gem":7})");
  EXPECT_EQ(save.Gold, 5);
  EXPECT_EQ(save.Gem, 7);
  EXPECT_EQ(save.Fish, 0);
  EXPECT_FALSE(save.ShowIntro);
  EXPECT_FALSE(save.RoleList || save.Achievements || save.AlchemyResult || save.SpecialBlockExtraWeight ||
               save.AccountCreateTime);
  GameSave fresh;
  fresh.Gold = 5;
  fresh.Gem = 7;
  EXPECT_EQ(Write(save), Write(fresh));
}

TEST(GameSave, NoPartialSaveIsHandedOut) {
  // The failure sits deep, after members that did decode.
  EXPECT_THROW(Parse<GameSave>(R"({"gold":5,"exploreMaps":[{"blockList":[{"saga":{"choice":null}}]}]})"),
               Platform::JsonSerializationException);
  try {
    Parse<GameSave>(R"({"gold":5,"exploreMaps":[{"blockList":[{},{"saga":{"choice":"x"}}]}]})");
    ADD_FAILURE();
  } catch (const Platform::JsonSerializationException& e) {
    EXPECT_THAT(e.Message(), ::testing::HasSubstr("Path 'exploreMaps[0].blockList[1].saga.choice'."));
  }
}

}  // namespace
}  // namespace Korvane::Services::Emberwake
