/*
 * Checks the exotic and merchandise clients against a table of operations and a set of reply
 * texts. A Row pairs a client method with its area, its operation name, the request JSON where the
 * method takes an argument, and the reply JSON. Two tests go through every operation with filled
 * and sparse records. The last one feeds unusual replies and states either the JSON that the
 * decoded record stands for or the name of the record that can't be decoded.
 */
#include <gtest/gtest.h>

#include "game_api/economy/exotic_client.h"
#include "game_api/economy/merchandise_client.h"
#include "game_api/economy/testing/economy_fixtures.h"
#include "game_api/testing/operation_table.h"

namespace Korvane::Services::Emberwake::Testing {
namespace {

// The first six rows visit each operation once with filled values; the last three repeat some with
// as little as possible. An unset text drops its key, so FreshProduct can send {}, while a false
// flag or a zero is still written, like productHeritage false and currentExoticNum 0. The -2 for
// portalOptionIndex shows that a negative index goes out unchanged.
TEST(ExoticClientTest, EveryOperation) {
  OperationTable table;
  // kBundle, kPortalEvent and kExploreMap are JSON fragments spliced between raw strings, so the
  // text after each fragment has to close the outer brace.
  table.Check({
      Row(&ExoticClient::FreshProductAsync, "Exotic", "FreshProduct", R"({"exoticMapName":"Dunes"})",
          R"({"exoticProducts":{"weapons":[{"iDs":"p1","remain":2,"price":300,"heritage":true},)"
          R"({"iDs":"p2","remain":0,"price":50,"heritage":false}],"runes":[]}})"),
      Row(&ExoticClient::ExoticPurchaseAsync, "Exotic", "ExoticPurchase",
          R"({"exoticUniqueIDs":"ex_1","productIDs":"p1","productHeritage":true,"currentExoticNum":2})",
          R"({"rewardBundle":)" + kBundle + R"(,"exoticTokenIDs":"token_3","totalPrice":600})"),
      Row(&ExoticClient::StartExoticGateAsync, "Exotic", "StartExoticGate",
          R"({"currentTeam":1,"portalOptionIndex":-2})", R"({"exploreMap":)" + kExploreMap + "}"),
      Row(&ExoticClient::GenerateExoticGateAsync, "Exotic", "GenerateExoticGate",
          R"({"portalEvent":)" + kPortalEvent + "}"),
      Row(&ExoticClient::DowngradePortalDifficultyAsync, "Exotic", "DowngradePortalDifficulty",
          R"({"currentTeam":2})", R"({"portalEvent":)" + kPortalEvent + "}"),
      Row(&ExoticClient::TakePortalDifficultyRewardAsync, "Exotic", "TakePortalDifficultyReward",
          R"({"rewardBundle":)" + kBundle + R"(,"rewardTakenDiffi":7})"),
      Row(&ExoticClient::FreshProductAsync, "Exotic", "FreshProduct", "{}", R"({"exoticProducts":{}})"),
      Row(&ExoticClient::ExoticPurchaseAsync, "Exotic", "ExoticPurchase",
          R"({"productHeritage":false,"currentExoticNum":0})", R"({"totalPrice":0})"),
      Row(&ExoticClient::StartExoticGateAsync, "Exotic", "StartExoticGate",
          R"({"currentTeam":0,"portalOptionIndex":0})", "{}"),
  });
}

// Init and refresh send blockIdx, the two purchases functionBlockIdx. The filled rows use a
// different number each, 4 to 7, which keeps them apart in a failure. The later rows send 0 and
// false, which stay in the body, and the sparse PurchaseMerchandise row has no merchandiseIDs
// because that text is unset.
TEST(MerchandiseClientTest, EveryOperation) {
  // Shared by the init and refresh rows, whose replies both hold a merchandiseList. One item is
  // purchased and one is not, so both flag values are read.
  const std::string merchandise = R"([{"iDs":"m1","purchased":true},{"iDs":"m2","purchased":false}])";
  OperationTable table;
  table.Check({
      Row(&MerchandiseClient::InitMerchandiseAsync, "Merchandise", "InitMerchandise",
          R"({"blockIdx":4,"isExploreBlock":true})", R"({"merchandiseList":)" + merchandise + "}"),
      Row(&MerchandiseClient::FreshMerchandiseAsync, "Merchandise", "FreshMerchandise",
          R"({"blockIdx":5,"isExploreBlock":true})", R"({"merchandiseList":)" + merchandise + "}"),
      Row(&MerchandiseClient::PurchaseMerchandiseAsync, "Merchandise", "PurchaseMerchandise",
          R"({"merchandiseIDs":"m1","functionBlockIdx":6,"isExploreBlock":true})",
          R"({"bundle":)" + kBundle + R"(,"priceNum":120})"),
      Row(&MerchandiseClient::GambleShopPurchaseAsync, "Merchandise", "GambleShopPurchase",
          R"({"functionBlockIdx":7,"isExploreBlock":true})",
          R"({"bundle":)" + kBundle +
              R"(,"gambleResultList":[{"dataIDs":"d1","itemIDs":"i1","num":2,"equipHeritage":true}],"priceNum":80})"),
      Row(&MerchandiseClient::InitMerchandiseAsync, "Merchandise", "InitMerchandise",
          R"({"blockIdx":0,"isExploreBlock":false})", R"({"merchandiseList":[]})"),
      Row(&MerchandiseClient::PurchaseMerchandiseAsync, "Merchandise", "PurchaseMerchandise",
          R"({"functionBlockIdx":0,"isExploreBlock":false})", R"({"priceNum":0})"),
      Row(&MerchandiseClient::GambleShopPurchaseAsync, "Merchandise", "GambleShopPurchase",
          R"({"functionBlockIdx":0,"isExploreBlock":false})", R"({"priceNum":0})"),
  });
}

// For a plain number, an absent key and a null differ: without rewardTakenDiffi the reply reads as
// 0, but a null there makes the whole reply fail. Absent optional records, lists and maps stay
// absent, so {} can read back as {}. A value of the wrong type fails too, like the text "yes" for
// the purchased flag.
TEST(ExoticMerchandiseTest, ReplyReadingRules) {
  // Undecodable names the outer reply even when the bad value is nested: a null price inside a
  // product is reported as FreshProductReply.
  CheckReadings({
      {Row(&ExoticClient::StartExoticGateAsync, "Exotic", "StartExoticGate", "{}", "{}"), Reads("{}")},
      {Row(&ExoticClient::TakePortalDifficultyRewardAsync, "Exotic", "TakePortalDifficultyReward", "{}"),
       Reads(R"({"rewardTakenDiffi":0})")},
      {Row(&ExoticClient::TakePortalDifficultyRewardAsync, "Exotic", "TakePortalDifficultyReward",
           R"({"rewardTakenDiffi":null})"),
       Undecodable("TakePortalDifficultyRewardReply")},
      {Row(&ExoticClient::FreshProductAsync, "Exotic", "FreshProduct", "{}", "{}"), Reads("{}")},
      // A null list under a key is an absent entry; a product with a null value member is no product.
      {Row(&ExoticClient::FreshProductAsync, "Exotic", "FreshProduct", "{}", R"({"exoticProducts":{"a":null}})"),
       Reads(R"({"exoticProducts":{"a":null}})")},
      {Row(&ExoticClient::FreshProductAsync, "Exotic", "FreshProduct", "{}",
           R"({"exoticProducts":{"a":[{"price":null}]}})"),
       Undecodable("FreshProductReply")},
      {Row(&ExoticClient::GenerateExoticGateAsync, "Exotic", "GenerateExoticGate",
           R"({"portalEvent":{"baseDifficulty":null}})"),
       Undecodable("GenerateExoticGateReply")},
      {Row(&MerchandiseClient::InitMerchandiseAsync, "Merchandise", "InitMerchandise", "{}", "{}"), Reads("{}")},
      {Row(&MerchandiseClient::GambleShopPurchaseAsync, "Merchandise", "GambleShopPurchase", "{}", "{}"),
       Reads(R"({"priceNum":0})")},
      {Row(&MerchandiseClient::PurchaseMerchandiseAsync, "Merchandise", "PurchaseMerchandise", "{}",
           R"({"priceNum":null})"),
       Undecodable("PurchaseMerchandiseReply")},
      {Row(&MerchandiseClient::GambleShopPurchaseAsync, "Merchandise", "GambleShopPurchase", "{}",
           R"({"priceNum":null})"),
       Undecodable("GambleShopPurchaseReply")},
      {Row(&MerchandiseClient::FreshMerchandiseAsync, "Merchandise", "FreshMerchandise", "{}",
           R"({"merchandiseList":[{"iDs":"m1","purchased":"yes"}]})"),
       Undecodable("FreshMerchandiseReply")},
  });
}

}  // namespace
}  // namespace Korvane::Services::Emberwake::Testing
