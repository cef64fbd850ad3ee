#include <gtest/gtest.h>

#include "game_api/adventure/battle_client.h"
#include "game_api/adventure/challenge_client.h"
#include "game_api/adventure/testing/adventure_fixtures.h"
#include "platform/json/json.h"

namespace Korvane::Services::Emberwake::Testing {
namespace {

TEST(BattleClientTest, EveryOperationCarriesItsRecords) {
  OperationTable table;
  table.Check({
      Row(&BattleClient::FreshWinPanelAsync, "Battle", "FreshWinPanel",
          R"({"fightType":1,"currentTeam":2,"eventIdx":3,"extraGold":40})",
          R"({"dropBundle":)" + kRewardBundle + R"(,"dungeonEvent":)" + kDungeonEvent + "}"),
      Row(&BattleClient::CloseBattleAsync, "Battle", "CloseBattle",
          R"({"fightType":1,"currentTeam":2,"eventIdx":3,"playerWin":true})",
          R"({"energy":35,"lastEnergyRefreshTime":"2026-12-01T08:00:00Z"})"),
  });
}

TEST(ChallengeClientTest, EveryOperationCarriesItsRecords) {
  OperationTable table;
  table.Check({
      Row(&ChallengeClient::SetChallengeTeamAsync, "Challenge", "SetChallengeTeam",
          R"({"challengTeamIDsList":["r1","r2","r3"]})", "true"),
      Row(&ChallengeClient::InviteTeamAsync, "Challenge", "InviteTeam", R"({"fightType":2,"eventIdx":5})",
          R"({"inviteFights":[)" + kChallengerTeam + "," + kChallengerTeam +
              R"(],"energy":33,"lastEnergyRefreshTime":"t1"})"),
      Row(&ChallengeClient::ChallengeRemoveTeamAsync, "Challenge", "ChallengeRemoveTeam", R"({"index":2})", "true"),
  });
}

// false is an answer of its own; a body without a boolean is none.
TEST(ChallengeClientTest, BooleanOperationsAnswerWhatTheyAreGiven) {
  OperationTable table;
  table.Check({
      Row(&ChallengeClient::SetChallengeTeamAsync, "Challenge", "SetChallengeTeam", "{}", "false"),
      Row(&ChallengeClient::ChallengeRemoveTeamAsync, "Challenge", "ChallengeRemoveTeam", R"({"index":0})", "false"),
  });
  std::vector<UndecodableRow> rows;
  for (const char* body : {"null", ""}) {
    rows.push_back({Row(&ChallengeClient::SetChallengeTeamAsync, "Challenge", "SetChallengeTeam", "{}", body), "bool"});
    rows.push_back(
        {Row(&ChallengeClient::ChallengeRemoveTeamAsync, "Challenge", "ChallengeRemoveTeam", "{}", body), "bool"});
  }
  ExpectUndecodable(table, rows);
}

TEST(BattleChallengeRecordsTest, RequestsAreWrittenInOrderWithTheirValueMembers) {
  ExpectWritten({
      {Platform::Json::Write(FreshWinPanelArg{}), R"({"fightType":0,"currentTeam":0,"eventIdx":0,"extraGold":0})"},
      {Platform::Json::Write(CloseBattleArg{}), R"({"fightType":0,"currentTeam":0,"eventIdx":0,"playerWin":false})"},
      {Platform::Json::Write(SetChallengeTeamArg{}), "{}"},
      {Platform::Json::Write(SetChallengeTeamArg{.ChallengTeamIDsList = std::vector<std::optional<std::string>>{}}),
       R"({"challengTeamIDsList":[]})"},
      {Platform::Json::Write(InviteTeamArg{}), R"({"fightType":0,"eventIdx":0})"},
      {Platform::Json::Write(ChallengeRemoveTeamArg{}), R"({"index":0})"},
  });
}

TEST(BattleChallengeRecordsTest, NullNumbersMakeTheReplyUndecodable) {
  OperationTable table;
  ExpectUndecodable(table, {
      {Row(&BattleClient::CloseBattleAsync, "Battle", "CloseBattle", "{}", R"({"energy":null})"),
       kRecords + "CloseBattleReply"},
      {Row(&ChallengeClient::InviteTeamAsync, "Challenge", "InviteTeam", "{}", R"({"energy":null})"),
       kRecords + "InviteTeamReply"},
      {Row(&ChallengeClient::InviteTeamAsync, "Challenge", "InviteTeam", "{}", R"({"inviteFights":{}})"),
       kRecords + "InviteTeamReply"},
  });
}

}  // namespace
}  // namespace Korvane::Services::Emberwake::Testing
