/*
 * Checks the SummonClient operations and the rules for reading their replies, with no real backend
 * involved. Rows name the method, the area, the operation and the JSON on both sides; the shared
 * fixtures supply the nested pool, result and bundle texts. One test sends filled and sparse
 * records through OperationTable's Check, the other compares what single scripted replies turn
 * into, through CheckReadings.
 */
#include "game_api/economy/summon_client.h"

#include <gtest/gtest.h>

#include "game_api/economy/testing/economy_fixtures.h"
#include "game_api/testing/operation_table.h"

namespace Korvane::Services::Emberwake::Testing {
namespace {

// Nine rows cover the client's nine operations with filled records, and six more cover sparse
// ones. FreshPublicSummon has no request record, so its row gives only the reply. The texts
// selectingRoleIDs, roleIDs and specialItemIDs are plain strings in the requests, while
// selectedTags is a list.
TEST(SummonClientTest, EveryOperation) {
  OperationTable table;
  // The two sparse PublicSummon rows belong together: a record whose SelectedTags is absent gives
  // the request {}, and one whose list is present but empty gives {"selectedTags":[]}. Merging the
  // two states in the record code would break one of these rows. The last row shows SummonReply
  // with every number at 0 and the flag false, yet all seven keys are written.
  table.Check({
      Row(&SummonClient::ChangeUpRoleConfirmAsync, "Summon", "ChangeUpRoleConfirm",
          R"({"currentPool":2,"selectingRoleIDs":"role_1;role_2"})",
          R"({"poolInfomation":)" + kPoolInfomation + R"(,"shards":17})"),
      Row(&SummonClient::SummonExchangeAsync, "Summon", "SummonExchange", R"({"currentPool":1})",
          R"({"shardCount":3,"summonPoint":120,"summonResultList":)" + kSummonResults + "}"),
      Row(&SummonClient::SkinSummonExchangeAsync, "Summon", "SkinSummonExchange", R"({"roleIDs":"role_9"})",
          R"({"summonPointCost":80,"currentSummonPoint":20,"summonResultList":)" + kSummonResults + "}"),
      Row(&SummonClient::SkinExchangePointPurchaseAsync, "Summon", "SkinExchangePointPurchase",
          R"({"specialItemIDs":"special_4","currentNum":3})",
          R"({"summonPointCost":30,"currentSummonPoint":70,"rewardBundle":)" + kBundle + "}"),
      Row(&SummonClient::FreshSpecialSummonAsync, "Summon", "FreshSpecialSummon", R"({"currentPool":4})",
          R"({"shards":9})"),
      Row(&SummonClient::FreshPublicSummonAsync, "Summon", "FreshPublicSummon",
          R"({"publicSummonTags":["fire","healer","burst"]})"),
      Row(&SummonClient::PublicSummonAsync, "Summon", "PublicSummon", R"({"selectedTags":["fire","healer"]})",
          R"({"genericShardCount":5,"totalGenericShardCount":55,"summonResultList":)" + kSummonResults + "}"),
      Row(&SummonClient::SummonRoleAsync, "Summon", "SummonRole", R"({"summonCount":10})",
          R"({"gemConsume":1600,"invitationConsume":2,"totalGem":400,"resultList":)" + kSummonResults +
              R"(,"genericShardCount":6,"totalGenericShardCount":66,"usedFirstBundleSummon":true,)"
              R"("curPoolSummonPoint":10})"),
      Row(&SummonClient::SummonSkinAsync, "Summon", "SummonSkin", R"({"summonCount":10})",
          R"({"invitationConsume":1,"gemConsume":900,"resultList":)" + kSummonResults +
              R"(,"skinShardCount":4,"curPoolSummonPoint":12})"),
      // Absent texts and lists are left out, value members written at zero, empty lists kept.
      Row(&SummonClient::ChangeUpRoleConfirmAsync, "Summon", "ChangeUpRoleConfirm", R"({"currentPool":2})",
          R"({"shards":0})"),
      Row(&SummonClient::SkinSummonExchangeAsync, "Summon", "SkinSummonExchange", "{}",
          R"({"summonPointCost":0,"currentSummonPoint":0,"summonResultList":[]})"),
      Row(&SummonClient::SkinExchangePointPurchaseAsync, "Summon", "SkinExchangePointPurchase",
          R"({"currentNum":0})", R"({"summonPointCost":0,"currentSummonPoint":0})"),
      Row(&SummonClient::PublicSummonAsync, "Summon", "PublicSummon", "{}",
          R"({"genericShardCount":0,"totalGenericShardCount":0})"),
      Row(&SummonClient::PublicSummonAsync, "Summon", "PublicSummon", R"({"selectedTags":[]})",
          R"({"genericShardCount":0,"totalGenericShardCount":0})"),
      Row(&SummonClient::SummonRoleAsync, "Summon", "SummonRole", R"({"summonCount":0})",
          R"({"gemConsume":0,"invitationConsume":0,"totalGem":0,"genericShardCount":0,)"
          R"("totalGenericShardCount":0,"usedFirstBundleSummon":false,"curPoolSummonPoint":0})"),
  });
}

// Most rows use SummonRole, whose reply mixes numbers, a flag and a list. A null list reads like a
// missing one, but a null number or flag makes the whole reply undecodable, so {"totalGem":null}
// does not become 0. A number with a fraction is refused too: {"shardCount":1.5} fails instead of
// being cut to 1.
TEST(SummonClientTest, ReplyReadingRules) {
  // SummonReply written back with its seven value members at their defaults and no resultList. Two
  // rows expect it: the empty reply and the one with a null list. A value member added to
  // SummonReply has to be added here, in the row on the order of results, which spells the same
  // members out, and in the last row of EveryOperation.
  constexpr const char* kSummonRoleZero =
      R"({"gemConsume":0,"invitationConsume":0,"totalGem":0,"genericShardCount":0,)"
      R"("totalGenericShardCount":0,"usedFirstBundleSummon":false,"curPoolSummonPoint":0})";
  // Requests are mostly {} because only the outcome of the reply is compared here. In the row with
  // three results, "b" stays before "a", and the empty object {} still counts as a result: it
  // comes back with isNew false and initialStepInt 0 but without roleIDs.
  CheckReadings({
      {Row(&SummonClient::SummonRoleAsync, "Summon", "SummonRole", "{}", "{}"), Reads(kSummonRoleZero)},
      {Row(&SummonClient::SummonRoleAsync, "Summon", "SummonRole", "{}", R"({"resultList":null})"),
       Reads(kSummonRoleZero)},
      {Row(&SummonClient::SummonRoleAsync, "Summon", "SummonRole", "{}", R"({"usedFirstBundleSummon":null})"),
       Undecodable("SummonReply")},
      {Row(&SummonClient::SummonRoleAsync, "Summon", "SummonRole", "{}", R"({"totalGem":null})"),
       Undecodable("SummonReply")},
      // Results keep their order; a result without its values reads them as false and 0.
      {Row(&SummonClient::SummonRoleAsync, "Summon", "SummonRole", "{}",
           R"({"resultList":[{"roleIDs":"b"},{"roleIDs":"a","isNew":true},{}]})"),
       Reads(R"({"gemConsume":0,"invitationConsume":0,"totalGem":0,"genericShardCount":0,)"
             R"("totalGenericShardCount":0,"usedFirstBundleSummon":false,"curPoolSummonPoint":0,)"
             R"("resultList":[{"roleIDs":"b","isNew":false,"initialStepInt":0},)"
             R"({"roleIDs":"a","isNew":true,"initialStepInt":0},{"isNew":false,"initialStepInt":0}]})")},
      // The skin summon's reply has none of the role summon's extra members and ignores them.
      {Row(&SummonClient::SummonSkinAsync, "Summon", "SummonSkin", "{}",
           R"({"totalGem":5,"genericShardCount":6,"usedFirstBundleSummon":true,"skinShardCount":2})"),
       Reads(R"({"invitationConsume":0,"gemConsume":0,"skinShardCount":2,"curPoolSummonPoint":0})")},
      {Row(&SummonClient::FreshPublicSummonAsync, "Summon", "FreshPublicSummon", R"({"publicSummonTags":[]})"),
       Reads(R"({"publicSummonTags":[]})")},
      {Row(&SummonClient::FreshPublicSummonAsync, "Summon", "FreshPublicSummon", "{}"), Reads("{}")},
      {Row(&SummonClient::ChangeUpRoleConfirmAsync, "Summon", "ChangeUpRoleConfirm", "{}",
           R"({"poolInfomation":null})"),
       Reads(R"({"shards":0})")},
      {Row(&SummonClient::ChangeUpRoleConfirmAsync, "Summon", "ChangeUpRoleConfirm", "{}", R"({"shards":null})"),
       Undecodable("ChangeUpRoleReply")},
      {Row(&SummonClient::SummonExchangeAsync, "Summon", "SummonExchange", "{}", R"({"summonResultList":[]})"),
       Reads(R"({"shardCount":0,"summonPoint":0,"summonResultList":[]})")},
      {Row(&SummonClient::SummonExchangeAsync, "Summon", "SummonExchange", "{}", R"({"shardCount":1.5})"),
       Undecodable("SummonExchangeReply")},
  });
}

}  // namespace
}  // namespace Korvane::Services::Emberwake::Testing
