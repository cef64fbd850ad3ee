/*
 * Checks the seven-day client against written-out JSON: first the request and reply of each
 * operation, then requests whose item is unset, then replies that must be refused. The normal and
 * exotic halves are tested in parallel, since their records look alike and differ mainly in key
 * names.
 */
#include "game_api/progression/seven_days_client.h"

#include <gtest/gtest.h>

#include "game_api/testing/record_checks.h"
#include "platform/json/json.h"

namespace Korvane::Services::Emberwake::Testing {
namespace {

using C = SevenDaysClient;

TEST(SevenDaysClientTest, EveryOperationCarriesItsRecords) {
  // Adjacent raw literals are joined before the + applies, and the three closing braces end day2,
  // the map and the reply. The two entries hold different numbers, so a mixed-up key or member
  // would show.
  const std::string normal = R"({"rewardBundle":)" + kRewardBundle +
                             R"(,"sevenDaysAchievements":{"day1":{"progress":3,"rewardTaken":1},)"
                             R"("day2":{"progress":7,"rewardTaken":2}}})";
  const std::string exotic = R"({"rewardBundle":)" + kRewardBundle +
                             R"(,"sevenDaysExoticAchievements":{"ex1":{"progress":4,"rewardTaken":1}}})";
  OperationTable table;
  // The normal text serves both the purchase and the claim of all items, and the exotic text does
  // the same for its half, because each pair shares one reply record. The header rewards answer
  // with a counter in place of the map.
  table.Check({
      Row(&C::PurchaseSevenDaysItemAsync, "SevenDays", "PurchaseSevenDaysItem", R"({"itemIDs":"day1_pack"})", normal),
      Row(&C::ClaimAllSevenDaysItemAsync, "SevenDays", "ClaimAllSevenDaysItem", normal),
      Row(&C::ClaimHeaderRewardAsync, "SevenDays", "ClaimHeaderReward", R"({"itemIDs":"header2"})",
          R"({"rewardBundle":)" + kRewardBundle + R"(,"sevenDaysRewardTaken":5})"),
      Row(&C::PurchaseSevenDaysExoticItemAsync, "SevenDays", "PurchaseSevenDaysExoticItem", R"({"itemIDs":"ex_pack"})",
          exotic),
      Row(&C::ClaimAllSevenDaysExoticItemAsync, "SevenDays", "ClaimAllSevenDaysExoticItem", exotic),
      Row(&C::ClaimExoticHeaderRewardAsync, "SevenDays", "ClaimExoticHeaderReward", R"({"itemIDs":"ex_header"})",
          R"({"rewardBundle":)" + kRewardBundle + R"(,"sevenDaysExoticRewardTaken":3})"),
  });
}

TEST(SevenDaysClientTest, RequestsWithoutAnItemAreEmptyObjects) {
  // In the first three requests the item text is unset and leaves no key; the last one sets it, so
  // its key is written.
  ExpectWritten({
      {Platform::Json::Write(PurchaseSevenDaysItemArg{}), "{}"},
      {Platform::Json::Write(ClaimHeaderRewardArg{}), "{}"},
      {Platform::Json::Write(PurchaseSevenDaysExoticItemArg{}), "{}"},
      {Platform::Json::Write(ClaimExoticHeaderRewardArg{.ItemIDs = ""}), R"({"itemIDs":""})"},
  });
}

TEST(SevenDaysClientTest, NullNumbersMakeTheReplyUndecodable) {
  OperationTable table;
  // The first two replies put null into a plain number. The last gives a JSON array where the
  // member is a map, and even an empty array must not pass for an empty map.
  ExpectUndecodable(table, {
      {Row(&C::ClaimHeaderRewardAsync, "SevenDays", "ClaimHeaderReward", "{}", R"({"sevenDaysRewardTaken":null})"),
       kRecords + "ClaimHeaderRewardReply"},
      {Row(&C::ClaimExoticHeaderRewardAsync, "SevenDays", "ClaimExoticHeaderReward", "{}",
           R"({"sevenDaysExoticRewardTaken":null})"),
       kRecords + "ClaimExoticHeaderRewardReply"},
      // A map value breaking its record's rules fails the whole reply.
      {Row(&C::ClaimAllSevenDaysItemAsync, "SevenDays", "ClaimAllSevenDaysItem",
           R"({"sevenDaysAchievements":{"day1":{"progress":null}}})"),
       kRecords + "PurchaseSevenDaysItemReply"},
      {Row(&C::ClaimAllSevenDaysExoticItemAsync, "SevenDays", "ClaimAllSevenDaysExoticItem",
           R"({"sevenDaysExoticAchievements":[]})"),
       kRecords + "PurchaseSevenDaysExoticItemReply"},
  });
}

}  // namespace
}  // namespace Korvane::Services::Emberwake::Testing
