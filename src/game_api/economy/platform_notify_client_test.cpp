/*
 * Checks the calls for staged goods and order claims, first with well-filled replies, then with
 * sparse, null and malformed ones. The rows give no request JSON because these methods take only a
 * cancellation token. Each reading case pairs a reply text with the JSON it reads as or with the
 * expected failure.
 */
#include "game_api/economy/platform_notify_client.h"

#include <gtest/gtest.h>

#include "game_api/economy/testing/economy_fixtures.h"
#include "game_api/testing/operation_table.h"

namespace Korvane::Services::Emberwake::Testing {
namespace {

// The claim reply gives every member a value other than its default, so a member that was not read
// would differ from the text.
TEST(PlatformNotifyClientTest, EveryOperation) {
  OperationTable table;
  table.Check({
      Row(&PlatformNotifyClient::GetStagedPaymentItemsAsync, "PlatformNotify", "GetStagedPaymentItems",
          R"({"itemPayload":[{"id":"order_1","count":2,"productId":"com.game.gem60","propId":"gem_60"}]})"),
      Row(&PlatformNotifyClient::GetStagedItemsAsync, "PlatformNotify", "GetStagedItems",
          R"({"mailStaged":[{},{}],"giftCodeStaged":[{}],"recoveryItems":[]})"),
      Row(&PlatformNotifyClient::ClaimOrdersAsync, "PlatformNotify", "ClaimOrders",
          R"({"orderPropIdsList":["gem_60","pass_30"],"claimStatusInt":1,"rewardBundle":)" + kBundle +
              R"(,"fishFirstPurchase":[true,false],"monthlyPassEndTime":["2027-01-27T00:00:00+08:00"],)"
              R"("battlePassExp":1200,"battlePassExtraRewardUnlocked":true,"dexExtraRewardUnlocked":true,)"
              R"("dexRewardTaken":3,"dexExtraRewardTaken":2,"gem":6540,"fish":12,"energy":88,)"
              R"("lastEnergyRefreshTime":"2026-12-28 01:00:00","rmbPaidNum":98})"),
  });
}

// Missing numbers and flags take their struct defaults and unknown keys are ignored, so
// {"unknown":[1,2]} reads as a claim of zeros and false. A bare null as the whole reply fails with
// a message of its own, not as an undecodable record. A number in place of a Bonus, as in [1], is
// refused although Bonus has no members to read.
TEST(PlatformNotifyClientTest, ReplyReadingRules) {
  // Only numbers and flags appear here: absent lists, the bundle and the unset refresh time have
  // no key in the record's JSON.
  constexpr const char* kClaimDefaults =
      R"({"claimStatusInt":0,"battlePassExp":0,"battlePassExtraRewardUnlocked":false,"dexExtraRewardUnlocked":false,)"
      R"("dexRewardTaken":0,"dexExtraRewardTaken":0,"gem":0,"fish":0,"energy":0,"rmbPaidNum":0})";
  CheckReadings({
      // Only how many bonuses there are reaches the caller; a null element stays a null entry.
      {Row(&PlatformNotifyClient::GetStagedItemsAsync, "PlatformNotify", "GetStagedItems",
           R"({"mailStaged":[{"itemId":"a","num":3},{},null],"recoveryItems":[{"nested":{"x":[1]}}]})"),
       Reads(R"({"mailStaged":[{},{},null],"recoveryItems":[{}]})")},
      {Row(&PlatformNotifyClient::GetStagedItemsAsync, "PlatformNotify", "GetStagedItems", "{}"), Reads("{}")},
      {Row(&PlatformNotifyClient::GetStagedItemsAsync, "PlatformNotify", "GetStagedItems",
           R"({"giftCodeStaged":[1]})"),
       Undecodable("GetStagedItemsReply")},
      {Row(&PlatformNotifyClient::GetStagedPaymentItemsAsync, "PlatformNotify", "GetStagedPaymentItems", "{}"),
       Reads("{}")},
      {Row(&PlatformNotifyClient::ClaimOrdersAsync, "PlatformNotify", "ClaimOrders", R"({"unknown":[1,2]})"),
       Reads(kClaimDefaults)},
      {Row(&PlatformNotifyClient::ClaimOrdersAsync, "PlatformNotify", "ClaimOrders", R"({"claimStatusInt":null})"),
       Undecodable("ClaimOrdersReply")},
      {Row(&PlatformNotifyClient::ClaimOrdersAsync, "PlatformNotify", "ClaimOrders", "null"),
       Fails("Response was null which was not expected.")},
  });
}

}  // namespace
}  // namespace Korvane::Services::Emberwake::Testing
