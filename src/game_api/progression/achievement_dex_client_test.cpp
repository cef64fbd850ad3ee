/*
 * Covers the achievement and dex clients, which have one claim each, through the same
 * OperationTable checks. Good replies must come through with their members; replies with a wrongly
 * typed member must fail under the name of the reply record.
 */
#include <gtest/gtest.h>

#include "game_api/testing/record_checks.h"
#include "game_api/progression/achievement_client.h"
#include "game_api/progression/dex_client.h"

namespace Korvane::Services::Emberwake::Testing {
namespace {

// The operation shares its name with the alchemy claim, so the "Achievement" area and the
// achievements map are what set this row apart.
TEST(AchievementClientTest, TheClaimIsTheAchievementsOwn) {
  OperationTable table;
  table.Check({
      Row(&AchievementClient::ClaimAlchemyRewardAsync, "Achievement", "ClaimAlchemyReward",
          R"({"rewardBundle":)" + kRewardBundle +
              R"(,"achievements":{"kill_100":{"progress":100,"rewardTaken":1},)"
              R"("open_10":{"progress":4,"rewardTaken":0}}})"),
  });
}

TEST(DexClientTest, TheClaimCarriesItsRecord) {
  OperationTable table;
  table.Check({Row(&DexClient::DexClaimRewardAsync, "Dex", "DexClaimReward", R"({"gem":250,"rewardTaken":3})")});
}

TEST(AchievementDexRecordsTest, BadMembersMakeTheReplyUndecodable) {
  OperationTable table;
  const std::string achievement = kRecords + "ClaimAchievementRewardReply";
  // Null and "many" both fail for integer members. The achievements must be an object keyed by
  // name, not an array, and a null progress inside one entry is reported against the whole reply,
  // not against the entry.
  ExpectUndecodable(table, {
      {Row(&DexClient::DexClaimRewardAsync, "Dex", "DexClaimReward", R"({"gem":null})"),
       kRecords + "DexClaimRewardReply"},
      {Row(&DexClient::DexClaimRewardAsync, "Dex", "DexClaimReward", R"({"rewardTaken":"many"})"),
       kRecords + "DexClaimRewardReply"},
      {Row(&AchievementClient::ClaimAlchemyRewardAsync, "Achievement", "ClaimAlchemyReward",
           R"({"achievements":[]})"),
       achievement},
      {Row(&AchievementClient::ClaimAlchemyRewardAsync, "Achievement", "ClaimAlchemyReward",
           R"({"achievements":{"a":{"progress":null}}})"),
       achievement},
  });
}

}  // namespace
}  // namespace Korvane::Services::Emberwake::Testing
