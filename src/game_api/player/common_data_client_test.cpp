/*
 * Checks the CommonData client and its records from two sides. The operation table runs the client
 * methods against fixture JSON, while the record tests call Write and Parse directly to pin down
 * defaults, nulls and absent members. The last test gives client calls replies that must fail to
 * decode.
 */
#include <gtest/gtest.h>

#include "game_api/adventure/testing/adventure_fixtures.h"
#include "game_api/player/common_data_client.h"
#include "platform/json/json.h"

namespace Korvane::Services::Emberwake::Testing {
namespace {

using Platform::Json::Parse;
using Platform::Json::Write;

// A row holds the method, area and operation, then the request JSON if the method takes a body,
// and last the reply JSON. A renamed record member needs its fixture changed as well, or the row
// fails. The two unlock rows cover both true and false as replies.
TEST(CommonDataClientTest, EveryOperationCarriesItsRecords) {
  OperationTable table;
  table.Check({
      Row(&CommonDataClient::ChangeHeaderAvatarAsync, "CommonData", "ChangeHeaderAvatar", R"({"roleID":"role_7"})",
          R"({"currentRoleIDs":"role_7"})"),
      Row(&CommonDataClient::GetLoginRewardAsync, "CommonData", "GetLoginReward",
          R"({"monthlyPassBundle":{"gemList":[30]},"loginBundle":)" + kRewardBundle +
              R"(,"canGetLoginReward":true,"loginRewardIndex":4,"loginRotationCount":2})"),
      Row(&CommonDataClient::UnlockMapAsync, "CommonData", "UnlockMap", R"({"blockName":"block_3"})", "true"),
      Row(&CommonDataClient::UnlockMapPromptAsync, "CommonData", "UnlockMapPrompt", R"({"idx":5})", "false"),
      Row(&CommonDataClient::DailyRefreshActionsAsync, "CommonData", "DailyRefreshActions",
          R"({"publicSummonTags":["tag_a","tag_b"],"loginRewardIndex":1,"loginRotationCount":3})"),
      Row(&CommonDataClient::WeeklyRefreshActionsAsync, "CommonData", "WeeklyRefreshActions",
          R"({"challengerTeams":[)" + kChallengerTeam + R"(],"dungeon":)" + kExploreMap + "}"),
      Row(&CommonDataClient::FortnightRefreshActionsAsync, "CommonData", "FortnightRefreshActions", "false"),
      Row(&CommonDataClient::MonthlyRefreshActionsAsync, "CommonData", "MonthlyRefreshActions", "true"),
      Row(&CommonDataClient::FinishQuestionnaireAsync, "CommonData", "FinishQuestionnaire",
          R"({"bundle":)" + kRewardBundle + "}"),
  });
}

// Idx is a plain int32_t, so its default is written as {"idx":0}. A text that was never set is
// left out altogether, which makes the whole request {}.
TEST(CommonDataRecordsTest, RequestsAreWrittenWithTheirValueMembersAndWithoutNullTexts) {
  ExpectWritten({
      {Write(UnlockMapPromptArg{}), R"({"idx":0})"},
      {Write(ChangeHeaderAvatarArg{}), "{}"},
      {Write(UnlockMapArg{}), "{}"},
      {Write(UnlockMapArg{.BlockName = ""}), R"({"blockName":""})"},
  });
}

// An explicit null (monthlyPassBundle) and a missing member (loginBundle) both leave the optional
// without a value, and a missing loginRewardIndex stays 0.
TEST(CommonDataRecordsTest, AbsentMembersKeepTheirDefaultsAndNullBundlesAreAbsent) {
  auto login = Parse<GetLoginRewardReply>(R"({"monthlyPassBundle":null,"canGetLoginReward":true})");
  EXPECT_FALSE(login.MonthlyPassBundle);
  EXPECT_FALSE(login.LoginBundle);
  EXPECT_TRUE(login.CanGetLoginReward);
  EXPECT_EQ(login.LoginRewardIndex, 0);
  auto weekly = Parse<WeeklyRefreshActionsReply>(R"({"challengerTeams":[],"dungeon":null})");
  // An empty list counts as present, unlike a null or missing one. ASSERT ends the test here if it
  // is absent, before the next line dereferences it.
  ASSERT_TRUE(weekly.ChallengerTeams);
  EXPECT_TRUE(weekly.ChallengerTeams->empty());
  EXPECT_FALSE(weekly.Dungeon);
}

// Null suits an optional member but not a plain int32_t or bool, and a single text does not pass
// for a list. Each entry pairs a row with the type name expected for the failure: records carry
// the kRecords prefix, bool stands bare.
TEST(CommonDataRecordsTest, NullValueMembersAndNonBooleansMakeTheReplyUndecodable) {
  OperationTable table;
  ExpectUndecodable(table, {
      {Row(&CommonDataClient::GetLoginRewardAsync, "CommonData", "GetLoginReward", R"({"loginRewardIndex":null})"),
       kRecords + "GetLoginRewardReply"},
      {Row(&CommonDataClient::GetLoginRewardAsync, "CommonData", "GetLoginReward", R"({"canGetLoginReward":null})"),
       kRecords + "GetLoginRewardReply"},
      {Row(&CommonDataClient::DailyRefreshActionsAsync, "CommonData", "DailyRefreshActions",
           R"({"loginRotationCount":null})"),
       kRecords + "DailyRefreshActionsReply"},
      {Row(&CommonDataClient::DailyRefreshActionsAsync, "CommonData", "DailyRefreshActions",
           R"({"publicSummonTags":"tag_a"})"),
       kRecords + "DailyRefreshActionsReply"},
      {Row(&CommonDataClient::FortnightRefreshActionsAsync, "CommonData", "FortnightRefreshActions", "null"), "bool"},
      {Row(&CommonDataClient::MonthlyRefreshActionsAsync, "CommonData", "MonthlyRefreshActions", ""), "bool"},
  });
}

}  // namespace
}  // namespace Korvane::Services::Emberwake::Testing
