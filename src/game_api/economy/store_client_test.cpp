/*
 * Runs the StoreClient operations against scripted replies and checks the records they make of
 * them. Each Row ties a client method to its area, operation name, request JSON and reply JSON;
 * operations without a request record leave the request out. The first test hands its rows to
 * OperationTable's Check. The second uses CheckReadings, which scripts one reply at a time, runs
 * the operation and compares the record written back as JSON, or the start of the failure message,
 * with the expected outcome.
 */
#include "game_api/economy/store_client.h"

#include <gtest/gtest.h>

#include "game_api/economy/testing/economy_fixtures.h"
#include "game_api/testing/operation_table.h"

namespace Korvane::Services::Emberwake::Testing {
namespace {

// The first nine rows take each of the client's nine operations once. Nothing here finds the
// client's methods by itself, so a new operation needs its own row. The top-up row sends index -1,
// so a negative index has to pass through unchanged.
TEST(StoreClientTest, EveryOperation) {
  OperationTable table;
  // In the last two rows, {"num":0} is the request of a record without a ProductId, and the reply
  // with timeLimitGifts as [] but no timeLimitGiftPossi holds one empty and one absent list, which
  // must stay distinct.
  table.Check({
      Row(&StoreClient::PruchaseMonthlyPassAsync, "Store", "PruchaseMonthlyPass", R"({"index":2})",
          R"({"rewardBundle":)" + kBundle + R"(,"monthlyPassEndTime":["2027-01-27T00:00:00+08:00",""]})"),
      Row(&StoreClient::PruchaseGrowthFundAsync, "Store", "PruchaseGrowthFund",
          R"({"bundle":)" + kBundle + R"(,"dexExperience":150})"),
      Row(&StoreClient::ClaimAllGrowthFundAsync, "Store", "ClaimAllGrowthFund",
          R"({"bundle":)" + kBundle + R"(,"dexLevel":4,"dexExtraRewardUnlocked":true})"),
      Row(&StoreClient::PurchaseTopupProductAsync, "Store", "PurchaseTopupProduct", R"({"itemType":3,"index":-1})",
          R"({"costNum":600,"rewardNum":6480})"),
      Row(&StoreClient::PurchaseDiscountProductAsync, "Store", "PurchaseDiscountProduct",
          R"({"productId":"pkg_7","num":2})", R"({"rewardBundle":)" + kBundle + R"(,"purchasedNum":3})"),
      Row(&StoreClient::ClaimFirstTimePurchaseRewardAsync, "Store", "ClaimFirstTimePurchaseReward",
          R"({"rewardBundle":)" + kBundle +
              R"(,"rewardRoleIDs":"role_3,role_4","firstTimePaymentClaimed":[true,false,true]})"),
      Row(&StoreClient::PurchaseTimeLimitGiftAsync, "Store", "PurchaseTimeLimitGift",
          R"({"currentGift":1,"index":5})", R"({"rewardBundle":)" + kBundle + "}"),
      Row(&StoreClient::OpenTimeLimitGiftBlockAsync, "Store", "OpenTimeLimitGiftBlock",
          R"({"blockIdx":12,"isExploreBlock":true})",
          R"({"timeLimitGifts":)" + kTimeLimitGifts + R"(,"timeLimitGiftPossi":[10,0,90],"timeLimitGiftNum":2})"),
      Row(&StoreClient::CleanExpiredTimeLimitGiftAsync, "Store", "CleanExpiredTimeLimitGift",
          R"({"timeLimitGifts":)" + kTimeLimitGifts + "}"),
      // Absent texts are left out and value members written at zero.
      Row(&StoreClient::PurchaseDiscountProductAsync, "Store", "PurchaseDiscountProduct", R"({"num":0})",
          R"({"purchasedNum":0})"),
      Row(&StoreClient::OpenTimeLimitGiftBlockAsync, "Store", "OpenTimeLimitGiftBlock",
          R"({"blockIdx":0,"isExploreBlock":false})", R"({"timeLimitGifts":[],"timeLimitGiftNum":0})"),
  });
}

// What a null does depends on the member: {"bundle":null} leaves the optional empty and gives
// {"dexExperience":0}, while {"dexLevel":null} fails the whole reply. Whole numbers have int32_t's
// range: 2147483648 is one more than the largest value, 2147483647, and is refused instead of
// wrapping round. A body that is just null fails with a message of its own, not the
// deserialization one.
TEST(StoreClientTest, ReplyReadingRules) {
  // Expected JSON is compared as a value, so its members may stand in any order, but a failure
  // text has to match exactly.
  CheckReadings({
      // Absent reference members stay absent, not empty; absent values read as zero.
      {Row(&StoreClient::ClaimAllGrowthFundAsync, "Store", "ClaimAllGrowthFund", "{}"),
       Reads(R"({"dexLevel":0,"dexExtraRewardUnlocked":false})")},
      {Row(&StoreClient::PruchaseMonthlyPassAsync, "Store", "PruchaseMonthlyPass", "{}", "{}"), Reads("{}")},
      {Row(&StoreClient::PruchaseGrowthFundAsync, "Store", "PruchaseGrowthFund", R"({"bundle":null})"),
       Reads(R"({"dexExperience":0})")},
      {Row(&StoreClient::CleanExpiredTimeLimitGiftAsync, "Store", "CleanExpiredTimeLimitGift", "{}"), Reads("{}")},
      {Row(&StoreClient::CleanExpiredTimeLimitGiftAsync, "Store", "CleanExpiredTimeLimitGift",
           R"({"timeLimitGifts":[]})"),
       Reads(R"({"timeLimitGifts":[]})")},
      // A value member given null, a text given a list, a number beyond 32 bits: the reply is not one.
      {Row(&StoreClient::ClaimAllGrowthFundAsync, "Store", "ClaimAllGrowthFund", R"({"dexLevel":null})"),
       Undecodable("ClaimAllGrowthFundReply")},
      {Row(&StoreClient::PruchaseGrowthFundAsync, "Store", "PruchaseGrowthFund", R"({"dexExperience":null})"),
       Undecodable("PruchaseGrowthFundReply")},
      {Row(&StoreClient::OpenTimeLimitGiftBlockAsync, "Store", "OpenTimeLimitGiftBlock", "{}",
           R"({"timeLimitGiftNum":null})"),
       Undecodable("OpenTimeLimitGiftBlockReply")},
      {Row(&StoreClient::ClaimFirstTimePurchaseRewardAsync, "Store", "ClaimFirstTimePurchaseReward",
           R"({"rewardRoleIDs":["role_3"]})"),
       Undecodable("ClaimFirstTimePurchaseRewardReply")},
      {Row(&StoreClient::PurchaseTopupProductAsync, "Store", "PurchaseTopupProduct", "{}",
           R"({"costNum":2147483648})"),
       Undecodable("PurchaseTopupProductReply")},
      {Row(&StoreClient::PurchaseTimeLimitGiftAsync, "Store", "PurchaseTimeLimitGift", "{}", "null"),
       Fails("Response was null which was not expected.")},
  });
}

}  // namespace
}  // namespace Korvane::Services::Emberwake::Testing
