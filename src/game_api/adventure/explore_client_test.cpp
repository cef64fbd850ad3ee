#include "game_api/adventure/explore_client.h"

#include <gtest/gtest.h>

#include "game_api/adventure/testing/adventure_fixtures.h"
#include "platform/json/json.h"

namespace Korvane::Services::Emberwake::Testing {
namespace {

using C = ExploreClient;

TEST(ExploreClientTest, EveryOperationCarriesItsRecords) {
  OperationTable table;
  table.Check({
      Row(&C::StartExploreAsync, "Explore", "StartExplore",
          R"({"currentTeam":2,"difficulty":3,"currentMapIDs":"map7","roleAttrs":[[1,2],[],[3]]})",
          R"({"exploreMap":)" + kExploreMap +
              R"(,"energy":42,"lastEnergyRefreshTime":"2026-12-01T08:00:00Z","playedTheater":["t1"],)"
              R"("foretell":{"12":1,"f2":0}})"),
      Row(&C::EndExploreMapAsync, "Explore", "EndExploreMap",
          R"({"currentTeam":1,"currentMap":4,"foundTreasure":true})",
          R"({"exoticRadarDifficulty":5,"foretell":{"f1":3}})"),
      Row(&C::StartMapSkipAsync, "Explore", "StartMapSkip",
          R"({"difficulty":2,"currentMapName":"Ashfall","currentTime":1700})",
          R"({"rewardBundle":)" + kRewardBundle +
              R"(,"energy":40,"lastEnergyRefreshTime":"t0","enhanceEquip":{"e1":2},"mapSkipInfo":)" + kMapSkipInfo +
              R"(,"foretell":{"f1":1}})"),
      Row(&C::MapStarClaimRewardAsync, "Explore", "MapStarClaimReward", R"({"mapIDs":"map7"})",
          R"({"totalGemAward":150,"mapLevelReward":"3-star"})"),
      Row(&C::DiceRerollAsync, "Explore", "DiceReroll",
          R"({"currentTeamIdx":1,"fightType":2,"eventItemIdx":3,"luck":4,"extraGold":5})",
          R"({"eventDice":6,"eventRerollTime":2,"dropBundle":)" + kRewardBundle + "}"),
      Row(&C::HandleExploreBlocksAsync, "Explore", "HandleExploreBlocks",
          R"({"modifiedTypes":["Mist","Bag"],"blockIdxList":[1,2],"bagEventIdxList":[3],"mistsIdxList":[4,5]})",
          R"({"rewardBundle":)" + kRewardBundle + R"(,"energy":38,"stamnia":7,"lastEnergyRefreshTime":"t1"})"),
      Row(&C::ResolveMapSkipInfoAsync, "Explore", "ResolveMapSkipInfo", "true"),
      Row(&C::ExploreTeamSetAsync, "Explore", "ExploreTeamSet",
          R"({"selectedRoleIDsList":["r1","r2"],"blockIdx":8,"currentTeam":1,"blockEndTime":"t2",)"
          R"("exploreTimeSpan":"02:00:00","roleTotalValue":930})",
          R"({"energy":37,"lastEnergyRefreshTime":"t3"})"),
      Row(&C::WatchSkipExploreAdsAsync, "Explore", "WatchSkipExploreAds", R"({"teamIdx":2})",
          R"({"rewardBundle":)" + kRewardBundle + R"(,"limeBundle":{"limeList":[{"iDs":"l1","weight":1,"rewardNum":2}]},)"
              R"("currentTimeString":"t4","adsWatchedTime":[3]})"),
      Row(&C::HandleExploreAsync, "Explore", "HandleExplore", R"({"receiveType":1,"teamIdx":2})",
          R"({"cost":5,"rewardNum":2,"rewardBundle":)" + kRewardBundle + R"(,"limeBundle":{"goldList":[1]},)"
              R"("dismissTeam":true,"currentTimeString":"t5","lastReceiveTime":"t6","energy":36,)"
              R"("lastEnergyRefreshTime":"t7"})"),
  });
}

// false is an answer of its own; a body without a boolean is none.
TEST(ExploreClientTest, ResolveMapSkipInfoAnswersTheBooleanItIsGiven) {
  OperationTable table;
  table.Check({Row(&C::ResolveMapSkipInfoAsync, "Explore", "ResolveMapSkipInfo", "false")});
  ExpectUndecodable(table, {
      {Row(&C::ResolveMapSkipInfoAsync, "Explore", "ResolveMapSkipInfo", "null"), "bool"},
      {Row(&C::ResolveMapSkipInfoAsync, "Explore", "ResolveMapSkipInfo", ""), "bool"},
      {Row(&C::ResolveMapSkipInfoAsync, "Explore", "ResolveMapSkipInfo", R"({"resolved":true})"), "bool"},
  });
}

TEST(ExploreClientTest, RequestsAreWrittenInOrderWithTheirValueMembers) {
  ExpectWritten({
      {Platform::Json::Write(StartExploreArg{}), R"({"currentTeam":0,"difficulty":0})"},
      {Platform::Json::Write(EndExploreMapArg{}), R"({"currentTeam":0,"currentMap":0,"foundTreasure":false})"},
      {Platform::Json::Write(DiceRerollArg{}),
       R"({"currentTeamIdx":0,"fightType":0,"eventItemIdx":0,"luck":0,"extraGold":0})"},
      {Platform::Json::Write(HandleExploreBlocksArg{}), "{}"},
      {Platform::Json::Write(HandleExploreBlocksArg{.BlockIdxList = std::vector<int32_t>{}}),
       R"({"blockIdxList":[]})"},
      {Platform::Json::Write(StartMapSkipArg{}), R"({"difficulty":0,"currentTime":0})"},
      {Platform::Json::Write(MapStarClaimRewardArg{}), "{}"},
      {Platform::Json::Write(ExploreTeamSetArg{}), R"({"blockIdx":0,"currentTeam":0,"roleTotalValue":0})"},
      {Platform::Json::Write(ExploreTeamSetArg{.SelectedRoleIDsList = std::vector<std::optional<std::string>>{},
                                               .BlockEndTime = "t"}),
       R"({"selectedRoleIDsList":[],"blockIdx":0,"currentTeam":0,"blockEndTime":"t","roleTotalValue":0})"},
      {Platform::Json::Write(HandleExploreArg{}), R"({"receiveType":0,"teamIdx":0})"},
      {Platform::Json::Write(WatchSkipExploreAdsArg{}), R"({"teamIdx":0})"},
  });
}

TEST(ExploreClientTest, NullNumbersAndFlagsMakeTheReplyUndecodable) {
  OperationTable table;
  ExpectUndecodable(table, {
      {Row(&C::StartExploreAsync, "Explore", "StartExplore", "{}", R"({"energy":null})"), kRecords + "StartExploreReply"},
      {Row(&C::EndExploreMapAsync, "Explore", "EndExploreMap", "{}", R"({"exoticRadarDifficulty":null})"),
       kRecords + "EndExploreMapReply"},
      {Row(&C::StartMapSkipAsync, "Explore", "StartMapSkip", "{}", R"({"foretell":{"f":null}})"),
       kRecords + "StartMapSkipReply"},
      {Row(&C::MapStarClaimRewardAsync, "Explore", "MapStarClaimReward", "{}", R"({"totalGemAward":null})"),
       kRecords + "MapStarClaimRewardReply"},
      {Row(&C::DiceRerollAsync, "Explore", "DiceReroll", "{}", R"({"eventRerollTime":null})"),
       kRecords + "DiceRerollReply"},
      {Row(&C::HandleExploreBlocksAsync, "Explore", "HandleExploreBlocks", "{}", R"({"stamnia":null})"),
       kRecords + "HandleExploreBlocksReply"},
      {Row(&C::ExploreTeamSetAsync, "Explore", "ExploreTeamSet", "{}", R"({"energy":null})"),
       kRecords + "ExploreTeamSetReply"},
      {Row(&C::HandleExploreAsync, "Explore", "HandleExplore", "{}", R"({"dismissTeam":null})"),
       kRecords + "HandleExploreArgReply"},
      {Row(&C::HandleExploreAsync, "Explore", "HandleExplore", "{}", R"({"cost":null})"),
       kRecords + "HandleExploreArgReply"},
      {Row(&C::WatchSkipExploreAdsAsync, "Explore", "WatchSkipExploreAds", "{}", R"({"adsWatchedTime":[1,null]})"),
       kRecords + "WatchSkipExploreAdsReply"},
  });
}

}  // namespace
}  // namespace Korvane::Services::Emberwake::Testing
