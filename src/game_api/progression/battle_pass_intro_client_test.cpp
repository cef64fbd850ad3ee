/*
 * Tests the battle-pass and intro-progress clients together, using one OperationTable per test.
 * Successful rows check routes, requests and replies; a separate test pins the member name under
 * which a reported reward is read; the last one lists replies that must be refused. Taking the
 * deprecated method's address once, with the warning silenced around it, lets the tables use it
 * without a warning at each row.
 */
#include <gtest/gtest.h>

#include <climits>

#include "game_api/testing/record_checks.h"
#include "game_api/progression/battle_pass_client.h"
#include "game_api/progression/intro_progress_client.h"
#include "platform/json/json.h"

namespace Korvane::Services::Emberwake::Testing {
namespace {

using B = BattlePassClient;
using I = IntroProgressClient;

// The deprecated operation is still served: the table calls it too.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
constexpr auto kTakeAllQuest = &B::TakeAllQuestAsync;
#pragma GCC diagnostic pop

// The replies differ in small ways that are easy to mix up: the first row has its reward under
// "bundle", the next two under "rewardBundle", and questReward is a boolean beside the list
// questRewarded.
TEST(BattlePassClientTest, EveryOperationCarriesItsRecords) {
  OperationTable table;
  table.Check({
      Row(&B::OnRewardTakenAsync, "BattlePass", "OnRewardTaken", R"({"questDataType":"daily_login"})",
          R"({"questRewarded":["q1","q2"],"bundle":)" + kRewardBundle +
              R"(,"battlePassExp":1200,"weeklyBattlePassExp":300})"),
      Row(kTakeAllQuest, "BattlePass", "TakeAllQuest",
          R"({"questReward":true,"questRewarded":["q3"],"rewardBundle":)" + kRewardBundle +
              R"(,"battlePassExp":1500,"weeklyBattlePassExp":350})"),
      Row(&B::TakeAllRewardAsync, "BattlePass", "TakeAllReward",
          R"({"rewardTaken":true,"rewardBundle":)" + kRewardBundle +
              R"(,"battlePassBaseRewardTaken":9,"battlePassExtraRewardTaken":4})"),
      Row(&B::BattlePassPurchaseAsync, "BattlePass", "BattlePassPurchase", R"({"battlePassExp":1600})"),
  });
}

// The reported reward travels under "bundle" alone.
TEST(BattlePassClientTest, TheReportedRewardIsReadFromBundleOnly) {
  // The reply is scripted by hand because the point is a name that does not match: "rewardBundle"
  // is what the take-all replies use.
  OperationTable table;
  table.backend.Reply("POST", "/BattlePass/OnRewardTaken", {.body = R"({"rewardBundle":)" + kRewardBundle + "}"});
  auto reply = table.Await(table.Client<B>().OnRewardTakenAsync({}));
  // The unknown member is passed over without an error, so a wrong name would show up only as a
  // missing reward.
  EXPECT_FALSE(reply.Bundle);
  EXPECT_EQ(Platform::Json::Write(OnRewardTakenArg{}), "{}");
}

TEST(IntroProgressClientTest, EveryOperationCarriesItsRecords) {
  OperationTable table;
  table.Check({
      Row(&I::FinishIntroAsync, "IntroProgress", "FinishIntro", R"({"rewardBundle":)" + kRewardBundle + "}"),
      Row(&I::UpdateFirstTimeIntroAsync, "IntroProgress", "UpdateFirstTimeIntro", R"({"firstTimeIntro":2})", "false"),
  });
  // FirstTimeIntro is a plain integer, so an untouched record still sends 0, and INT_MIN checks
  // that the lowest value is written in full.
  ExpectWritten({
      {Platform::Json::Write(UpdateFirstTimeIntroArg{}), R"({"firstTimeIntro":0})"},
      {Platform::Json::Write(UpdateFirstTimeIntroArg{.FirstTimeIntro = INT_MIN}), R"({"firstTimeIntro":-2147483648})"},
  });
}

TEST(BattlePassIntroRecordsTest, NullMembersAndNonBooleansMakeTheReplyUndecodable) {
  OperationTable table;
  // Every row breaks one value member: null for an integer or a flag, or 1.5 where a whole number
  // is needed, which is refused and not rounded. In the TakeAllReward row the null integer is the
  // cause, as a null bundle may simply be empty. The last reply is null where a bare boolean is
  // due, so the name reported is "bool" and no record.
  ExpectUndecodable(table, {
      {Row(&B::OnRewardTakenAsync, "BattlePass", "OnRewardTaken", "{}", R"({"weeklyBattlePassExp":null})"),
       kRecords + "OnRewardTakenReply"},
      {Row(kTakeAllQuest, "BattlePass", "TakeAllQuest", R"({"questReward":null})"), kRecords + "TakeAllQuestReply"},
      {Row(&B::TakeAllRewardAsync, "BattlePass", "TakeAllReward",
           R"({"battlePassBaseRewardTaken":null,"rewardBundle":null})"),
       kRecords + "TakeAllRewardReply"},
      {Row(&B::BattlePassPurchaseAsync, "BattlePass", "BattlePassPurchase", R"({"battlePassExp":1.5})"),
       kRecords + "BattlePassPurchaseReply"},
      {Row(&I::UpdateFirstTimeIntroAsync, "IntroProgress", "UpdateFirstTimeIntro", "{}", "null"), "bool"},
  });
}

}  // namespace
}  // namespace Korvane::Services::Emberwake::Testing
