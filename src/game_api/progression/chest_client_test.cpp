/*
 * Checks the chest client against written-out JSON in three ways: the request and reply each
 * listed operation carries, the exact text a request record is written as, and the replies that
 * must fail to decode. A row ties a member function to its area, its operation name and its JSON
 * texts, and the shared helpers of record_checks.h take the rows from there.
 */
#include "game_api/progression/chest_client.h"

#include <gtest/gtest.h>

#include "game_api/testing/record_checks.h"
#include "platform/json/json.h"

namespace Korvane::Services::Emberwake::Testing {
namespace {

using C = ChestClient;

TEST(ChestClientTest, EveryOperationCarriesItsRecords) {
  const std::string chest = R"({"chestIDs":"gold_chest","chestStep":"s2"})";
  OperationTable table;
  // MergeChest has no request record, so its row holds one JSON text, the reply, where the others
  // hold request and reply.
  table.Check({
      Row(&C::OpenChestAsync, "Chest", "OpenChest", chest, R"({"bundle":)" + kRewardBundle + "}"),
      Row(&C::OpenAllChestAsync, "Chest", "OpenAllChest", chest, R"({"openNum":6,"bundle":)" + kRewardBundle + "}"),
      Row(&C::UpgradeChestAsync, "Chest", "UpgradeChest",
          R"({"chestIDs":"gold_chest","chestStep":"s2","afterChestNum":3})", "true"),
      Row(&C::UpgradeAllChestAsync, "Chest", "UpgradeAllChest", chest, R"({"afterChestNum":4})"),
      Row(&C::MergeChestAsync, "Chest", "MergeChest", "false"),
  });
}

TEST(ChestClientTest, RequestsAreWrittenInOrderWithTheirValueMembers) {
  // An unset text leaves its key out, while AfterChestNum is a plain number and goes out even at
  // 0, so an empty UpgradeChestArg still gives {"afterChestNum":0}.
  ExpectWritten({
      {Platform::Json::Write(OpenChestArg{}), "{}"},
      {Platform::Json::Write(OpenAllChestArg{.ChestStep = "s1"}), R"({"chestStep":"s1"})"},
      {Platform::Json::Write(UpgradeAllChestArg{.ChestIDs = "c", .ChestStep = "s"}),
       R"({"chestIDs":"c","chestStep":"s"})"},
      {Platform::Json::Write(UpgradeChestArg{}), R"({"afterChestNum":0})"},
      {Platform::Json::Write(UpgradeChestArg{.ChestIDs = "c", .ChestStep = "s", .AfterChestNum = -2}),
       R"({"chestIDs":"c","chestStep":"s","afterChestNum":-2})"},
  });
}

TEST(ChestClientTest, NullNumbersAndNonBooleansMakeTheReplyUndecodable) {
  OperationTable table;
  // Beside each row stands the type whose decoding must fail, a record name behind kRecords or
  // plain bool. The number 1 is not accepted as true.
  ExpectUndecodable(table, {
      {Row(&C::OpenAllChestAsync, "Chest", "OpenAllChest", "{}", R"({"openNum":null,"bundle":null})"),
       kRecords + "OpenAllChestReply"},
      {Row(&C::UpgradeAllChestAsync, "Chest", "UpgradeAllChest", "{}", R"({"afterChestNum":null})"),
       kRecords + "UpgradeAllChestReply"},
      {Row(&C::UpgradeChestAsync, "Chest", "UpgradeChest", "{}", "1"), "bool"},
      {Row(&C::MergeChestAsync, "Chest", "MergeChest", ""), "bool"},
  });
}

}  // namespace
}  // namespace Korvane::Services::Emberwake::Testing
