#include <gtest/gtest.h>

#include "game_api/economy/currency_client.h"
#include "game_api/economy/energy_client.h"
#include "game_api/economy/testing/economy_fixtures.h"
#include "game_api/testing/operation_table.h"

namespace Korvane::Services::Emberwake::Testing {
namespace {

TEST(CurrencyClientTest, EveryOperation) {
  OperationTable table;
  table.Check({
      Row(&CurrencyClient::GemPurchasedAsync, "Currency", "GemPurchased", R"({"idx":3})",
          R"({"cost":30,"gemNum":6480,"firstPurchase":true})"),
      Row(&CurrencyClient::MonthPassPurchasedAsync, "Currency", "MonthPassPurchased",
          R"({"newEndTime":"2027-01-27T23:59:59+08:00","gemNum":300})"),
      Row(&CurrencyClient::GetMonthPassDailyRewardAsync, "Currency", "GetMonthPassDailyReward",
          R"({"reawrdGem":100,"totalGem":1100})"),
      Row(&CurrencyClient::CloverPurchaseAsync, "Currency", "CloverPurchase", R"({"currentTime":-2147483648})",
          R"({"gemCost":50,"cloverDailyPurchaseTime":2})"),
      Row(&CurrencyClient::WatchCloverSupplyAdsAsync, "Currency", "WatchCloverSupplyAds",
          R"({"totalClover":12,"adsWatchedTime":[1,0,3]})"),
      Row(&CurrencyClient::GoldPurchaseAsync, "Currency", "GoldPurchase", R"({"currentTime":4})",
          R"({"totalGold":99000,"gemCost":20,"goldDailyPurchaseTime":5})"),
      Row(&CurrencyClient::WatchGoldSupplyAdsAsync, "Currency", "WatchGoldSupplyAds",
          R"({"totalGold":1000,"adsWatchedTime":[2]})"),
      Row(&CurrencyClient::GemPurchasedAsync, "Currency", "GemPurchased", R"({"idx":0})",
          R"({"cost":0,"gemNum":0,"firstPurchase":false})"),
  });
}

TEST(EnergyClientTest, EveryOperation) {
  OperationTable table;
  table.Check({
      Row(&EnergyClient::PurchaseEnergyAsync, "Energy", "PurchaseEnergy", R"({"currentTime":3})",
          R"({"energy":120,"gemCost":50,"energyDailyPurchaseTime":2,"lastEnergyRefreshTime":"2026-12-28 01:00:00"})"),
      Row(&EnergyClient::FreshEnergyTimerAsync, "Energy", "FreshEnergyTimer",
          R"({"energy":61,"lastEnergyRefreshTime":"2026-12-28 01:05:00"})"),
      Row(&EnergyClient::WatchEnergySupplyAdsAsync, "Energy", "WatchEnergySupplyAds",
          R"({"energy":90,"lastEnergyRefreshTime":"2026-12-28 01:06:00","adsWatchedTime":[0,4]})"),
      Row(&EnergyClient::PurchaseEnergyAsync, "Energy", "PurchaseEnergy", R"({"currentTime":0})",
          R"({"energy":0,"gemCost":0,"energyDailyPurchaseTime":0})"),
  });
}

TEST(CurrencyClientTest, TheMonthPassEndKeepsItsOffset) {
  OperationTable table;
  table.backend.Reply("POST", "/Currency/MonthPassPurchased",
                      {.body = R"({"newEndTime":"2027-01-27T08:30:00+08:00","gemNum":1})"});
  MonthPassPurchasedReply reply = table.Await(table.Client<CurrencyClient>().MonthPassPurchasedAsync());
  EXPECT_EQ(reply.NewEndTime, Platform::DateTime(2027, 1, 27, 8, 30, 0, 0, 8 * 60));
  EXPECT_EQ(reply.NewEndTime.UtcTicks(), Platform::DateTime(2027, 1, 27, 0, 30).Ticks());

  table.backend.Reply("POST", "/Currency/MonthPassPurchased", {.body = R"({"gemNum":1})"});
  reply = table.Await(table.Client<CurrencyClient>().MonthPassPurchasedAsync());
  EXPECT_EQ(reply.NewEndTime, Platform::DateTime()) << "absent: year 1 at offset 0";
}

TEST(CurrencyEnergyTest, ReplyReadingRules) {
  CheckReadings({
      {Row(&CurrencyClient::MonthPassPurchasedAsync, "Currency", "MonthPassPurchased", R"({"newEndTime":null})"),
       Undecodable("MonthPassPurchasedReply")},
      {Row(&CurrencyClient::MonthPassPurchasedAsync, "Currency", "MonthPassPurchased",
           R"({"newEndTime":"next month"})"),
       Undecodable("MonthPassPurchasedReply")},
      // Without the list or with null there is none; an empty array is an empty list.
      {Row(&CurrencyClient::WatchCloverSupplyAdsAsync, "Currency", "WatchCloverSupplyAds", "{}"),
       Reads(R"({"totalClover":0})")},
      {Row(&CurrencyClient::WatchGoldSupplyAdsAsync, "Currency", "WatchGoldSupplyAds", R"({"adsWatchedTime":null})"),
       Reads(R"({"totalGold":0})")},
      {Row(&CurrencyClient::WatchGoldSupplyAdsAsync, "Currency", "WatchGoldSupplyAds", R"({"adsWatchedTime":[]})"),
       Reads(R"({"totalGold":0,"adsWatchedTime":[]})")},
      {Row(&CurrencyClient::WatchCloverSupplyAdsAsync, "Currency", "WatchCloverSupplyAds",
           R"({"adsWatchedTime":[1,null]})"),
       Undecodable("WatchCloverSupplyAdsReply")},
      {Row(&CurrencyClient::GemPurchasedAsync, "Currency", "GemPurchased", "{}", R"({"firstPurchase":null})"),
       Undecodable("GemPurchasedReply")},
      {Row(&CurrencyClient::GetMonthPassDailyRewardAsync, "Currency", "GetMonthPassDailyReward",
           R"({"rewardGem":5,"totalGem":6})"),
       Reads(R"({"reawrdGem":0,"totalGem":6})")},
      {Row(&EnergyClient::PurchaseEnergyAsync, "Energy", "PurchaseEnergy", "{}", "{}"),
       Reads(R"({"energy":0,"gemCost":0,"energyDailyPurchaseTime":0})")},
      {Row(&EnergyClient::PurchaseEnergyAsync, "Energy", "PurchaseEnergy", "{}", R"({"gemCost":null})"),
       Undecodable("PurchaseEnergyReply")},
      {Row(&EnergyClient::WatchEnergySupplyAdsAsync, "Energy", "WatchEnergySupplyAds", "{}"),
       Reads(R"({"energy":0})")},
      {Row(&EnergyClient::WatchEnergySupplyAdsAsync, "Energy", "WatchEnergySupplyAds", R"({"adsWatchedTime":[]})"),
       Reads(R"({"energy":0,"adsWatchedTime":[]})")},
      {Row(&EnergyClient::FreshEnergyTimerAsync, "Energy", "FreshEnergyTimer", "null"),
       Fails("Response was null which was not expected.")},
  });
}

}  // namespace
}  // namespace Korvane::Services::Emberwake::Testing
