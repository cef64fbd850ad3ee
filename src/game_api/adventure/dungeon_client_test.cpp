#include "game_api/adventure/dungeon_client.h"

#include <gtest/gtest.h>

#include "game_api/adventure/testing/adventure_fixtures.h"
#include "platform/json/json.h"

namespace Korvane::Services::Emberwake::Testing {
namespace {

using C = DungeonClient;

TEST(DungeonClientTest, EveryOperationCarriesItsRecords) {
  const std::string event = kDungeonEvent;
  const std::string relicArg = R"({"dungeonEventIdx":4,"relicIDsList":["rl1","rl2"]})";
  const std::string relicReply = R"({"dungeonEvent":)" + event + R"(,"dungeonRelic":{"rl1":1,"7":2}})";
  const std::string blessArg = R"({"selectingRole":2,"bondIDs":"bond9"})";
  const std::string blessReply = R"({"dungeonBless":[{"b1":1,"b2":3},{}],"astralStoneNum":17})";
  const std::string chestArg = R"({"dungeonEventIdx":5})";
  const std::string chestReply = R"({"dungeonEvent":)" + event + "}";
  OperationTable table;
  table.Check({
      Row(&C::StartDungeonAsync, "Dungeon", "StartDungeon",
          R"({"dungeonLevelIndex":3,"dungeonDifficulty":2,"currentTeam":1,"generateNewDungeon":true,"resetDungeon":true})",
          R"({"exploreMap":)" + kExploreMap + "}"),
      Row(&C::EndDungeonAsync, "Dungeon", "EndDungeon",
          R"({"dungeonActionRecord":)" + kDungeonActionRecord + R"(,"dungeonWeeklyReward":)" + kDungeonWeeklyReward +
              R"(,"dungeonHighScore":990,"maxDungeonIndex":6,"rewardBundle":)" + kRewardBundle + "}"),
      Row(&C::DungeonRewardChoiceAsync, "Dungeon", "DungeonRewardChoice",
          R"({"dungeonEventIdx":1,"rewardType":2,"choice":3,"selectingRole":4})",
          R"({"dungeonEvent":)" + event + R"(,"dungeonBless":[{"b1":2}],"dungeonExtraSkill":[[)" + kKeyValue +
              R"(,{"key":"k2","value":"v2"}],[]]})"),
      Row(&C::DungeonRewardRejectAsync, "Dungeon", "DungeonRewardReject", R"({"dungeonEventIdx":6,"rewardType":1})",
          R"({"dungeonEvent":)" + event + R"(,"astralStoneNum":12})"),
      Row(&C::DungeonChestBlessGenerateAsync, "Dungeon", "DungeonChestBlessGenerate", chestArg, chestReply),
      Row(&C::DungeonChestRelicGenerateAsync, "Dungeon", "DungeonChestRelicGenerate", chestArg, chestReply),
      Row(&C::DungeonUpgradeBlessAsync, "Dungeon", "DungeonUpgradeBless", blessArg, blessReply),
      Row(&C::DungeonRemoveBlessAsync, "Dungeon", "DungeonRemoveBless", blessArg, blessReply),
      Row(&C::DungeonRemoveExtraSkillAsync, "Dungeon", "DungeonRemoveExtraSkill",
          R"({"selectingRole":3,"extraSkill":)" + kKeyValue + "}",
          R"({"dungeonExtraSkill":[[)" + kKeyValue + R"(]],"astralStoneNum":8})"),
      Row(&C::ClaimDungeonWeeklyRewardAsync, "Dungeon", "ClaimDungeonWeeklyReward",
          R"({"rewardTaken":2,"rewardBundle":)" + kRewardBundle + "}"),
      Row(&C::StaminaSupplyAsync, "Dungeon", "StaminaSupply", R"({"stamina":30,"adsWatchedTime":[1,2,0]})"),
      Row(&C::ObtainDungeonRelicAsync, "Dungeon", "ObtainDungeonRelic", relicArg, relicReply),
      Row(&C::AbandonDungeonChestAsync, "Dungeon", "AbandonDungeonChest", relicArg, relicReply),
      Row(&C::AbandonDungeonRelicAsync, "Dungeon", "AbandonDungeonRelic", relicArg, relicReply),
  });
}

// Members go out in declaration order; value members always, reference members only when set.
TEST(DungeonClientTest, RequestsAreWrittenInOrderWithTheirValueMembers) {
  ExpectWritten({
      {Platform::Json::Write(StartDungeonArg{}),
       R"({"dungeonLevelIndex":0,"dungeonDifficulty":0,"currentTeam":0,"generateNewDungeon":false,"resetDungeon":false})"},
      {Platform::Json::Write(DungeonRewardChoiceArg{}),
       R"({"dungeonEventIdx":0,"rewardType":0,"choice":0,"selectingRole":0})"},
      {Platform::Json::Write(DungeonRewardRejectArg{}), R"({"dungeonEventIdx":0,"rewardType":0})"},
      {Platform::Json::Write(DungeonChestBlessGenerateArg{}), R"({"dungeonEventIdx":0})"},
      {Platform::Json::Write(DungeonBlessChangeArg{}), R"({"selectingRole":0})"},
      {Platform::Json::Write(DungeonRemoveExtraSkillArg{}), R"({"selectingRole":0})"},
      {Platform::Json::Write(DungeonRelicChangeArg{}), R"({"dungeonEventIdx":0})"},
      {Platform::Json::Write(DungeonRelicChangeArg{.RelicIDsList = std::vector<std::optional<std::string>>{}}),
       R"({"dungeonEventIdx":0,"relicIDsList":[]})"},
      {Platform::Json::Write(DungeonBlessChangeArg{.SelectingRole = 1, .BondIDs = "灵"}),
       R"({"selectingRole":1,"bondIDs":"灵"})"},
  });
}

// The one reference member that may be left out but not sent as null.
TEST(DungeonClientTest, ExtraSkillMayBeAbsentButNotNull) {
  EXPECT_FALSE(Platform::Json::Parse<DungeonRemoveExtraSkillArg>(R"({"selectingRole":1})").ExtraSkill);
  EXPECT_THROW(Platform::Json::Parse<DungeonRemoveExtraSkillArg>(R"({"selectingRole":1,"extraSkill":null})"),
               Platform::JsonSerializationException);
  auto read = Platform::Json::Parse<DungeonRemoveExtraSkillArg>(R"({"extraSkill":{"key":"k","value":"v"}})");
  ASSERT_TRUE(read.ExtraSkill);
  EXPECT_EQ(read.ExtraSkill->Value, "v");
}

TEST(DungeonClientTest, NullOrOutOfRangeNumbersMakeTheReplyUndecodable) {
  OperationTable table;
  ExpectUndecodable(table, {
      {Row(&C::EndDungeonAsync, "Dungeon", "EndDungeon", R"({"dungeonHighScore":null})"), kRecords + "DungeonEndReply"},
      {Row(&C::EndDungeonAsync, "Dungeon", "EndDungeon", R"({"maxDungeonIndex":null})"), kRecords + "DungeonEndReply"},
      {Row(&C::DungeonRewardRejectAsync, "Dungeon", "DungeonRewardReject", "{}", R"({"astralStoneNum":null})"),
       kRecords + "DungeonRewardRejectReply"},
      {Row(&C::DungeonRewardChoiceAsync, "Dungeon", "DungeonRewardChoice", "{}",
           R"({"dungeonBless":[{"b":2147483648}]})"),
       kRecords + "DungeonRewardChoiceReply"},
      {Row(&C::DungeonUpgradeBlessAsync, "Dungeon", "DungeonUpgradeBless", "{}", R"({"astralStoneNum":null})"),
       kRecords + "DungeonBlessChangeReply"},
      {Row(&C::DungeonRemoveExtraSkillAsync, "Dungeon", "DungeonRemoveExtraSkill", "{}",
           R"({"astralStoneNum":null})"),
       kRecords + "DungeonRemoveExtraSkillReply"},
      {Row(&C::ObtainDungeonRelicAsync, "Dungeon", "ObtainDungeonRelic", "{}",
           R"({"dungeonRelic":{"rl1":-2147483649}})"),
       kRecords + "DungeonRelicChangeReply"},
      {Row(&C::ClaimDungeonWeeklyRewardAsync, "Dungeon", "ClaimDungeonWeeklyReward", R"({"rewardTaken":null})"),
       kRecords + "ClaimDungeonWeeklyRewardReply"},
      {Row(&C::StaminaSupplyAsync, "Dungeon", "StaminaSupply", R"({"stamina":null})"), kRecords + "StaminaSupplyReply"},
  });
}

}  // namespace
}  // namespace Korvane::Services::Emberwake::Testing
